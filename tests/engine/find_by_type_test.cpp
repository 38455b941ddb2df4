// Finding components by type through the world's type index: scene order, derived types,
// hidden and removed objects, components that arrive late.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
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

  auto visited = [&w] {
    std::vector<Base*> out;
    w.ForEachOfTypeHiddenToo<Base>([&out](Base& x) { out.push_back(&x); });
    return out;
  };
  auto visitedDerived = [&w] {
    std::vector<Derived*> out;
    w.ForEachOfTypeHiddenToo<Derived>([&out](Derived& x) { out.push_back(&x); });
    return out;
  };

  a.SetActive(false);
  EXPECT_EQ(w.FindObjectOfType<Base>(), static_cast<Base*>(&db)) << "hidden objects are not found";
  EXPECT_EQ(w.CountObjectsWith<Base>(), 3) << "but are counted";
  EXPECT_EQ(visited(), (std::vector<Base*>{&ba, &db, &bc})) << "and visited, in scene order";
  EXPECT_EQ(visitedDerived(), (std::vector<Derived*>{&db})) << "one kind, walked where it lies";
  w.Destroy(b);
  EXPECT_EQ(w.FindObjectOfType<Derived>(), nullptr) << "an object marked for removal is gone at once";
  EXPECT_EQ(visited(), (std::vector<Base*>{&ba, &bc}));
  EXPECT_TRUE(visitedDerived().empty());
  h.Frame();
  EXPECT_EQ(w.FindObjectsOfType<Base>(), (std::vector<Base*>{&bc}));
  EXPECT_EQ(w.CountObjectsWith<Base>(), 2);
  EXPECT_EQ(visited(), (std::vector<Base*>{&ba, &bc}));

  // A type asked for before any component of it exists is found once one arrives.
  EXPECT_EQ(w.FindObjectOfType<Other>(), c.GetComponent<Other>());
  class Late : public engine::Component {};
  EXPECT_EQ(w.FindObjectOfType<Late>(), nullptr);
  auto& late = w.CreateObject("late").AddComponent<Late>();
  EXPECT_EQ(w.FindObjectOfType<Late>(), &late);
}

}  // namespace

namespace {

// The interface's own kinds are looked up by a bit of their object first: a lookup still finds
// them among other components, in attach order, and a class derived from one of them too.
class FancyText : public engine::Text {};

TEST(FindByType, InterfaceKindsAreFoundOnTheirObjectsAndNowhereElse) {
  testing_support::EngineHarness h;
  auto& w = h.world();
  auto& plain = w.CreateObject("plain");
  plain.AddComponent<Other>();
  auto& label = w.CreateObject("label");
  label.AddComponent<Other>();
  auto& text = label.AddComponent<engine::Text>();
  auto& button = w.CreateObject("button");
  auto& image = button.AddComponent<engine::Image>();
  auto& press = button.AddComponent<engine::Button>();
  auto& fancy = w.CreateObject("fancy").AddComponent<FancyText>();

  EXPECT_EQ(plain.GetComponent<engine::Text>(), nullptr);
  EXPECT_EQ(plain.GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(label.GetComponent<engine::Text>(), &text);
  EXPECT_EQ(label.GetComponent<engine::Image>(), nullptr);
  EXPECT_EQ(button.GetComponent<engine::Image>(), &image);
  EXPECT_EQ(button.GetComponent<engine::Button>(), &press);
  EXPECT_EQ(button.GetComponent<engine::Text>(), nullptr);
  EXPECT_EQ(fancy.gameObject().GetComponent<engine::Text>(), static_cast<engine::Text*>(&fancy));
  EXPECT_EQ(fancy.gameObject().GetComponent<FancyText>(), &fancy);
  EXPECT_EQ(label.GetComponent<FancyText>(), nullptr) << "a plain label is not the derived class";
  EXPECT_EQ(label.GetComponent<Other>(), label.components().front().get());
}

// A trace listener that does not follow labels (the runner counting runs) has the labels left
// alone; one that does, and an open trace file, get every label's text.
TEST(TraceLabels, LabelsAreTracedOnlyWhenSomeoneRecordsThem) {
  for (const bool labels : {false, true}) {
    testing_support::EngineHarness h;
    std::vector<std::string> seen;
    engine::Trace::SetListener(
        [&](const engine::Trace::Fields& line) {
          if (line["kind"] == "text") seen.push_back(line["text"].get<std::string>());
        },
        labels);
    auto& score = h.world().CreateObject("Score").AddComponent<engine::Text>();
    score.text = "0";
    h.Frame();
    score.text = "1";
    h.Frame();
    engine::Trace::SetListener(nullptr);
    const std::vector<std::string> expected = labels ? std::vector<std::string>{"0", "1"} : std::vector<std::string>{};
    EXPECT_EQ(seen, expected) << labels;
  }
}

}  // namespace
