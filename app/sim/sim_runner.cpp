/*
 * Runs the real game on a headless platform and turns the outcome into an exit status. Run
 * prepares the trace, seeds, folder lock and settings, then picks one mode: replay, record, study,
 * or a plain scenario with bot runs after it. Commands queue input and step the engine through
 * Frame, while the trace listener feeds report_, which the waiting loops watch. Record, study and
 * replay start each launch with BeginSession, so settings and stored values have to be applied
 * after it and before Launch. The engine is built on the platform and has to be released before
 * it.
 */
#include "sim_runner.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "autoplay_link.hpp"
#include "common/common_options.hpp"
#include "core/build_settings.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/sdl/picture_decoder.hpp"
#include "engine/store/folder_lock.hpp"
#include "engine/ui/button.hpp"
#include "process_memory.hpp"
#include "scenes/launch_state.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/server_controller.hpp"
#include "ui/menu_driver.hpp"

namespace sim {
namespace {

// The whole text has to be a number: "1.5s", " 2", "+2" and an empty text fail. On a failure out
// may already have changed, as "12x" writes 12 and still returns false.
bool ToDouble(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
// The same rule for whole numbers: "12" passes, "12.0" does not, and a value too large for long
// long fails instead of wrapping.
bool ToInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::optional<engine::NavDirection> ToDirection(const std::string& s) {
  if (s == "up") return engine::NavDirection::Up;
  if (s == "down") return engine::NavDirection::Down;
  if (s == "left") return engine::NavDirection::Left;
  if (s == "right") return engine::NavDirection::Right;
  return std::nullopt;
}

// A key as a scenario names it: a character ("q", "7", "/") or a named key.
std::optional<int> ToKeyCode(const std::string& s) {
  namespace k = engine::keys;
  static const std::pair<const char*, int> kNamed[] = {
      {"space", k::Space},
      {"enter", k::Return},
      {"return", k::Return},
      {"escape", k::Escape},
      {"tab", '\t'},
      {"backspace", '\b'},
      {"delete", 127},
      {"up", k::Up},
      {"down", k::Down},
      {"left", k::Left},
      {"right", k::Right},
      {"shift", k::kKeyNoChar | 225},
      {"ctrl", k::kKeyNoChar | 224},
      {"alt", k::kKeyNoChar | 226},
      {"home", k::kKeyNoChar | 74},
      {"end", k::kKeyNoChar | 77},
  };
  // Letters are folded to lower case, so "Q" and "q" both give the code of 'q'. The space is left
  // out because a scenario's words cannot hold one; it has the name "space" instead.
  if (s.size() == 1 && s[0] > ' ' && s[0] < 127)
    return s[0] >= 'A' && s[0] <= 'Z' ? s[0] - 'A' + 'a' : static_cast<int>(s[0]);
  for (const auto& [name, code] : kNamed)
    if (s == name) return code;
  // f1 gives 57 + 1 = 58 and f13 gives 91 + 13 = 104, the first usage of each range. A lone "f"
  // has already been returned above as a letter.
  long long n = 0;
  // F1-F12 are USB usages 58-69, F13-F24 104-115; F11 is the window's and never the game's.
  if (s.size() > 1 && s[0] == 'f' && ToInt(s.substr(1), n) && n >= 1 && n <= 24 && n != 11)
    return k::kKeyNoChar | static_cast<int>(n <= 12 ? 57 + n : 91 + n);
  return std::nullopt;
}

std::optional<int> ToPadButton(const std::string& s) {
  // The position in this list is the button's code, so the order must follow engine::pad: "a"
  // gives 0 and "up" gives 11. The names in kAxes count on from LeftTrigger in the same way, so
  // "rt" gives LeftTrigger + 1.
  static const char* const kNames[] = {"a",     "b",    "x",  "y",  "back", "guide", "start",
                                       "ls",    "rs",   "lb", "rb", "up",   "down",  "left",
                                       "right", "misc", "p1", "p2", "p3",   "p4",    "touchpad"};
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
    if (s == kNames[i]) return i;
  // The triggers and the sticks' directions, pulled or pushed past the press point.
  static const char* const kAxes[] = {"lt",       "rt",    "ls-up",   "ls-down", "ls-left",
                                      "ls-right", "rs-up", "rs-down", "rs-left", "rs-right"};
  for (int i = 0; i < static_cast<int>(std::size(kAxes)); ++i)
    if (s == kAxes[i]) return engine::pad::LeftTrigger + i;
  return std::nullopt;
}

std::optional<engine::PadKind> ToPadKind(const std::string& s) {
  if (s == "xbox") return engine::PadKind::Xbox;
  if (s == "playstation") return engine::PadKind::PlayStation;
  if (s == "nintendo") return engine::PadKind::Nintendo;
  if (s == "generic") return engine::PadKind::Generic;
  return std::nullopt;
}

// mkdtemp writes the chosen name over the X letters in the string's own buffer and creates the
// folder. An empty result means that it failed.
std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "shapegate-sim-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

SimRunner::SimRunner(Options options) : options_(std::move(options)) {}

SimRunner::~SimRunner() {
  // The runner ends as the game quits in order: what was put but not saved yet is written.
  if (engine_) engine_->store().SavePending();
  // The engine goes while the listeners still stand, so what it traces or logs on closing can
  // still be written. The trace listener holds this runner's address and must be gone before the
  // runner is.
  engine_.reset();
  engine::Trace::SetListener(nullptr);
  engine::Trace::Close();
  engine::Log::SetListener(nullptr);
  // The folder is removed last, after the store has been saved and closed. The error code keeps a
  // failed removal from throwing out of the destructor.
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

bool SimRunner::ApplySet(const std::string& name, const std::string& value, std::string& error) {
  if (engine_) {
    error = "'set " + name + "' must come before launch";
    return false;
  }
  return app::ApplySet(name, value, error);
}

// Builds the store, the platform and the engine in that order and asks for scene 0, but runs no
// frame: the caller steps the game from here. If the data folder cannot be made, no engine is left
// behind and the launch has simply not happened.
bool SimRunner::Launch(std::string& error) {
  if (engine_) {
    error = "the game is already launched";
    return false;
  }
  std::unique_ptr<engine::SettingsStore> store;
  // Taking memoryStore_ by move also empties it, so values stored for this launch cannot slip into
  // a later one.
  if (options_.FreshLaunches()) {
    // A study's runs keep nothing: their store lives in memory (what `store` put there first).
    store = memoryStore_ ? std::move(memoryStore_) : std::make_unique<engine::SettingsStore>();
  } else {
    // CmdStore may have made a temporary folder already and put it into dataDir. The launch then
    // opens that folder, where the saved values are, instead of making a second one.
    std::string dir = options_.dataDir;
    if (dir.empty()) {
      tempDir_ = MakeTempDir();
      dir = tempDir_;
    }
    if (dir.empty()) {
      error = "cannot make a temporary data folder";
      return false;
    }
    store = std::make_unique<engine::SettingsStore>(dir);
  }
  platform_ = std::make_unique<engine::HeadlessPlatform>();
  if (options_.screenSize) platform_->displaySize = *options_.screenSize;
  // Game-time time-outs and pauses then mean what they say while the network is awaited.
  platform_->paceWhileWorkPending = true;
  // Nothing here is ever drawn or looked at.
  platform_->draws = false;
  platform_->decoder = [](std::span<const std::uint8_t> bytes) { return engine::DecodePicture(bytes); };
  engine_ = std::make_unique<engine::Engine>(*platform_, std::move(store));
  // The hooks have to stand before a scene is loaded: the first load of the game scene sets
  // origin_, from which recorded frames are counted.
  if (options_.FreshLaunches()) WatchInput();
  game::RegisterScenes(engine_->scenes());
  engine_->scenes().RequestLoad(0);
  return true;
}

// The one place where the runner steps the engine, so it must be launched. The engine's wish to
// quit is kept in quit_, which the loops around this call test to stop early.
void SimRunner::Frame() {
  engine_->RunFrame();
  // What was heard is in the trace already; the platform's own record would only grow.
  platform_->recorder().ClearEvents();
  if (engine_->quitRequested()) quit_ = true;
}

// Arms report_ with a kind and perhaps a value, then runs frames until Observe sets seen. The flag
// is cleared first, so a line traced before this command does not count. The split is at the first
// '=', so "text=a=b" waits for the value "a=b". If the game quits while waiting, the command still
// succeeds.
bool SimRunner::Until(const Command& c, std::string& error) {
  const std::string& what = c.args[0];
  const auto eq = what.find('=');
  report_.wantKind = what.substr(0, eq);
  report_.wantHasValue = eq != std::string::npos;
  report_.wantValue = report_.wantHasValue ? what.substr(eq + 1) : "";
  report_.seen = false;
  double timeout = 10.0;
  if (c.args.size() >= 2) {
    // A timeout needs both of its words, so "until scene timeout" is refused, and so is a time of
    // 0 or less.
    if (c.args[1] != "timeout" || c.args.size() != 3 || !ToDouble(c.args[2], timeout) || timeout <= 0) {
      error = "until takes KIND[=VALUE] [timeout SECONDS]";
      return false;
    }
  }
  // Real seconds: real servers answer in real time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  while (!report_.seen && !quit_) {
    if (std::chrono::steady_clock::now() > deadline) {
      error = "timed out after " + c.args.back() + " s waiting for " + what;
      report_.wantKind.clear();
      return false;
    }
    Frame();
  }
  // An empty wantKind turns the matching in Observe off until the next wait.
  report_.wantKind.clear();
  return true;
}

// The table is static because parsed commands point at its rows. A new command needs a row here
// and a method of the same signature, and its needsGame must be true if the method uses engine_ or
// platform_ without a test.
std::span<const CommandRule> SimRunner::Commands() {
  // The runner's whole language, one row a command: name, argument count, how the line splits
  // into words, whether it needs the game launched, and what runs it.
  static constexpr CommandRule kRules[] = {
      {"set", 2, 2, 1, false, &SimRunner::CmdSet},         {"store", 3, 3, 2, false, &SimRunner::CmdStore},
      {"launch", 0, 0, -1, false, &SimRunner::CmdLaunch},  {"frames", 1, 1, -1, true, &SimRunner::CmdFrames},
      {"seconds", 1, 1, -1, true, &SimRunner::CmdSeconds}, {"until", 1, 3, -1, true, &SimRunner::Until},
      {"tap", 0, 0, -1, true, &SimRunner::CmdTap},         {"press", 0, 1, -1, true, &SimRunner::CmdPress},
      {"key", 1, 1, -1, true, &SimRunner::CmdKey},         {"pad", 1, 2, -1, true, &SimRunner::CmdPad},
      {"mouse", 1, 1, -1, true, &SimRunner::CmdMouse},     {"click", 1, 1, -1, true, &SimRunner::CmdClick},
      {"slide", 2, 2, -1, true, &SimRunner::CmdSlide},     {"focus", 1, 1, -1, true, &SimRunner::CmdFocus},
      {"submit", 0, 0, -1, true, &SimRunner::CmdPress},    {"autoplay", 1, 1, -1, false, &SimRunner::CmdAutoplay},
      {"quit", 0, 0, -1, false, &SimRunner::CmdQuit},
  };
  return kRules;
}

// The test of needsGame lets most command methods use the engine and the platform unchecked. The
// rule must be set, which ParseScenario sees to; RunReplay builds its store commands without one
// and therefore calls CmdStore directly.
bool SimRunner::Execute(const Command& c, std::string& error) {
  if (c.rule->needsGame && !engine_) {
    error = "'" + c.name + "' needs the game launched first (add 'launch')";
    return false;
  }
  return (this->*(c.rule->run))(c, error);
}

// A setting enters the recording only once it was accepted. It lands behind the --set values
// PlayStudyRun put there, so a replay applies them in the same order.
bool SimRunner::CmdSet(const Command& c, std::string& error) {
  if (!ApplySet(c.args[0], c.args[1], error)) return false;
  if (recording_) recording_->sets.emplace_back(c.args[0], c.args[1]);
  return true;
}

bool SimRunner::CmdLaunch(const Command&, std::string& error) { return Launch(error); }

// The choice is also kept in options_, because Run and PlayStudyRun look there after the scenario
// to see whether bot runs follow. Configuring anew also puts the miss rate back to the one given.
bool SimRunner::CmdAutoplay(const Command& c, std::string& error) {
  if (c.args[0] != "on" && c.args[0] != "off") {
    error = "autoplay takes on or off";
    return false;
  }
  options_.autoplay = c.args[0] == "on";
  return ConfigureAutoplay(options_.autoplay, options_.difficulty, options_.missRate, error);
}

bool SimRunner::CmdStore(const Command& c, std::string& error) {
  const auto& a = c.args;
  if (engine_) {
    error = "'store' must come before launch (it plays the part of an earlier launch's saved data)";
    return false;
  }
  // Written straight to the folder the launch will open (in a study, to the store in memory
  // the launch will take).
  if (options_.dataDir.empty() && !options_.FreshLaunches()) {
    tempDir_ = MakeTempDir();
    options_.dataDir = tempDir_;
  }
  // A folder store lives for this one command, so SaveNow below has to bring the value to disk
  // before it is dropped. The store in memory stays in memoryStore_ until Launch takes it.
  std::unique_ptr<engine::SettingsStore> folderStore;
  if (options_.FreshLaunches() && !memoryStore_) memoryStore_ = std::make_unique<engine::SettingsStore>();
  if (!options_.FreshLaunches()) folderStore = std::make_unique<engine::SettingsStore>(options_.dataDir);
  engine::SettingsStore& store = options_.FreshLaunches() ? *memoryStore_ : *folderStore;
  // The value is noted before its type is checked. That does no harm to a recording, because a
  // refused command fails the session and RunRecord then writes no file.
  if (recording_) recording_->store.push_back({a[0], a[1], a[2]});
  if (a[0] == "int") {
    long long v;
    if (!ToInt(a[2], v)) {
      error = "store int needs a whole number";
      return false;
    }
    store.SetInt(a[1], static_cast<int>(v));
  } else if (a[0] == "float") {
    double v;
    if (!ToDouble(a[2], v)) {
      error = "store float needs a number";
      return false;
    }
    store.SetFloat(a[1], static_cast<float>(v));
  } else if (a[0] == "text") {
    store.SetString(a[1], a[2]);
  } else {
    error = "store takes int, float or text";
    return false;
  }
  if (store.SaveNow()) return true;
  error = "cannot write the saved value into " + options_.dataDir;
  return false;
}

bool SimRunner::CmdQuit(const Command&, std::string&) {
  quit_ = true;
  return true;
}

// A count of 0 is valid and runs nothing. A game that quits on the way ends the loop early, and
// the command still succeeds.
bool SimRunner::CmdFrames(const Command& c, std::string& error) {
  long long n;
  if (!ToInt(c.args[0], n) || n < 0) {
    error = "frames takes a whole number";
    return false;
  }
  for (long long i = 0; i < n && !quit_; ++i) Frame();
  return true;
}

bool SimRunner::CmdSeconds(const Command& c, std::string& error) {
  double s;
  if (!ToDouble(c.args[0], s) || s < 0) {
    error = "seconds takes a number";
    return false;
  }
  // The tiny margin absorbs rounding in the summed frame times. Sixty frames of 1/60 s can add up
  // to a hair less than 1, and without the margin a 61st frame would run. For 0 seconds no frame
  // runs.
  const double until = engine_->time().unscaledTime + s - 1e-9;
  while (engine_->time().unscaledTime < until && !quit_) Frame();
  return true;
}

bool SimRunner::CmdTap(const Command&, std::string&) {
  // Down in one frame, up in the next, in the middle of the screen.
  const engine::Vec2 centre = platform_->DisplaySize() * 0.5f;
  // Down and up are two separate edits, matched by the two Frame calls below, so the game sees a
  // press and then a release instead of both at once.
  platform_->QueueInput([centre](engine::InputState& in) {
    in.mouseDown = true;
    in.mouseHeld = true;
    in.mousePosition = centre;
  });
  platform_->QueueInput([centre](engine::InputState& in) {
    in.mouseUp = true;
    in.mouseHeld = false;
    in.mousePosition = centre;
  });
  Frame();
  Frame();
  return true;
}

// With a name this is a pointer press on that button, which may wait for it. "submit" takes no
// argument by its rule, so it goes on to button 0.
bool SimRunner::CmdPress(const Command& c, std::string& error) {
  if (!c.args.empty()) return PressNamed(c.args[0], error);
  // `press` and `submit`: button 0, which also presses the focused button.
  platform_->QueueInput([](engine::InputState& in) { in.button0Down = true; });
  Frame();
  return true;
}

// The key is first turned into an edit of the input state, then queued for one frame. "enter" sets
// button 0, raises its press count and adds a raw press marked Button0, while "q" adds a raw press
// with no summary. "back" has no key code and sets only backDown.
bool SimRunner::CmdKey(const Command& c, std::string& error) {
  const std::string& k = c.args[0];
  std::function<void(engine::InputState&)> edit;
  if (k == "back") {
    edit = [](engine::InputState& in) { in.backDown = true; };  // a remote's or phone's back
  } else if (const auto code = ToKeyCode(k)) {
    // As the desktop gives a key: recorded as a press, and summed up where it has a meaning.
    edit = [code = *code](engine::InputState& in) {
      namespace keys = engine::keys;
      engine::Summary summary = engine::Summary::None;
      if (code == keys::Space || code == keys::Return) {
        in.button0Down = true;
        ++in.button0Presses;
        summary = engine::Summary::Button0;
      } else if (code == keys::Escape) {
        in.backDown = true;
        summary = engine::Summary::Back;
      } else if (code == keys::Up || code == keys::Down || code == keys::Left || code == keys::Right) {
        in.navigate = code == keys::Up     ? engine::NavDirection::Up
                      : code == keys::Down ? engine::NavDirection::Down
                      : code == keys::Left ? engine::NavDirection::Left
                                           : engine::NavDirection::Right;
        summary = engine::Summary::Navigate;
      }
      // The raw press is added last because it carries the summary chosen above, which tells
      // whether the same key also set button 0, back or a direction.
      in.AddPress(engine::RawPress{engine::InputDevice::Key, code, true, false, in.mousePosition, summary});
    };
  } else {
    error = "unknown key '" + k + "' (a letter, digit or sign, space, enter, escape, back, tab, backspace, delete, " +
            "up, down, left, right, shift, ctrl, alt, home, end, f1-f24 but f11)";
    return false;
  }
  platform_->QueueInput(edit);
  Frame();
  return true;
}

bool SimRunner::CmdPad(const Command& c, std::string& error) {
  const auto button = ToPadButton(c.args[0]);
  if (!button) {
    error = "unknown pad button '" + c.args[0] +
            "' (a, b, x, y, back, guide, start, ls, rs, lb, rb, up, down, left, right, misc, p1-p4, touchpad, lt, rt, "
            "ls-up, ls-down, ls-left, ls-right, rs-up, rs-down, rs-left, rs-right)";
    return false;
  }
  // The kind is checked before anything is queued, so a bad second word leaves no input behind for
  // a later frame.
  std::optional<engine::PadKind> kind;
  if (c.args.size() > 1 && !(kind = ToPadKind(c.args[1]))) {
    error = "pad kind is xbox, playstation, nintendo or generic";
    return false;
  }
  platform_->QueueInput([b = *button, kind](engine::InputState& in) {
    namespace pad = engine::pad;
    // A kind named in the command wins. Otherwise the kind already in the input state is kept, and
    // only None becomes Generic, so a pad press does not arrive without a kind.
    if (kind)
      in.padKind = *kind;
    else if (in.padKind == engine::PadKind::None)
      in.padKind = engine::PadKind::Generic;
    // A acts as button 0, B as back and the d-pad as a direction; other buttons leave just the raw
    // press. The range test relies on the four d-pad codes lying side by side, as "up", "down",
    // "left" and "right" do in ToPadButton, at 11 to 14.
    engine::Summary summary = engine::Summary::None;
    if (b == pad::A) {
      in.button0Down = true;
      ++in.button0Presses;
      summary = engine::Summary::Button0;
    } else if (b == pad::B) {
      in.backDown = true;
      summary = engine::Summary::Back;
    } else if (b >= pad::DpadUp && b <= pad::DpadRight) {
      in.navigate = b == pad::DpadUp     ? engine::NavDirection::Up
                    : b == pad::DpadDown ? engine::NavDirection::Down
                    : b == pad::DpadLeft ? engine::NavDirection::Left
                                         : engine::NavDirection::Right;
      summary = engine::Summary::Navigate;
    }
    in.AddPress(engine::RawPress{engine::InputDevice::PadButton, b, true, false, in.mousePosition, summary});
  });
  Frame();
  return true;
}

bool SimRunner::CmdMouse(const Command& c, std::string& error) {
  const std::string& m = c.args[0];
  // 0 marks an unknown name here, so this works only while none of the four button codes is 0.
  const int button = m == "middle"  ? engine::mouse::Middle
                     : m == "right" ? engine::mouse::Right
                     : m == "x1"    ? engine::mouse::X1
                     : m == "x2"    ? engine::mouse::X2
                                    : 0;
  if (!button) {
    error = "mouse takes middle, right, x1 or x2 (the left button is the pointer: tap, press NAME)";
    return false;
  }
  platform_->QueueInput([button](engine::InputState& in) {
    in.AddPress(engine::RawPress{engine::InputDevice::MouseButton, button, true, false, in.mousePosition});
  });
  Frame();
  return true;
}

bool SimRunner::CmdFocus(const Command& c, std::string& error) {
  const auto d = ToDirection(c.args[0]);
  if (!d) {
    error = "focus takes up, down, left or right";
    return false;
  }
  // This sets the direction alone. Unlike "key up" it adds no raw press, so code that looks at
  // single keys sees nothing.
  platform_->QueueInput([d = *d](engine::InputState& in) { in.navigate = d; });
  Frame();
  return true;
}

// Calls the button's handler directly, with no pointer and no waiting. It therefore also reaches a
// button that something covers, which PressNamed would not, but the button has to be active at
// this moment.
bool SimRunner::CmdClick(const Command& c, std::string& error) {
  for (auto* b : engine_->world().FindObjectsOfType<engine::Button>()) {
    if (b->handlerName != c.args[0] || !b->isActiveAndEnabled()) continue;
    // The loop is left right after the click and its frame, since both may change the scene and
    // leave the list of buttons out of date.
    b->Click();
    Frame();
    return true;
  }
  error = "no shown button is bound to '" + c.args[0] + "' in the scene now";
  return false;
}

// Drags a slider by pointer to a percent of its range, waiting up to five seconds of game time for
// it to become pressable. The whole word must be a number, so "50%" is refused, while 50 asks
// FindSlide for 0.5.
bool SimRunner::CmdSlide(const Command& c, std::string& error) {
  int percent = -1;
  const std::string& p = c.args[1];
  if (auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), percent);
      ec != std::errc() || end != p.data() + p.size() || percent < 0 || percent > 100) {
    error = "slide takes a slider's name and a percent from 0 to 100";
    return false;
  }
  // As press: the settings fly in first.
  const double until = engine_->time().unscaledTime + 5.0;
  for (;;) {
    // The search comes before the step, so a slider already on screen is used without a wait. It
    // is repeated after each frame because the points to press move while the menu flies in.
    if (const auto s =
            game::menu_driver::FindSlide(engine_->world(), c.args[0], static_cast<float>(percent) / 100.0f)) {
      const bool mobile = platform_->IsMobile();
      platform_->QueueInput(
          [at = s->from, mobile](engine::InputState& in) { game::menu_driver::PointerDown(in, at, mobile); });
      // The drag goes in three equal moves: from x = 0 to x = 90 the pointer stands at 30, 60 and
      // 90. The last move reaches the target before the release.
      for (int i = 1; i <= 3; ++i) {
        const engine::Vec2 at = s->from + (s->to - s->from) * (static_cast<float>(i) / 3.0f);
        platform_->QueueInput([at, mobile](engine::InputState& in) { game::menu_driver::PointerMove(in, at, mobile); });
      }
      platform_->QueueInput(
          [at = s->to, mobile](engine::InputState& in) { game::menu_driver::PointerUp(in, at, mobile); });
      // Five frames for five queued edits: one down, three moves and one up. A change in the
      // number of moves has to be made here too.
      for (int i = 0; i < 5; ++i) Frame();
      return true;
    }
    if (quit_ || engine_->time().unscaledTime >= until) break;
    Frame();
  }
  error = "no shown slider named '" + c.args[0] + "' can be pressed (hidden, covered, fading or disabled)";
  return false;
}

// A quit during the wait counts as a failure here, unlike in Until, because the press did not take
// place.
bool SimRunner::PressNamed(const std::string& name, std::string& error) {
  // A menu flies in and a button fades in before a press can reach it: wait for that, up to a
  // few seconds of game time, then press it as a pointer would (down, then up a frame later).
  const double until = engine_->time().unscaledTime + 5.0;
  for (;;) {
    if (const auto target = game::menu_driver::FindPressable(engine_->world(), name)) {
      // Both edits use the point found now, so the release falls where the press was even if the
      // button moves in between.
      const engine::Vec2 at = target->point;
      const bool mobile = platform_->IsMobile();
      platform_->QueueInput([at, mobile](engine::InputState& in) { game::menu_driver::PointerDown(in, at, mobile); });
      platform_->QueueInput([at, mobile](engine::InputState& in) { game::menu_driver::PointerUp(in, at, mobile); });
      Frame();
      Frame();
      return true;
    }
    if (quit_ || engine_->time().unscaledTime >= until) break;
    Frame();
  }
  error = "no shown button named '" + name + "' can be pressed (hidden, covered, fading or disabled)";
  return false;
}

// Status 2 stands for options or files that cannot be used, 1 for a data folder in use or a game
// that failed, and 0 for success. The record, study and replay modes return their own status and
// leave the plain run below untouched.
int SimRunner::Run() {
  // The trace first: every later step may write to it.
  if (!options_.traceFile.empty()) {
    std::FILE* f = std::fopen(options_.traceFile.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "shapegate-sim: cannot write the trace to %s\n", options_.traceFile.c_str());
      return 2;
    }
    engine::Trace::Open(f);
  } else if (!options_.report && !options_.FreshLaunches()) {
    // Standard output gets the trace only when no summary is to be printed there, as the two would
    // be mixed up.
    engine::Trace::Open(stdout);
  }
  // The report follows runs, not labels; a scenario may wait for a label (`until text=...`).
  engine::Trace::SetListener([this](const engine::Trace::Fields& line) { report_.Observe(line); },
                             !options_.scenarioPath.empty());
  // Log messages become trace lines of kind "log". They stand in order among the game's own
  // events, and a scenario can wait for one with "until log".
  engine::Log::SetListener([](engine::LogLevel level, std::string_view text) {
    engine::Trace::Fields f;
    f["level"] = engine::Log::LevelName(level);
    f["text"] = std::string(text);
    engine::Trace::Emit("log", f);
  });
  // One seed feeds both the game's random numbers and the bot's. When none was given it is drawn
  // here once, and the report prints it so that the run can be played again with --seed.
  const unsigned long long seed = options_.seed ? *options_.seed : std::random_device{}();
  engine::Random::Seed(seed);
  SeedAutoplay(seed);
  SetAutoplayReaction(options_.reaction);
  ApplyContentSource();

