#pragma once
// The menus of the real game scene, driven headless: what the screens tests read and do on
// top of the game fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pulse_animation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/game_fixture.hpp"

namespace menu_test {

using gameplay_test::GameFixture;

class MenuFixture : public GameFixture {
 public:
  MenuFixture() { RecordTrace(); }

  // The object of that name, shown or not.
  engine::GameObject* Object(const std::string& name) const {
    for (const auto& o : world().objects())
      if (!o->destroyed() && o->name() == name) return o.get();
    return nullptr;
  }
  // Shown on screen: the object and every parent active.
  bool Shown(const std::string& name) const {
    const engine::GameObject* o = Object(name);
    return o && o->activeInHierarchy();
  }
  bool ScreenUp(game::ScreenType type) const {
    const engine::GameObject* s = ui()->Screen(type);
    return s && s->activeInHierarchy();
  }
  // The name of the focused object; empty when nothing has the focus.
  std::string Focused() const {
    const auto* events = engine::EventSystem::current();
    const engine::GameObject* o = events ? events->currentSelectedGameObject() : nullptr;
    return o ? o->name() : "";
  }

  // Runs frames until a press could reach that button (the menu flies in first).
  bool WaitPressable(const std::string& name, int maxFrames = 300) {
    return RunUntil([&] { return game::menu_driver::FindPressable(world(), name).has_value(); }, maxFrames);
  }

  // Where the trace stands now, so a step's lines can be read afterwards.
  std::size_t Mark() const { return trace.lines.size(); }
  // "sink type name" of every analytics report since `from`.
  std::vector<std::string> ReportsSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < trace.lines.size(); ++i) {
      const auto& l = trace.lines[i];
      if (l["kind"] == "report")
        out.push_back(l["sink"].get<std::string>() + " " + l["type"].get<std::string>() + " " +
                      l["name"].get<std::string>());
    }
    return out;
  }
  // Trace lines of one kind since `from`.
  std::vector<nlohmann::ordered_json> Since(std::size_t from, const std::string& kind) const {
    std::vector<nlohmann::ordered_json> out;
    for (std::size_t i = from; i < trace.lines.size(); ++i)
      if (trace.lines[i]["kind"] == kind) out.push_back(trace.lines[i]);
    return out;
  }

  // Ends the run under way with `score` as a wrong gate would, and waits for the game scene
  // to come back (with the results screen up).
  void EndRun(int score) {
    const int loads = sceneLoads();
    gm()->m_point = score;
    gm()->DOGameOver();
    ASSERT_TRUE(RunUntil([&] { return sceneLoads() > loads && ui() != nullptr; }, 600)) << "the scene did not reload";
    h.Frame();  // the new scene's first frame
  }
  // A whole run of that difficulty from the screen up now, ending with `score`.
  void PlayRun(game::Difficulties d, int score) {
    StartRunning(d);
    EndRun(score);
  }
};

// Indices of the shown objects of a list (absent entries count as hidden).
inline std::vector<int> ShownAt(const std::vector<engine::GameObject*>& list) {
  std::vector<int> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->activeSelf()) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace menu_test
