/*
 * Records input frame by frame, plays it back, and turns whole recordings into JSON text and back.
 * RecordInput stores only the frames where something happened or a lasting state changed, and
 * InputPlayback::Apply fills the frames between from the last entry it used. RecordingJson writes
 * inputs, touches, presses and path points as bare arrays whose meaning lies in their positions,
 * so it and the readers under ParseRecording must change together. ParseRecording stops at the
 * first value that has the wrong type or is out of range and gives one reason in the error text.
 */
#include "replay/recording.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/build_settings.hpp"
#include "util/whole_file.hpp"

namespace game {
namespace {

// Ceilings for what a file may hold. The file size is tested before the text is loaded, and the
// list lengths before their entries are walked. kMaxFrames comes to 5,184,000 and also bounds
// scores, in a run as well as in its path.
constexpr std::uintmax_t kMaxFileBytes = 256ull * 1024 * 1024;
constexpr std::size_t kMaxRuns = 100000;
constexpr std::size_t kMaxInputsPerRun = 2000000;
constexpr int kMaxFrames = 60 * 60 * 60 * 24;  // a day of play
constexpr float kMaxCoordinate = 100000.0f;

// A frame with an edge or touches on the screen; a held button and the pointer's place carry
// over from the last recorded frame.
bool Eventful(const engine::InputState& in) {
  return in.mouseDown || in.mouseUp || in.touchCount > 0 || in.button0Down || in.backDown || in.focusLost ||
         in.navigate != engine::NavDirection::None || in.pressCount > 0;
}

// Packs the yes-or-no states and the pad kind into one number; Apply masks and shifts the pad kind
// back out. The number goes into files as it is, so moving a bit would change what existing
// recordings mean.
unsigned FlagsOf(const engine::InputState& in) {
  using F = RecordedInput;
  return (in.mouseDown ? F::kMouseDown : 0u) | (in.mouseUp ? F::kMouseUp : 0u) | (in.mouseHeld ? F::kMouseHeld : 0u) |
         (in.button0Down ? F::kButton0 : 0u) | (in.backDown ? F::kBack : 0u) | (in.focusLost ? F::kFocusLost : 0u) |
         (in.mousePresent ? F::kMousePresent : 0u) | (static_cast<unsigned>(in.padKind) << F::kPadKindShift);
}

// Bounds the value as well as refusing NaN and infinity: 100000 passes, 100001 does not. Path
// times go through it too, not only coordinates.
bool Finite(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

// Reads one member and leaves `out` alone when it is absent, of another type or out of range.
// Strings may have up to 4096 bytes, a uint64_t may use its full range, and other integers must
// lie between -1 and kMaxFrames. Since -1 passes, a caller that needs a count has to test for
// negatives itself.
template <class T>
bool Get(const nlohmann::json& j, const char* key, T& out) {
  const auto it = j.find(key);
  if (it == j.end()) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string() || it->get_ref<const std::string&>().size() > 4096) return false;
  } else if constexpr (std::is_same_v<T, std::uint64_t>) {
    if (!it->is_number_unsigned()) return false;
  } else {
    if (!it->is_number_integer()) return false;
    // Read wide first, so that the range is tested before the value is narrowed to T.
    const long long v = it->get<long long>();
    if (v < -1 || v > kMaxFrames) return false;
  }
  out = it->get<T>();
  return true;
}

// A millimetre and a millisecond are plenty for a ghost, and keep the file small.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Each point becomes [t, x, y, z, shape], the order ReadPath expects. Rounding is done in double
// so the text stays short: 1.23456 is written as 1.235.
nlohmann::ordered_json PathJson(const FigurePath& path) {
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (const auto& p : path.points)
    points.push_back({Rounded(p.t), Rounded(p.x), Rounded(p.y), Rounded(p.z), static_cast<int>(p.shape)});
  nlohmann::ordered_json j;
  j["day"] = path.day;
  j["score"] = path.score;
  j["content"] = path.content;
  j["points"] = std::move(points);
  return j;
}

// Checks the header fields and the number of points before it reserves memory for them. On failure
// `out` may already hold some of the points, so the caller must drop it.
bool ReadPath(const nlohmann::json& j, FigurePath& out) {
  if (!j.is_object()) return false;
  const auto day = j.find("day"), score = j.find("score"), content = j.find("content"), points = j.find("points");
  if (day == j.end() || score == j.end() || content == j.end() || points == j.end()) return false;
  if (!day->is_number_integer() || day->get<long long>() < 0 || day->get<long long>() > 10000000 ||
      !score->is_number_integer() || score->get<long long>() < 0 || score->get<long long>() > kMaxFrames ||
      !content->is_string() || content->get_ref<const std::string&>().size() > 64 || !points->is_array() ||
      points->size() > FigurePath::kMostPoints)
    return false;
  out.day = day->get<int>();
  out.score = score->get<int>();
  out.content = content->get<std::string>();
  out.points.reserve(points->size());
  float last = 0.0f;
  for (const auto& p : *points) {
    // The last number is cast to SHAPE, whose values are 0 to 2; a new shape needs this bound
    // raised.
    if (!p.is_array() || p.size() != 5 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number() ||
        !p[3].is_number() || !p[4].is_number_integer() || p[4].get<long long>() < 0 || p[4].get<long long>() > 2)
      return false;
    FigurePath::Point q{p[0].get<float>(), p[1].get<float>(), p[2].get<float>(), p[3].get<float>(),
                        static_cast<SHAPE>(p[4].get<int>())};
    // Times may repeat, as two close points can round to the same millisecond, but may not go
    // back. As `last` starts at 0, a negative first time is refused as well.
    if (!Finite(q.t) || !Finite(q.x) || !Finite(q.y) || !Finite(q.z) || q.t < last) return false;
    last = q.t;
    out.points.push_back(q);
  }
  return true;
}

}  // namespace