  std::string error;
  // The lock is taken before a store is opened on the folder. Temporary folders need none, since
  // mkdtemp gives each a name of its own.
  if (!options_.dataDir.empty()) {
    switch (engine::FolderLock::Take(options_.dataDir, folderLock_, error)) {
      case engine::FolderLock::Result::Taken: break;
      case engine::FolderLock::Result::HeldElsewhere:
        std::fprintf(stderr,
                     "shapegate-sim: the data folder %s is in use by a running copy of the game (or another "
                     "runner); nothing in it was touched: give another --data-dir or quit the other copy\n",
                     options_.dataDir.c_str());
        return 1;
      case engine::FolderLock::Result::Failed:
        // The store says what is wrong with the folder when it opens it.
        engine::Log::Warning("Data folder not locked: " + error);
        error.clear();
        break;
    }
  }
  // A bad --set is reported here, before a game starts. PlayStudyRun applies the same list again
  // for each run and can then ignore the results, as it does with ConfigureAutoplay, which is
  // checked below.
  for (auto& [name, value] : options_.sets)
    if (!ApplySet(name, value, error)) {
      std::fprintf(stderr, "shapegate-sim: --set %s: %s\n", name.c_str(), error.c_str());
      return 2;
    }

  std::vector<Command> commands;
  if (!options_.scenarioPath.empty()) {
    std::ifstream in(options_.scenarioPath);
    if (!in) {
      std::fprintf(stderr, "shapegate-sim: cannot read scenario %s\n", options_.scenarioPath.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<ParseError> parseError;
    // The whole scenario is read and checked before its first command runs, so a typing error in
    // the last line costs no play time.
    commands = ParseScenario(text.str(), Commands(), parseError);
    if (parseError) {
      std::fprintf(stderr, "shapegate-sim: %s:%d: %s\n", options_.scenarioPath.c_str(), parseError->line,
                   parseError->message.c_str());
      return 2;
    }
  }
  if (!ConfigureAutoplay(options_.autoplay, options_.difficulty, options_.missRate, error)) {
    std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
    return 2;
  }
  // The order matters. A replay needs nothing else, and recording is asked before a study because
  // RunRecord writes --report-json itself and refuses --jobs and --shard.
  if (!options_.replayFile.empty()) return RunReplay();
  if (!options_.recordFile.empty()) return RunRecord(commands, seed);
  if (options_.Study()) return RunStudy(commands, seed);
  for (const auto& c : commands) {
    if (quit_) break;
    if (!Execute(c, error)) {
      std::fprintf(stderr, "shapegate-sim: %s:%d: %s: %s\n", options_.scenarioPath.c_str(), c.line, c.name.c_str(),
                   error.c_str());
      return 1;
    }
  }
  // If the scenario launched the game, the bot plays on from where it stands; otherwise the launch
  // happens here.
  if (!quit_ && (options_.autoplay && options_.runs > 0)) {
    if (!engine_ && !Launch(error)) {
      std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
      return 1;
    }
    if (!RunAutoplay(error)) {
      std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
      return 1;
    }
  }
  if (options_.report) report_.Print(stdout, seed, options_.difficulty);
  return 0;
}

bool SimRunner::RunAutoplay(std::string& error) {
  // Runs a scenario has already finished do not count: with 2 finished and 3 asked for, the loop
  // goes on until the count is 5.
  const int target = report_.finishedRuns() + options_.runs;
  const double simStart = engine_->time().unscaledTime;
  const auto wallStart = std::chrono::steady_clock::now();
  double lastProgressT = engine_->time().unscaledTime;
  int lastFinished = report_.finishedRuns();
  bool forced = false;
  while (report_.finishedRuns() < target && !quit_) {
    Frame();
    const double now = engine_->time().unscaledTime;
    // The count rises at the scene line after a game over, so samples are taken at the same point
    // between runs and can be compared with each other.
    if (report_.finishedRuns() != lastFinished) {
      lastFinished = report_.finishedRuns();
      RunReport::Resources r;
      r.objects = engine_->world().ObjectCount();
      r.routines = engine_->routines().Count();
      r.tweens = engine_->tweens().ActiveCount();
      r.residentKb = ResidentKilobytes();
      r.heapBytes = HeapInUseBytes();
      report_.RecordResources(r);
      lastProgressT = now;
      // ForceAutoplayMiss leaves the miss rate at 1. Without putting the chosen rate back, the
      // next run would fail at its first gate as well.
      if (forced) ConfigureAutoplay(true, options_.difficulty, options_.missRate, error);
      forced = false;
    }
    // A perfect bot would run for ever: past the limit, counted from the run's start, it is
    // told to miss the next gate.
    const double since = report_.inRun() ? report_.currentRunStart() : lastProgressT;
    if (!forced && report_.inRun() && now - since > options_.runLimitSeconds) {
      report_.MarkLimited();
      ForceAutoplayMiss();
      forced = true;
    }
    // The bot told to miss gets 120 more seconds to reach a gate and see the scene reloaded. With
    // a limit of 900 it is told after 900 and the wait is given up after 1020. Between runs the
    // time counts from the last finished one, so a game stuck in a menu ends here too.
    if (now - since > options_.runLimitSeconds + 120.0) {
      error = "a run did not end (no game over within the time limit)";
      return false;
    }
  }
  report_.RecordPace(engine_->time().unscaledTime - simStart,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
  return true;
}

// Callers use this before they apply the --set values, so a --set for the same setting has the
// last word.
void SimRunner::ApplyContentSource() {
  auto& settings = game::BuildSettings::Get();
  if (options_.offline)
    // Not an http(s) address: every request ends at once with an error, as with no network.
    for (const char* name :
         {"CONTENT_BASE_URL", "DEFAULT_BANNER_IMAGE_URL", "BANNER1_IMAGE", "BANNER2_IMAGE", "BANNER3_IMAGE"})
      settings.Set(name, "offline:");
  if (!options_.contentUrl.empty()) settings.CONTENT_BASE_URL = options_.contentUrl;
}

// Closes the launch in the order its parts depend on each other: save, engine, platform, folder.
// With no engine standing it is harmless. dataDir is cleared as well, because CmdStore may have
// put the removed temporary folder there and a later launch must not open it.
void SimRunner::EndSession() {
  if (engine_) engine_->store().SavePending();
  engine_.reset();
  platform_.reset();
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
    tempDir_.clear();
  }
  options_.dataDir.clear();
}

// The old engine is closed before the rest is reset, so what it still traces falls into the old
// report and it cannot draw from the new random numbers. report_ is replaced in place, so the
// listener, which holds this runner, goes on feeding the new one. With seed and state set afresh,
// a run depends on its seed and not on its place in a series.
void SimRunner::BeginSession(std::uint64_t seed) {
  // A fresh launch: nothing of an earlier run in this process is left to change this one.
  EndSession();
  game::ResetLaunchState();
  report_ = RunReport{};
  quit_ = false;
  memoryStore_.reset();
  origin_ = -1;
  engine::Random::Seed(seed);
  SeedAutoplay(seed);
  SetAutoplayReaction(options_.reaction);
  ApplyContentSource();
}

void SimRunner::WatchInput() {
  engine_->onSceneLoaded = [this](const std::string& name, int) {
    // Only the first load of the game scene sets origin_; reloads after a game over keep it, so
    // frames count on through the session. The frames spent on loading can differ between launches
    // and are left out this way: with the load at frame 240, a press at frame 300 is recorded as
    // frame 60.
    if (origin_ < 0 && name == game::kGameSceneName) {
      origin_ = engine_->time().frameCount;
      if (const auto* server = engine_->world().FindObjectOfType<game::ServerController>())
        content_ = game::ContentHash(server->jsonData);
    }
  };
  engine_->onInputReady = [this](engine::InputState& in) {
    if (origin_ < 0) return;
    const int frame = engine_->time().frameCount - origin_;
    // The objects behind these two pointers belong to RunReplay and RunRecord, which set them for
    // one session and clear them before the objects go. Elsewhere they are null and input passes
    // unchanged.
    if (playback_) playback_->Apply(in, frame);
    if (recording_) game::RecordInput(in, frame, recording_->inputs);
  };
}

// Puts the results into the recording's own frame count. A failure traced at frame 512 with the
// origin at 240 gives a gameOver of 272, and -1 means there was none. It reads the engine's clock,
// so it has to be called before EndSession.
void SimRunner::FinishRecord(RecordedRun& r) const {
  r.frames = origin_ < 0 ? 0 : engine_->time().frameCount - origin_;
  r.score = report_.lastScore();
  r.gates = report_.gatesJudged();
  r.gameOver = report_.firstFailFrame() < 0 || origin_ < 0 ? -1 : report_.firstFailFrame() - origin_;
}

// Plays one run in a launch of its own and fills out. On failure it has already printed the
// reason, so callers just stop. The engine is left standing on success, because FinishRecord still
// needs it; the next BeginSession or EndSession closes it.
bool SimRunner::PlayStudyRun(const std::vector<Command>& commands, std::uint64_t seed, StudyRun& out) {
  BeginSession(seed);
  std::string error;
  for (auto& [name, value] : options_.sets) app::ApplySet(name, value, error);
  ConfigureAutoplay(options_.autoplay, options_.difficulty, options_.missRate, error);
  // The recording's head is filled before the commands run, since CmdSet adds to the same list of
  // settings.
  if (recording_) {
    recording_->seed = seed;
    recording_->difficulty = options_.difficulty;
    recording_->sets = options_.sets;
    // No platform exists between BeginSession and Launch, so without a chosen size a throwaway one
    // is asked for its default. The replay needs the real numbers.
    const engine::Vec2 display = options_.screenSize ? *options_.screenSize : engine::HeadlessPlatform().displaySize;
    recording_->displayWidth = display.x;
    recording_->displayHeight = display.y;
  }
  for (const auto& c : commands) {
    if (quit_) break;
    if (!Execute(c, error)) {
      std::fprintf(stderr, "shapegate-sim: %s:%d: %s: %s (seed %llu)\n", options_.scenarioPath.c_str(), c.line,
                   c.name.c_str(), error.c_str(), static_cast<unsigned long long>(seed));
      return false;
    }
  }
  if (!engine_ && !Launch(error)) {
    std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
    return false;
  }
  out = StudyRun{};
  out.seed = seed;
  out.difficulty = options_.difficulty;
  // The stored best score is read before the bot plays, so it is not yet changed by this bot run.
  out.normalBest = engine_->store().GetInt("BEST_SCORE");
  if (!options_.autoplay) return true;  // a recorded scenario: the session is the scenario
  // This overwrites the number of runs for good, so RunRecord and RunStudy take their count from
  // the options before their loops begin.
  options_.runs = 1;
  if (!quit_ && !RunAutoplay(error)) {
    std::fprintf(stderr, "shapegate-sim: %s (seed %llu)\n", error.c_str(), static_cast<unsigned long long>(seed));
    return false;
  }
  // If the game quit before the scene following a game over, no run was filed and front() below
  // would have nothing to give.
  if (report_.runs().empty()) {
    std::fprintf(stderr, "shapegate-sim: the run of seed %llu did not end\n", static_cast<unsigned long long>(seed));
    return false;
  }
  const RunReport::Run& r = report_.runs().front();
  out.score = r.score;
  out.startSpeed = r.startSpeed;
  out.limited = r.limited;
  out.seconds = r.seconds;
  for (const auto& s : r.steps) out.steps.push_back({s.score, s.index, s.seconds});
  return true;
}

int SimRunner::RunRecord(const std::vector<Command>& commands, std::uint64_t base) {
  if (options_.jobs > 1 || options_.shard) {
    std::fprintf(stderr, "shapegate-sim: --record plays in one process: no --jobs or --shard\n");
    return 2;
  }
  if (!options_.dataDir.empty()) {
    std::fprintf(stderr, "shapegate-sim: --record plays every run in a fresh data folder of its own: no --data-dir\n");
    return 2;
  }
  if (options_.autoplay ? options_.runs <= 0 : commands.empty()) {
    std::fprintf(stderr, "shapegate-sim: --record needs --autoplay --runs N or a scenario\n");
    return 2;
  }
  Recording file;
  file.game = game::GameVersion();
  StudyReport study;
  // A scenario without the bot is one session. With the bot each run is a session with its own
  // seed: base 100 and 3 runs give the seeds 100, 101 and 102.
  const int sessions = options_.autoplay ? options_.runs : 1;
  for (int i = 0; i < sessions; ++i) {
    RecordedRun run;
    recording_ = &run;
    StudyRun result;
    const bool ok = PlayStudyRun(commands, base + static_cast<std::uint64_t>(i), result);
    if (ok) FinishRecord(run);
    recording_ = nullptr;
    if (!ok) return 1;
    // The file holds one content hash for all its runs. The first run sets it, and a later run on
    // other data is refused, because a replay could not match both.
    if (file.content.empty()) file.content = content_;
    if (content_ != file.content) {
      std::fprintf(stderr, "shapegate-sim: the game data changed between the recorded runs\n");
      return 1;
    }
    file.runs.push_back(std::move(run));
    if (options_.autoplay) study.runs.push_back(std::move(result));
  }
  EndSession();
  std::string error;
  // The file is written only after all sessions have gone through, so a failed run does not leave
  // a partial recording.
  if (!game::WriteRecording(options_.recordFile, file, error) ||
      (!options_.reportJson.empty() && !WriteReport(options_.reportJson, study, error))) {
    std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
    return 1;
  }
  if (options_.report) {
    std::error_code ec;
    std::printf("recorded %zu run(s) into %s (%ju bytes)\n", file.runs.size(), options_.recordFile.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(options_.recordFile, ec)));
  }
  return 0;
}

// Plays the recorded runs in their order and stops at the first that fails or goes another way.
// The version is compared before anything is launched, and the game data as soon as the game scene
// has loaded.
int SimRunner::RunReplay() {
  Recording file;
  std::string error;
  const std::string& path = options_.replayFile;
  if (!game::ReadRecording(path, file, error)) {
    std::fprintf(stderr, "shapegate-sim: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  if (file.game != game::GameVersion()) {
    std::fprintf(stderr, "shapegate-sim: %s was recorded by shapegate %s; this is %s, which does not play it\n",
                 path.c_str(), file.game.c_str(), game::GameVersion().c_str());
    return 1;
  }
  int index = 0;
  for (const RecordedRun& run : file.runs) {
    ++index;
    BeginSession(run.seed);
    for (const auto& [name, value] : run.sets)
      if (!app::ApplySet(name, value, error)) {
        std::fprintf(stderr, "shapegate-sim: %s: run %d: --set %s: %s\n", path.c_str(), index, name.c_str(),
                     error.c_str());
        return 1;
      }
    // The bot is off, so the recorded input alone plays, but the run's difficulty is still passed
    // on.
    ConfigureAutoplay(false, run.difficulty, 0.0, error);
    for (const auto& s : run.store) {
      Command c;
      c.name = "store";
      c.args = {s.type, s.key, s.value};
      if (!CmdStore(c, error)) {
        std::fprintf(stderr, "shapegate-sim: %s: run %d: %s\n", path.c_str(), index, error.c_str());
        return 1;
      }
    }
    // On the screen it was recorded on: where a press lands depends on it.
    options_.screenSize = engine::Vec2(run.displayWidth, run.displayHeight);
    InputPlayback playback(run.inputs);
    playback_ = &playback;
    const bool launched = Launch(error);
    // The guard of the loop below ends it after a million frames if the game scene does not load:
    // origin_ then stays -1 and neither of the inner checks can fire.
    bool refused = false;
    // The loading scene takes no input; from the menu on, frame by frame as recorded.
    for (long long guard = 0; launched && !quit_ && guard < 1000000; ++guard) {
      Frame();
      // origin_ and content_ are set in the same scene load, so the hash is tested from that frame
      // on. Stopping here names the real cause, where playing on would end in a plain difference
      // of results.
      if (origin_ >= 0 && content_ != file.content) {
        refused = true;
        break;
      }
      if (origin_ >= 0 && engine_->time().frameCount - origin_ >= run.frames) break;
    }
    playback_ = nullptr;
    if (!launched) {
      std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
      return 1;
    }
    if (refused) {
      std::fprintf(stderr,
                   "shapegate-sim: %s was recorded with other game data (content %s; this launch plays %s), "
                   "so it is not played\n",
                   path.c_str(), file.content.c_str(), content_.c_str());
      return 1;
    }
    // The results are gathered by the same method that filled the recording, so both sides count
    // frames from their own origin. The comparison is exact, with no tolerance.
    RecordedRun played;
    FinishRecord(played);
    if (played.score != run.score || played.gates != run.gates || played.gameOver != run.gameOver ||
        played.frames != run.frames) {
      std::fprintf(stderr,
                   "shapegate-sim: %s: run %d (seed %llu) went otherwise: score %d (recorded %d), gates %d (%d), "
                   "game over at frame %d (%d)\n",
                   path.c_str(), index, static_cast<unsigned long long>(run.seed), played.score, run.score,
                   played.gates, run.gates, played.gameOver, run.gameOver);
      return 1;
    }
  }
  EndSession();
  if (options_.report) std::printf("replayed %zu run(s) of %s frame-exact\n", file.runs.size(), path.c_str());
  return 0;
}

int SimRunner::RunStudy(const std::vector<Command>& commands, std::uint64_t base) {
  if (!options_.autoplay || options_.runs <= 0) {
    std::fprintf(stderr, "shapegate-sim: a study (--jobs, --shard, --report-json) needs --autoplay --runs N\n");
    return 2;
  }
  if (!options_.dataDir.empty()) {
    std::fprintf(stderr, "shapegate-sim: a study plays every run in a fresh data folder of its own: no --data-dir\n");
    return 2;
  }
  if (options_.jobs > 1) {
    if (!options_.traceFile.empty()) {
      std::fprintf(stderr, "shapegate-sim: --trace needs --jobs 1 (the processes would write over each other)\n");
      return 2;
    }
    return RunJobs(base);
  }
  // The range holds first but not last. i counts over the whole study even in a shard, so run i
  // has the seed base + i wherever it is played, and the shards' reports fit together.
  int first = 0, last = options_.runs;
  if (options_.shard) ShardRange(options_.runs, *options_.shard, first, last);
  StudyReport study;
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = first; i < last; ++i) {
    StudyRun run;
    // One failed run ends the study before a report is written, so a report does not come with
    // seeds silently left out.
    if (!PlayStudyRun(commands, base + static_cast<std::uint64_t>(i), run)) return 1;
    study.runs.push_back(std::move(run));
  }
  EndSession();
  return FinishStudy(study, base, std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
}

// Splits the study among child processes of this same program, waits for them, and merges their
// JSON reports into one. The scenario is not run here; its path is handed to the children, which
// read it again.
int SimRunner::RunJobs(std::uint64_t base) {
  const auto wallStart = std::chrono::steady_clock::now();
  const std::string dir = MakeTempDir();
  if (dir.empty()) {
    std::fprintf(stderr, "shapegate-sim: cannot make a temporary folder for the jobs\n");
    return 1;
  }
  tempDir_ = dir;  // removed with the runner
  const Shard outer = options_.shard.value_or(Shard{});
  const int jobs = options_.jobs;
  // 17 significant digits bring a double back unchanged, so a child plays with exactly the same
  // rates. std::to_string keeps six decimals and would turn 0.0000001 into 0.
  const auto number = [](double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return std::string(text);
  };
  struct Job {
    pid_t pid = -1;
    std::string report, log;
  };
  std::vector<Job> started;
  bool failed = false;
  for (int j = 0; j < jobs; ++j) {
    // Job j of this shard is shard (K-1)*J + j + 1 of N*J: the same contiguous seeds.
    const Shard part{(outer.index - 1) * jobs + j + 1, outer.count * jobs};
    Job job;
    job.report = dir + "/job-" + std::to_string(j + 1) + ".json";
    job.log = dir + "/job-" + std::to_string(j + 1) + ".log";
    // A child gets the base seed and the full number of runs, and its shard picks the part to
    // play. No --jobs is passed, so it does not split again. An option that changes how a run
    // plays must be handed on here, or the jobs would play differently from a single process.
    std::vector<std::string> args{"shapegate-sim",
                                  "--seed",
                                  std::to_string(base),
                                  "--autoplay",
                                  "--runs",
                                  std::to_string(options_.runs),
                                  "--difficulty",
                                  options_.difficulty,
                                  "--miss-rate",
                                  number(options_.missRate),
                                  "--run-limit",
                                  number(options_.runLimitSeconds),
                                  "--reaction",
                                  number(options_.reaction),
                                  "--shard",
                                  std::to_string(part.index) + "/" + std::to_string(part.count),
                                  "--report-json",
                                  job.report};
    if (!options_.contentUrl.empty()) args.insert(args.end(), {"--content-url", options_.contentUrl});
    for (const auto& [name, value] : options_.sets) args.insert(args.end(), {"--set", name + "=" + value});
    if (options_.screenSize)
      args.insert(args.end(), {"--size", std::to_string(static_cast<int>(options_.screenSize->x)) + "x" +
                                             std::to_string(static_cast<int>(options_.screenSize->y))});
    if (options_.verbose) args.push_back("--verbose");
    if (options_.offline) args.push_back("--offline");
    if (!options_.scenarioPath.empty()) args.push_back(options_.scenarioPath);
    // The pointers lead into the strings of args, so args must not change between here and the
    // spawn. The null at the end is what tells the child where its arguments stop.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child's printed output is dropped, since its results come through the JSON file. Its
    // messages go to a log that is shown only if the job fails.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, job.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // /proc/self/exe starts the very program that is running, whatever path it was called by; the
    // first entry of args is just its name.
    const int rc = posix_spawn(&job.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      std::fprintf(stderr, "shapegate-sim: cannot start job %d: %s\n", j + 1, std::strerror(rc));
      // Jobs started before this one are still waited for below, so they are not left running
      // while their folder is removed.
      failed = true;
      break;
    }
    started.push_back(std::move(job));
  }
  std::vector<StudyReport> parts;
  for (std::size_t j = 0; j < started.size(); ++j) {
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is taken up again.
    while (waitpid(started[j].pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    StudyReport part;
    std::string error;
    // A job counts only if it exited with 0 and its report can be read. The loop goes on after a
    // failure, so that every started child is collected and each failed one gets its messages
    // shown.
    if (ok && ReadReport(started[j].report, part, error)) {
      parts.push_back(std::move(part));
      continue;
    }
    failed = true;
    std::fprintf(stderr, "shapegate-sim: job %zu failed%s%s; its messages:\n", j + 1, error.empty() ? "" : ": ",
                 error.c_str());
    std::ifstream log(started[j].log);
    std::string line;
    while (std::getline(log, line))
      if (line.rfind("[info]", 0) != 0) std::fprintf(stderr, "  %s\n", line.c_str());
  }
  // Without one part the merged report would have a gap in its seeds, so nothing is merged.
  if (failed) return 1;
  StudyReport merged;
  std::string error;
  if (!MergeReports(parts, merged, error)) {
    std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
    return 1;
  }
  return FinishStudy(merged, base, std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
}

// The common end of a study played here or in jobs. The JSON file is written first and does not
// depend on --report, which only adds the printed summary.
int SimRunner::FinishStudy(const StudyReport& study, std::uint64_t base, double wallSeconds) {
  std::string error;
  if (!options_.reportJson.empty() && !WriteReport(options_.reportJson, study, error)) {
    std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
    return 1;
  }
  if (!options_.report) return 0;
  std::printf("Study report: %zu run(s), difficulty %s, seeds from %llu\n", study.runs.size(),
              options_.difficulty.c_str(), static_cast<unsigned long long>(base));
  int total = 0, best = 0;
  for (const StudyRun& r : study.runs) {
    total += r.score;
    best = std::max(best, r.score);
    std::printf("seed %llu: score %d%s; start %.2f s/block", static_cast<unsigned long long>(r.seed), r.score,
                r.limited ? " (time limit)" : "", r.startSpeed);
    for (const auto& s : r.steps) std::printf("; %d -> %.2f", s.score, s.speed);
    std::putchar('\n');
  }
  if (!study.runs.empty())
    std::printf("mean score %.1f, best %d\n", static_cast<double>(total) / static_cast<double>(study.runs.size()),
                best);
  // The pace counts the runs' own time, from the start to the game over (not the menus).
  double played = 0;
  for (const StudyRun& r : study.runs) played += r.seconds;
  // The test keeps the divisions below from dividing by zero. As an example, 1800 s of runs played
  // in 20 s of wall time are printed as 90x real time.
  if (wallSeconds > 0)
    std::printf("played %.0f s of runs in %.2f s of wall time (%.0fx real time, %.1f runs a second, %d job(s))\n",
                played, wallSeconds, played / wallSeconds, static_cast<double>(study.runs.size()) / wallSeconds,
                std::max(1, options_.jobs));
  return 0;
}

}  // namespace sim
