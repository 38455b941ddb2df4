/*
 * Checks when the engine calls a component's life cycle methods and what creating, hiding,
 * destroying and scene loading do to objects. Small components append a line to one shared list,
 * g_calls, as they are called; a test changes the world, runs frames through the harness and
 * compares the list. Many changes take effect only when a frame runs, so the place of each Frame
 * call is part of what is tested. The list is cleared between steps to leave only the calls of the
 * step in question. The transform tests at the end read positions and angles and do not use the
 * list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_harness.hpp"

namespace {

// One list for all components, so the order between objects shows as well as the order within one.
// It outlives a test, which is why the fixture clears it.
std::vector<std::string> g_calls;

// Logs each life cycle call as its tag, a dot and the method, such as "a.Start".
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag_ + ".Start"); }
  void Update() override {
    if (logUpdates) g_calls.push_back(tag_ + ".Update");
    // Destroy only marks the object here; this component stays in place until the removal later in
    // the frame, so returning from Update is still fine.
    if (destroySelfInUpdate) gameObject().world().Destroy(gameObject());
  }
  void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
  bool logUpdates = true;
  bool destroySelfInUpdate = false;

 private:
  std::string tag_;
};

class LifeCycle : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  testing_support::EngineHarness h{false};
};

TEST_F(LifeCycle, RunsCreatedActivatedFirstFrameEveryFrameDeactivatedRemoved) {
  auto& o = h.world().CreateObject("a");
  o.AddComponent<Recorder>("a");
  // Outside a batch, AddComponent wakes the component before it returns. Start waits for the first
  // frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  h.Frames(2);
  // Two frames give one Start and two Updates, and the first Update comes in the same frame as
  // Start.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
  g_calls.clear();
  o.SetActive(false);
  // The frame run while hidden adds no Update, and Awake is not called again when the object is
  // shown.
  h.Frame();
  o.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
  g_calls.clear();
  h.world().Destroy(o);
  // The mark is set at once, while OnDisable and OnDestroy wait for the frame, so code holding the
  // object can already tell that it is going.
  EXPECT_TRUE(o.destroyed());
  EXPECT_TRUE(g_calls.empty()) << "removal waits for the end of the frame";
  h.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
      << "a removed object gets no more updates";
  EXPECT_EQ(h.world().ObjectCount(), 0u);
}

TEST_F(LifeCycle, BatchWakesAfterFieldsAreSetAndInactiveObjectsWakeWhenShown) {
  engine::GameObject* hidden = nullptr;
  {
    // While the batch lives, new components are not woken. Its end, at the closing brace, wakes
    // those on active objects, by when their fields can be set.
    engine::World::Batch batch(h.world());
    auto& root = h.world().CreateObject("root");
    root.AddComponent<Recorder>("root");
    hidden = &h.world().CreateObject("hidden", &root);
    hidden->AddComponent<Recorder>("hidden");
    // Hidden before the batch ends, so the child misses the waking there and gets Awake only with
    // its first SetActive(true).
    hidden->SetActive(false);
    EXPECT_TRUE(g_calls.empty());
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable"}));
  g_calls.clear();
  hidden->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(LifeCycle, HandlerMayRemoveItsOwnObject) {
  auto& o = h.world().CreateObject("self");
  auto& r = o.AddComponent<Recorder>("self");
  // Update still runs and destroys the object; it just does not log, which leaves the life cycle
  // calls alone in the list.
  r.logUpdates = false;
  r.destroySelfInUpdate = true;
  h.Frame();
  EXPECT_EQ(h.world().ObjectCount(), 0u);
  EXPECT_EQ(g_calls.back(), "self.OnDestroy");
}

// Destroys another object from its own removal.
class TakesAlong : public engine::Component {
 public:
  engine::GameObject* other = nullptr;
  // Runs while the world is removing objects, so the Destroy here reaches the world in the middle
  // of its own removal work.
  void OnDestroy() override {
    g_calls.push_back(gameObject().name() + ".OnDestroy");
    if (other) gameObject().world().Destroy(*other);
  }
};

TEST_F(LifeCycle, AnObjectDestroyedWhileAnotherIsRemovedGetsItsOwnRemovalNextFrame) {
  struct Case {
    const char* name;
    bool otherIsParent;  // the removed object is the other's child
  };
  // The second case is the harder one: the object being removed is still a child of the one it
  // destroys, and must not be removed again along with its parent.
  for (const Case c : {Case{"unrelated object", false}, Case{"the removed object's parent", true}}) {
    SCOPED_TRACE(c.name);
    g_calls.clear();
    auto& other = h.world().CreateObject("other");
    other.AddComponent<Recorder>("other");
    auto& first = h.world().CreateObject("first", c.otherIsParent ? &other : nullptr);
    first.AddComponent<TakesAlong>().other = &other;
    h.world().Destroy(first);
    h.Frame();
    EXPECT_EQ(g_calls.back(), "first.OnDestroy");
    EXPECT_TRUE(other.destroyed());
    // Marked only after this frame's removal had begun, so it is still counted, though already
    // destroyed.
    EXPECT_EQ(h.world().ObjectCount(), 1u) << "the other object waits for its own removal";
    EXPECT_TRUE(other.children().empty()) << "the removed child has left its parent";
    h.Frame();
    EXPECT_EQ(h.world().ObjectCount(), 0u);
    // Only the last two entries are compared, since the log still holds the waking and updates
    // from before.
    EXPECT_EQ(std::vector<std::string>(g_calls.end() - 2, g_calls.end()),
              (std::vector<std::string>{"other.OnDisable", "other.OnDestroy"}));
  }
}

// A scene unload takes objects already destroyed this frame along: a child destroyed before
// its parent, and a root destroyed twice, each go once, parents before their children.
TEST_F(LifeCycle, AnUnloadTakesObjectsDestroyedThatFrameOnceEach) {
  h.engine().scenes().Register("A", [](engine::World& w) {
    auto& parent = w.CreateObject("parent");
    parent.AddComponent<Recorder>("parent");
    w.CreateObject("child", &parent).AddComponent<Recorder>("child");
    w.CreateObject("root").AddComponent<Recorder>("root");
  });
  h.engine().scenes().Register("B", [](engine::World& w) { w.CreateObject("fromB"); });
  ASSERT_TRUE(h.engine().scenes().RequestLoad("A"));
  h.Frame();
  // The first frame builds scene A; the second is an ordinary frame with all its objects present.
  h.Frame();
  engine::World& w = h.world();
  engine::GameObject& root = *w.Find("root");
  // The child is marked on its own and would also go with its parent when the scene unloads. The
  // root is marked twice directly. Neither may get its calls twice.
  w.Destroy(*w.Find("child"));
  w.Destroy(root);
  w.Destroy(root);
  ASSERT_TRUE(h.engine().scenes().RequestLoad("B"));
  g_calls.clear();
  h.Frame();
  for (const char* tag : {"parent", "child", "root"}) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), std::string(tag) + ".OnDisable"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), std::string(tag) + ".OnDestroy"), 1);
  }
  // Gives a call's place in the log, or the log's size if it is absent. The counts above have
  // already shown that both calls compared here are present.
  auto at = [&](const char* call) { return std::find(g_calls.begin(), g_calls.end(), call) - g_calls.begin(); };
  EXPECT_LT(at("parent.OnDestroy"), at("child.OnDestroy"));
  EXPECT_EQ(w.ObjectCount(), 1u);
  EXPECT_NE(w.Find("fromB"), nullptr);
}

// Runs a step of the test's own in its Update (once), after logging it.
class Scripted : public engine::Component {
 public:
  explicit Scripted(std::string tag) : tag_(std::move(tag)) {}
  void Update() override {
    g_calls.push_back(tag_);
    // The step is moved out of the field before it runs, so it happens in one Update only, and a
    // step may set a new one without destroying the function being run.
    if (auto step = std::exchange(once, nullptr)) step();
  }
  std::function<void()> once;

 private:
  std::string tag_;
};

// A component with no Update of its own: the update pass never visits it, its life cycle is
// the same.
class NoUpdate : public engine::Component {
 public:
  void Start() override { g_calls.push_back("plain.Start"); }
};

TEST_F(LifeCycle, TheUpdatePassTakesEachComponentAsItStandsWhenItsTurnComes) {
  // Four components in attach order; a's Update (or c's) changes another one during the pass.
  struct Case {
    const char* name;
    char actor;  // whose Update does it
    // Gets the four components in attach order, so s[0] is a and s[2] is c.
    std::function<void(std::vector<Scripted*>&, engine::World&)> step;
    std::vector<std::string> thisFrame, nextFrame;
  };
  using V = std::vector<std::string>;
  // A component switched off or removed ahead of the pass is missed in the same frame. One already
  // passed has had its turn: switching b off and on again from c does not give it a second Update.
  const Case cases[] = {
      {"one ahead switched off", 'a', [](auto& s, auto&) { s[2]->SetEnabled(false); }, V{"a", "b", "d"},
       V{"a", "b", "d"}},
      {"itself switched off", 'a', [](auto& s, auto&) { s[0]->SetEnabled(false); }, V{"a", "b", "c", "d"},
       V{"b", "c", "d"}},
      {"one behind switched off and on", 'c',
       [](auto& s, auto&) {
         s[1]->SetEnabled(false);
         s[1]->SetEnabled(true);
       },
       V{"a", "b", "c", "d"}, V{"a", "b", "c", "d"}},
      {"one behind switched off", 'c', [](auto& s, auto&) { s[0]->SetEnabled(false); }, V{"a", "b", "c", "d"},
       V{"b", "c", "d"}},
      {"its object removed ahead", 'a', [](auto& s, auto& w) { w.Destroy(s[2]->gameObject()); }, V{"a", "b", "d"},
       V{"a", "b", "d"}},
      {"a new one attached (it starts next frame)", 'b',
       [](auto&, auto& w) { w.CreateObject("e").template AddComponent<Scripted>("e"); }, V{"a", "b", "c", "d"},
       V{"a", "b", "c", "d", "e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.world().Clear();
    std::vector<Scripted*> s;
    for (const char* tag : {"a", "b", "c", "d"}) s.push_back(&h.world().CreateObject(tag).AddComponent<Scripted>(tag));
    // Sits among the others without an Update; its only log entry, from Start, is cleared before
    // the frames that are compared.
    h.world().CreateObject("plain").AddComponent<NoUpdate>();
    h.Frame();  // all started
    g_calls.clear();
    // The actor's letter gives its index, so 'c' is 2. The step refers to c and s by reference,
    // which holds because it runs in the frame just below.
    s[static_cast<std::size_t>(c.actor - 'a')]->once = [&] { c.step(s, h.world()); };
    h.Frame();
    EXPECT_EQ(g_calls, c.thisFrame);
    g_calls.clear();
    h.Frame();
    EXPECT_EQ(g_calls, c.nextFrame);
  }
  // One that came live ahead of the pass, already started before, is updated in it.
  h.world().Clear();
  g_calls.clear();
  std::vector<Scripted*> s;
  for (const char* tag : {"a", "b", "c"}) s.push_back(&h.world().CreateObject(tag).AddComponent<Scripted>(tag));
  h.Frame();
  s[2]->SetEnabled(false);
  h.Frame();
  g_calls.clear();
  // Unlike the new component e above, c had its Start in an earlier frame, so when a switches it
  // on ahead of the pass it is updated in this same frame.
  s[0]->once = [&] { s[2]->SetEnabled(true); };
  h.Frame();
  EXPECT_EQ(g_calls, (V{"a", "b", "c"}));
}

TEST_F(LifeCycle, FindsComponentsByTypeAndSkipsRemovedObjects) {
  auto& parent = h.world().CreateObject("p");
  auto& rec = parent.AddComponent<Recorder>("p");
  auto& child = h.world().CreateObject("c", &parent);
  EXPECT_EQ(child.GetComponentInParent<Recorder>(), &rec);
  EXPECT_EQ(h.world().FindObjectOfType<Recorder>(), &rec);
  // No frame runs after this, so the search must skip an object that is only marked and not yet
  // removed.
  h.world().Destroy(parent);
  EXPECT_EQ(h.world().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_TRUE(child.destroyed()) << "children go with their parent";
}

TEST_F(LifeCycle, SceneLoadReplacesSceneObjectsInALaterFrameAndKeepsPersistentOnes) {
  int builtB = 0;
  h.engine().scenes().Register("A", [](engine::World& w) { w.CreateObject("fromA").AddComponent<Recorder>("A"); });
  h.engine().scenes().Register("B", [&](engine::World& w) {
    ++builtB;
    w.CreateObject("fromB");
  });
  ASSERT_TRUE(h.engine().scenes().RequestLoad("A"));
  h.Frame();
  auto& keeper = h.world().CreateObject("keeper");
  h.world().DontDestroyOnLoad(keeper);
  // Scenes can be asked for by index in order of registration, so 1 is B.
  ASSERT_TRUE(h.engine().scenes().RequestLoad(1));
  EXPECT_EQ(builtB, 0) << "the load takes effect in a later frame";
  EXPECT_NE(h.world().Find("fromA"), nullptr);
  h.Frame();
  EXPECT_EQ(builtB, 1);
  EXPECT_EQ(h.world().Find("fromA"), nullptr);
  EXPECT_NE(h.world().Find("fromB"), nullptr);
  EXPECT_NE(h.world().Find("keeper"), nullptr);
  EXPECT_EQ(h.engine().scenes().activeName(), "B");
  // An unknown name and an index past the two registered scenes are both refused with false.
  EXPECT_FALSE(h.engine().scenes().RequestLoad("nope"));
  EXPECT_FALSE(h.engine().scenes().RequestLoad(7));
}

TEST_F(LifeCycle, TransformParentingKeepsWorldPosition) {
  auto& a = h.world().CreateObject("a");
  a.SetLocalPosition({1, 2, 3});
  auto& b = h.world().CreateObject("b");
  b.SetLocalPosition({10, 0, 0});
  // The second argument keeps the world position: b stays at x = 10 under a parent at x = 1, so
  // its local x becomes 9. Moving the parent to x = 2 then carries b to 11.
  b.SetParent(&a, true);
  EXPECT_FLOAT_EQ(b.position().x, 10.0f);
  EXPECT_FLOAT_EQ(b.localPosition().x, 9.0f);
  a.SetLocalPosition({2, 2, 3});
  EXPECT_FLOAT_EQ(b.position().x, 11.0f) << "a child follows its parent";
  b.SetParent(nullptr, true);
  EXPECT_FLOAT_EQ(b.position().x, 11.0f);
  b.SetLocalEulerAngles({0, 90, 0});
  EXPECT_NEAR(b.localEulerAngles().y, 90.0f, 1e-3);
}

}  // namespace

namespace {
TEST(Transform, EulerAnglesRoundTripIncludingAQuarterTurnAboutTheVerticalAxis) {
  testing_support::EngineHarness h{false};
  auto& o = h.world().CreateObject("o");
  for (engine::Vec3 e :
       {engine::Vec3(0, 90, 0), engine::Vec3(30, 45, 0), engine::Vec3(-90, 0, 0), engine::Vec3(10, 270, 5)}) {
    // Different angles can describe one rotation, so the angles read back are not compared
    // directly. They are set again, and the rotation they make is compared with that of the
    // original angles.
    o.SetLocalEulerAngles(e);
    const engine::Vec3 back = o.localEulerAngles();
    o.SetLocalEulerAngles(back);
    const glm::quat q1 = o.localRotation();
    o.SetLocalEulerAngles(e);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(q1, o.localRotation())), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
  }
  // Here the angles themselves are checked, since a quarter turn about y must not come back as a
  // mix of other axes.
  o.SetLocalEulerAngles({0, 90, 0});
  EXPECT_NEAR(o.localEulerAngles().y, 90.0f, 1e-3);
  EXPECT_NEAR(o.localEulerAngles().x, 0.0f, 1e-3);
}
}  // namespace