std::string GameVersion() {
  const auto& s = BuildSettings::Get();
  return s.VERSION_STRING + " (build " + std::to_string(s.BUILD_NUMBER) + ")";
}

// 64-bit FNV-1a over the bytes, written as 16 hex digits with leading zeros, so equal texts give
// equal strings. It serves to tell game data apart and is no cryptographic hash. Changing it would
// make the content of existing recordings match nothing.
std::string ContentHash(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // Unsigned, because a signed char would turn bytes above 127 into negative numbers and give
  // another hash on some platforms.
  for (const unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// Frames must come in rising order, one call for each, as ParseRecording refuses entries that do
// not rise. A button pressed in frame 10 and released in frame 50 with the pointer still gives two
// entries, 10 and 50; the frames between add nothing.
void RecordInput(const engine::InputState& in, int frame, std::vector<RecordedInput>& out) {
  const unsigned flags = FlagsOf(in);
  // Only these bits are compared with the last entry. With the edge bits included, the quiet frame
  // after each click would count as a change and be stored too.
  constexpr unsigned kCarried = RecordedInput::kMouseHeld | RecordedInput::kMousePresent | RecordedInput::kPadKindMask;
  // With no entry yet, the comparison is with a state at rest: nothing held, no mouse, pad kind
  // zero and the pointer at the origin.
  const bool changed = out.empty() ? (flags & kCarried) != 0 || in.mousePosition != engine::Vec2(0.0f)
                                   : (out.back().flags & kCarried) != (flags & kCarried) ||
                                         out.back().x != in.mousePosition.x || out.back().y != in.mousePosition.y;
  if (!Eventful(in) && !changed) return;
  RecordedInput r;
  r.frame = frame;
  r.flags = flags;
  r.x = in.mousePosition.x;
  r.y = in.mousePosition.y;
  r.navigate = static_cast<int>(in.navigate);
  for (std::size_t i = 0; i < in.touchCount; ++i) r.touches.push_back(in.touches[i]);
  for (std::size_t i = 0; i < in.pressCount; ++i) r.presses.push_back(in.presses[i]);
  r.mousePresses = in.mousePresses;
  r.button0Presses = in.button0Presses;
  out.push_back(std::move(r));
}

// Call it for every frame in rising order, because next_ only moves forward and an entry whose
// frame was passed over is dropped along with its held state. What the devices reported for these
// fields is overwritten.
void InputPlayback::Apply(engine::InputState& in, int frame) {
  // Edges, touches and presses are cleared on each call so that they last one frame only, even
  // when no entry exists for it.
  in.mouseDown = in.mouseUp = false;
  in.button0Down = in.backDown = in.focusLost = false;
  in.navigate = engine::NavDirection::None;
  in.touchCount = 0;
  in.pressCount = 0;
  in.mousePresses = in.button0Presses = 0;
  while (next_ < inputs_.size() && inputs_[next_].frame < frame) ++next_;
  if (next_ < inputs_.size() && inputs_[next_].frame == frame) {
    const RecordedInput& r = inputs_[next_++];
    in.mouseDown = r.flags & RecordedInput::kMouseDown;
    in.mouseUp = r.flags & RecordedInput::kMouseUp;
    in.button0Down = r.flags & RecordedInput::kButton0;
    in.backDown = r.flags & RecordedInput::kBack;
    in.focusLost = r.flags & RecordedInput::kFocusLost;
    in.navigate = static_cast<engine::NavDirection>(r.navigate);
    for (const auto& t : r.touches) in.AddTouch(t);
    for (const auto& p : r.presses) in.AddPress(p);
    // Set after the presses are added, so the recorded counts stand whatever AddPress does to
    // them.
    in.mousePresses = r.mousePresses;
    in.button0Presses = r.button0Presses;
    held_ = r.flags & RecordedInput::kMouseHeld;
    present_ = r.flags & RecordedInput::kMousePresent;
    pad_ = static_cast<engine::PadKind>((r.flags & RecordedInput::kPadKindMask) >> RecordedInput::kPadKindShift);
    at_ = {r.x, r.y};
  }
  // Written on each call, entry or not: this is how a button held since frame 10 is still held in
  // frame 30 without an entry there.
  in.mouseHeld = held_;
  in.mousePresent = present_;
  in.padKind = pad_;
  in.mousePosition = at_;
}

// The ordered JSON type keeps the members in the order they are set, so the same recording gives
// the same text. Strings must be valid UTF-8, or dump throws.
std::string RecordingJson(const Recording& recording) {
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const auto& r : recording.runs) {
    // Starting from array() makes an empty list come out as [] and not as null, which
    // ParseRecording would refuse.
    nlohmann::ordered_json sets = nlohmann::ordered_json::array(), store = nlohmann::ordered_json::array(),
                           inputs = nlohmann::ordered_json::array();
    for (const auto& [name, value] : r.sets) sets.push_back({name, value});
    for (const auto& s : r.store) store.push_back({s.type, s.key, s.value});
    for (const auto& in : r.inputs) {
      nlohmann::ordered_json e = {in.frame, in.flags, in.x, in.y, in.navigate};
      // Counts of 0 or 1 are not written; on reading, the entry then keeps the defaults of
      // RecordedInput.
      const bool counts = in.mousePresses > 1 || in.button0Presses > 1;
      // The optional parts are found by position, so an earlier one is written even when empty if
      // a later one follows. A double click without touches gives frame, flags, x, y, navigate,
      // [], the presses, then [2, 0].
      if (!in.touches.empty() || !in.presses.empty() || counts) {
        nlohmann::ordered_json touches = nlohmann::ordered_json::array();
        for (const auto& t : in.touches) {
          nlohmann::ordered_json tj = {t.fingerId, static_cast<int>(t.phase), t.position.x, t.position.y};
          // A fifth value appears only when taps is not 1, and ReadTouches accepts both lengths.
          if (t.taps != 1) tj.push_back(t.taps);
          touches.push_back(std::move(tj));
        }
        e.push_back(std::move(touches));
      }
      if (!in.presses.empty() || counts) {
        nlohmann::ordered_json presses = nlohmann::ordered_json::array();
        // Down and repeat go out as 1 or 0, since ReadPresses takes integers there and would
        // refuse JSON booleans.
        for (const auto& p : in.presses)
          presses.push_back({static_cast<int>(p.device), p.code, p.down ? 1 : 0, p.repeat ? 1 : 0, p.position.x,
                             p.position.y, static_cast<int>(p.summary)});
        e.push_back(std::move(presses));
      }
      if (counts) e.push_back({in.mousePresses, in.button0Presses});
      inputs.push_back(std::move(e));
    }
    nlohmann::ordered_json j;
    j["seed"] = r.seed;
    j["difficulty"] = r.difficulty;
    j["sets"] = std::move(sets);
    j["store"] = std::move(store);
    j["display"] = {r.displayWidth, r.displayHeight};
    j["frames"] = r.frames;
    j["score"] = r.score;
    j["gates"] = r.gates;
    j["gameOver"] = r.gameOver;
    j["inputs"] = std::move(inputs);
    if (r.path) j["path"] = PathJson(*r.path);
    runs.push_back(std::move(j));
  }
  nlohmann::ordered_json file;
  // The format number. ParseRecording accepts no other, so a layout that old readers would misread
  // needs a new one.
  file["replay"] = 1;
  file["game"] = recording.game;
  file["content"] = recording.content;
  file["runs"] = std::move(runs);
  return file.dump() + "\n";
}

bool WriteRecording(const std::string& path, const Recording& recording, std::string& error) {
  return WriteWholeFile(path, RecordingJson(recording), error);
}

bool ReadRecording(const std::string& path, Recording& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "cannot read it";
    return false;
  }
  // Tested before anything is loaded. If the size cannot be found, file_size returns the largest
  // value of its type, so that case is refused here too.
  if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
    error = "larger than a replay can be";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return ParseRecording(text.str(), out, error);
}

