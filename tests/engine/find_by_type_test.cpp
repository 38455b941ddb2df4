// Finding components by type through the world's type index: scene order, derived types,
// hidden and removed objects, components that arrive late.
#include <gtest/gtest.h>

#include "support/engine_harness.hpp"

namespace {

class Base : public engine::Component {};
class Derived : public Base {};
class Other : public engine::Component {};

TEST(FindByType, AnswersInSceneOrderWithDerivedTypesAndSkipsHiddenAndRemovedObjects) {
  testing_support::EngineHarness h;
  auto& w = h.world();
  auto& a = w.CreateObject("a");
  auto& b = w.CreateObject("b");
  auto& c = w.CreateObject("c");
  auto& db = b.AddComponent<Derived>();  // a derived type, attached first
  auto& ba = a.AddComponent<Base>();     // on an older object, attached later
  auto& bc = c.AddComponent<Base>();
  c.AddComponent<Other>();
  EXPECT_EQ(w.FindObjectOfType<Base>(), &ba) << "the older object first, whatever the attach order";
  EXPECT_EQ(w.FindObjectOfType<Derived>(), &db);
  EXPECT_EQ(w.FindObjectsOfType<Base>(), (std::vector<Base*>{&ba, &db, &bc}));
  EXPECT_EQ(w.CountObjectsWith<Base>(), 3);

  a.SetActive(false);
  EXPECT_EQ(w.FindObjectOfType<Base>(), static_cast<Base*>(&db)) << "hidden objects are not found";
  EXPECT_EQ(w.CountObjectsWith<Base>(), 3) << "but are counted";
  w.Destroy(b);
  EXPECT_EQ(w.FindObjectOfType<Derived>(), nullptr) << "an object marked for removal is gone at once";
  h.Frame();
  EXPECT_EQ(w.FindObjectsOfType<Base>(), (std::vector<Base*>{&bc}));
  EXPECT_EQ(w.CountObjectsWith<Base>(), 2);

  // A type asked for before any component of it exists is found once one arrives.
  EXPECT_EQ(w.FindObjectOfType<Other>(), c.GetComponent<Other>());
  class Late : public engine::Component {};
  EXPECT_EQ(w.FindObjectOfType<Late>(), nullptr);
  auto& late = w.CreateObject("late").AddComponent<Late>();
  EXPECT_EQ(w.FindObjectOfType<Late>(), &late);
}

}  // namespace