namespace {

// Both ends are included, and the test is made on the wide value, so the caller may then read it
// as an int.
bool SmallInt(const nlohmann::json& v, int lowest, int highest) {
  return v.is_number_integer() && v.get<long long>() >= lowest && v.get<long long>() <= highest;
}

// Accepts no more touches than InputState has room for. The phase bound of 0 to 4 guards the cast
// to the enum below. On failure, touches already read stay in `ri`, and the caller gives up the
// whole recording.
bool ReadTouches(const nlohmann::json& list, RecordedInput& ri) {
  if (!list.is_array() || list.size() > engine::InputState::kMaxTouches) return false;
  for (const auto& t : list) {
    if (!t.is_array() || t.size() < 4 || t.size() > 5 || !t[0].is_number_integer() || !SmallInt(t[1], 0, 4) ||
        !t[2].is_number() || !t[3].is_number() || (t.size() == 5 && !SmallInt(t[4], 1, 64)))
      return false;
    engine::Touch touch;
    touch.fingerId = t[0].get<long long>();
    touch.phase = static_cast<engine::TouchPhase>(t[1].get<int>());
    touch.position = {t[2].get<float>(), t[3].get<float>()};
    if (t.size() == 5) touch.taps = t[4].get<int>();
    if (!Finite(touch.position.x) || !Finite(touch.position.y)) return false;
    ri.touches.push_back(touch);
  }
  return true;
}

bool ReadPresses(const nlohmann::json& list, RecordedInput& ri) {
  if (!list.is_array() || list.size() > engine::InputState::kMaxPresses) return false;
  for (const auto& p : list) {
    // The bounds on device and summary match the enum casts that follow, so a new value in either
    // enum has to be allowed here.
    if (!p.is_array() || p.size() != 7 || !SmallInt(p[0], 0, 2) || !p[1].is_number_integer() || !SmallInt(p[2], 0, 1) ||
        !SmallInt(p[3], 0, 1) || !p[4].is_number() || !p[5].is_number() || !SmallInt(p[6], 0, 5))
      return false;
    engine::RawPress press;
    press.device = static_cast<engine::InputDevice>(p[0].get<int>());
    // Keeps the low 31 bits, so the code fits an int and is not negative: -1 would be read as
    // 2147483647.
    press.code = static_cast<int>(p[1].get<long long>() & 0x7fffffff);
    press.down = p[2].get<int>() == 1;
    press.repeat = p[3].get<int>() == 1;
    press.position = {p[4].get<float>(), p[5].get<float>()};
    press.summary = static_cast<engine::Summary>(p[6].get<int>());
    if (!Finite(press.position.x) || !Finite(press.position.y)) return false;
    ri.presses.push_back(press);
  }
  return true;
}

}  // namespace

// Use `out` only when this returns true: a failure further down leaves it with the runs read up to
// that point.
bool ParseRecording(const std::string& text, Recording& out, std::string& error) {
  // With exceptions switched off, malformed text gives a discarded value, which the next test
  // catches.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  const auto bad = [&](const std::string& why) {
    error = "not a replay this game wrote (" + why + ")";
    return false;
  };
  if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
  if (j.value("replay", 0) != 1) return bad("no replay format 1");
  out = Recording{};
  if (!Get(j, "game", out.game) || !Get(j, "content", out.content)) return bad("no game version or content");
  const auto runs = j.find("runs");
  if (runs == j.end() || !runs->is_array() || runs->empty() || runs->size() > kMaxRuns) return bad("no runs");
  for (const auto& rj : *runs) {
    RecordedRun r;
    // Get lets -1 through, which is why frames, score and gates are tested against zero again.
    if (!rj.is_object() || !Get(rj, "seed", r.seed) || !Get(rj, "difficulty", r.difficulty) ||
        !Get(rj, "frames", r.frames) || !Get(rj, "score", r.score) || !Get(rj, "gates", r.gates) ||
        !Get(rj, "gameOver", r.gameOver) || r.frames < 0 || r.score < 0 || r.gates < 0)
      return bad("a run's seed, difficulty or counts");
    for (const char* list : {"sets", "store"}) {
      const auto it = rj.find(list);
      if (it == rj.end() || !it->is_array() || it->size() > 256) return bad(std::string("a run's ") + list);
      for (const auto& e : *it) {
        // The second letter tells the lists apart: "sets" holds pairs of name and value, "store"
        // holds triples of type, key and value.
        const std::size_t n = list[1] == 'e' ? 2 : 3;
        if (!e.is_array() || e.size() != n) return bad(std::string("a run's ") + list);
        for (const auto& w : e)
          if (!w.is_string() || w.get_ref<const std::string&>().size() > 4096)
            return bad(std::string("a run's ") + list);
        if (n == 2)
          r.sets.emplace_back(e[0].get<std::string>(), e[1].get<std::string>());
        else
          r.store.push_back({e[0].get<std::string>(), e[1].get<std::string>(), e[2].get<std::string>()});
      }
    }
    // Files from before screens were recorded played on the runner's 1080x1920.
    if (const auto display = rj.find("display"); display != rj.end()) {
      if (!display->is_array() || display->size() != 2 || !(*display)[0].is_number() || !(*display)[1].is_number())
        return bad("a run's screen");
      r.displayWidth = (*display)[0].get<float>();
      r.displayHeight = (*display)[1].get<float>();
      // Written as a negated range so that NaN, which fails every comparison, would be refused
      // too.
      if (!(r.displayWidth >= 16.0f && r.displayWidth <= 16384.0f && r.displayHeight >= 16.0f &&
            r.displayHeight <= 16384.0f))
        return bad("a run's screen");
    }
    const auto inputs = rj.find("inputs");
    if (inputs == rj.end() || !inputs->is_array() || inputs->size() > kMaxInputsPerRun) return bad("a run's inputs");
    // Lets the first entry be at frame 0. After it, frames must strictly rise, because Apply uses
    // at most one entry per frame.
    int last = -1;
    for (const auto& e : *inputs) {
      if (!e.is_array() || e.size() < 5 || e.size() > 8 || !e[0].is_number_integer() || !e[1].is_number_unsigned() ||
          !e[2].is_number() || !e[3].is_number() || !e[4].is_number_integer())
        return bad("an input");
      RecordedInput ri;
      ri.frame = e[0].get<int>();
      ri.flags = e[1].get<unsigned>();
      ri.x = e[2].get<float>();
      ri.y = e[3].get<float>();
      ri.navigate = e[4].get<int>();
      // The pad kind is taken out and tested separately because Apply casts it straight to an
      // enum.
      const unsigned pad = (ri.flags & RecordedInput::kPadKindMask) >> RecordedInput::kPadKindShift;
      if (ri.frame <= last || ri.frame > r.frames || ri.flags > 1023u || pad > 4u || ri.navigate < 0 ||
          ri.navigate > 4 || !Finite(ri.x) || !Finite(ri.y))
        return bad("an input out of order or range");
      last = ri.frame;
      // The length says which optional parts are there: 6 adds touches, 7 presses and 8 the press
      // counts, so none can appear without those before it.
      if (e.size() >= 6 && !ReadTouches(e[5], ri)) return bad("an input's touches");
      if (e.size() >= 7 && !ReadPresses(e[6], ri)) return bad("an input's presses");
      if (e.size() == 8) {
        if (!e[7].is_array() || e[7].size() != 2 || !SmallInt(e[7][0], 0, 64) || !SmallInt(e[7][1], 0, 64))
          return bad("an input's press counts");
        ri.mousePresses = e[7][0].get<int>();
        ri.button0Presses = e[7][1].get<int>();
      }
      r.inputs.push_back(std::move(ri));
    }
    // A run may lack a path, but one that is present must be valid, or the whole recording is
    // refused.
    if (const auto path = rj.find("path"); path != rj.end()) {
      auto read = std::make_shared<FigurePath>();
      if (!ReadPath(*path, *read)) return bad("a run's figure path");
      r.path = std::move(read);
    }
    out.runs.push_back(std::move(r));
  }
  return true;
}

}  // namespace game
