/*
 * Checks an admin or game-data file and tells its editor what the game would make of it. Check
 * parses the text, settles which kind of file it is and passes it to CheckAdmin or CheckGameData,
 * which gather findings in a shared Checker. Values are read with the same server_json, AdminFile
 * and GameData code the game uses, so that the messages name the real outcome. For game data the
 * speed rules are also played through, giving the progressions that Report prints after the
 * findings.
 */
#include "startup/content_check.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/build_settings.hpp"
#include "core/difficulty.hpp"
#include "core/global_vars.hpp"
#include "engine/core/charconv.hpp"
#include "engine/net/link_policy.hpp"
#include "gameplay/speed_model.hpp"
#include "startup/admin_file.hpp"
#include "startup/download_limits.hpp"
#include "startup/game_data.hpp"
#include "startup/server_json.hpp"

namespace game::content {
namespace {

using nlohmann::json;
using Severity = Finding::Severity;

// The game reads at most this many entries of a game-data list (GameData::Apply).
constexpr std::size_t kMaxListEntries = 1000;

// Shows a value as JSON, cut to 57 characters and three dots when longer than 60. The replace
// handler keeps dump from throwing on text that is not valid UTF-8.
std::string Quoted(const json& v) {
  std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

std::string Number(double v) {
  char buf[32];
  auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A separate version for float, because widening to double first would bring out digits nobody
// wrote: 0.1f becomes 0.10000000149.
std::string Number(float v) {
  char buf[32];
  auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

const char* TypeName(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "true/false";
  if (v.is_number()) return "number";
  if (v.is_string()) return "text";
  if (v.is_array()) return "array";
  return "object";
}

// Collects findings in the order the checks run. Its methods report and carry on, so one pass can
// list several mistakes, and those that return a value return what the game would read.
class Checker {
 public:
  std::vector<Finding> findings;

  void Add(Severity s, std::string path, std::string message) {
    findings.push_back({s, std::move(path), std::move(message)});
  }
  void Problem(std::string path, std::string message) { Add(Severity::Problem, std::move(path), std::move(message)); }
  void Note(std::string path, std::string message) { Add(Severity::Note, std::move(path), std::move(message)); }

  // A whole number written as a string. `unread`: no rule of the game uses it.
  void Int(const json& object, const std::string& key, const std::string& path, bool unread = false) {
    // The key has to be tested first: operator[] on a const JSON object needs the key to exist.
    if (!object.is_object() || !object.contains(key)) {
      Add(unread ? Severity::Note : Severity::Problem, path, "missing; reads as 0");
      return;
    }
    IntValue(object[key], path);
  }

  // Accepts a number in a string or a bare one. "12" passes silently, a bare 12 gets a note,
  // "12.5" is a problem for its fraction, and "3000000000" is a problem because it does not fit an
  // int.
  void IntValue(const json& v, const std::string& path) {
    double d = 0;
    if (!server_json::NumberOf(v, d)) {
      Problem(path, v.is_string() ? Quoted(v) + " is not a number; reads as 0"
                                  : std::string("is not a number (") + TypeName(v) + "); reads as 0");
      return;
    }
    const double whole = std::trunc(d);
    // Compared as doubles, which hold both int limits exactly, before anything is converted to
    // int.
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min()) {
      Problem(path, Quoted(v) + " is out of range for a whole number; reads as 0");
      return;
    }
    // Taken from the game's own reader, so the message quotes its result and not one worked out
    // here.
    const int reads = server_json::IntValue(v);
    // A fraction comes before the type: a bare 12.5 gives one problem and no extra note.
    if (whole != d)
      Problem(path, Quoted(v) + " is not a whole number; reads as " + std::to_string(reads));
    else if (v.is_number())
      Note(path, "written as a JSON number, not a string; reads as " + std::to_string(reads));
  }

  // A number with a fraction written as a string; returns what the game reads.
  float FloatValue(const json& v, const std::string& path) {
    double d = 0;
    if (!server_json::NumberOf(v, d)) {
      Problem(path, v.is_string() ? Quoted(v) + " is not a number; reads as 0"
                                  : std::string("is not a number (") + TypeName(v) + "); reads as 0");
      return 0.0f;
    }
    const float reads = server_json::FloatValue(v);
    // Two ways to leave the range of float: 1e39 is too large and becomes infinite, and 1e-50 is
    // so small that it reads as 0 although it is not 0.
    if (!std::isfinite(static_cast<float>(d)) || (reads == 0.0f && d != 0.0))
      Problem(path, Quoted(v) + " is out of range; reads as 0");
    else if (v.is_number())
      Note(path, "written as a JSON number, not a string; reads as " + Number(reads));
    return reads;
  }

  // A text; returns what the game reads.
  std::string Text(const json& object, const std::string& key, const std::string& path, const std::string& ifMissing,
                   bool unread = false) {
    if (!object.is_object() || !object.contains(key)) {
      Add(unread ? Severity::Note : Severity::Problem, path, "missing; " + ifMissing);
      return {};
    }
    const json& v = object[key];
    // Read even when the type is wrong, so that the finding can show what the game gets from it.
    const std::string reads = server_json::Text(object, key);
    if (!v.is_string())
      Add(unread ? Severity::Note : Severity::Problem, path,
          std::string("is not a text (") + TypeName(v) + "); reads as \"" + reads + "\"");
    return reads;
  }

  void OnOff(const json& object, const std::string& key, const std::string& path, const std::string& missing,
             const std::string& whatOnDoes) {
    // Missing is dealt with here and ends the check. Going on would read an empty text and add a
    // second finding that it is neither "on" nor "off".
    if (!object.is_object() || !object.contains(key)) {
      Problem(path, "missing; " + missing);
      return;
    }
    // The comparison is exact, so "On" or "ON" is reported and counts as off.
    const std::string v = Text(object, key, path, missing);
    if (v == "on")
      Note(path, "\"on\": " + whatOnDoes);
    else if (v != "off")
      Problem(path, "\"" + v + "\" is neither \"on\" nor \"off\"; only \"on\" counts, so it reads as off");
  }
};

// ---- admin file --------------------------------------------------------------------------

void CheckLink(Checker& c, const json& entry, const std::string& key, const std::string& path,
               const std::string& consequence) {
  // Text returns an empty string for a missing key as well as for an empty value. The test for the
  // key further down tells them apart, so a missing link is reported once.
  const std::string link = c.Text(entry, key, path, consequence);
  if (!link.empty() && !engine::IsSafeWebLink(link))
    c.Problem(path, Quoted(json(link)) + " is not an http(s) link with a host; " + consequence);
  else if (link.empty() && entry.is_object() && entry.contains(key))
    c.Problem(path, "is empty; " + consequence);
}

void CheckBanner(Checker& c, const json& entry, const std::string& path) {
  if (!entry.is_object()) {
    c.Problem(path, std::string("is not an object (") + TypeName(entry) +
                        "); the banner opens nothing and its picture download fails");
    return;
  }
  // Both link keys are checked whatever the build, since the same file serves phones, tablets and
  // televisions.
  CheckLink(c, entry, "bannerurl", path + ".bannerurl", "the banner opens nothing on phones and tablets");
  CheckLink(c, entry, "bannerTVurl", path + ".bannerTVurl", "the banner opens nothing on television builds");
  CheckLink(c, entry, "imageurl", path + ".imageurl",
            "its picture download fails and the banner keeps the game's own picture");
}

void CheckAdmin(Checker& c, const json& doc, const CheckOptions& o, CheckResult& r) {
  std::string why;
  // Has to come first. Once it passes, "Features" has an object as its first entry and that has a
  // non-empty "Ads", so the direct indexing below is valid.
  r.usable = AdminFile::Usable(doc, &why);
  if (!r.usable) {
    // The finding names "Features" when an object lacks that key; otherwise the path is empty and
    // stands for the whole file.
    c.Problem(doc.is_object() && !doc.contains("Features") ? "Features" : "",
              "the file " + why + "; the game uses its embedded copy instead and hides what depends on server content");
    return;
  }
  c.Int(doc, "AdminFileVersion", "AdminFileVersion", true);
  const json& f = doc["Features"][0];
  const std::string fp = "Features[0]";
  if (doc["Features"].size() > 1) c.Note("Features", "only the first entry is read");
  c.OnOff(f, "ServerMaintenance", fp + ".ServerMaintenance", "reads as empty text (no maintenance stop)",
          "the game stops at the maintenance message on every launch");

  const json& forcedList = server_json::Array(f, "ForcedUpdate");
  if (forcedList.empty() || !forcedList[0].is_object()) {
    c.Problem(fp + ".ForcedUpdate", "has no entry; the lowest accepted build reads as 0 (no forced update)");
  } else {
    const json& fu = forcedList[0];
    const std::string fup = fp + ".ForcedUpdate[0]";
    c.Text(fu, "Flag", fup + ".Flag", "reads as empty text (no rule reads it)", true);
    c.Int(fu, "Data", fup + ".Data");
    const int lowest = server_json::Int(fu, "Data");
    // A build number given in the options wins; 0 or less means this program's own.
    const int build = o.buildNumber > 0 ? o.buildNumber : BuildSettings::Get().BUILD_NUMBER;
    // A note and not a problem, as stopping older builds is what the value is for. With a lowest
    // build of 12, build 10 is reported and build 12 is not.
    if (lowest > build)
      c.Note(fup + ".Data", "builds below " + std::to_string(lowest) + " stop on the update screen; this build (" +
                                std::to_string(build) + ") does");
  }

  const json& ads = f["Ads"][0];
  const std::string ap = fp + ".Ads[0]";
  // Usable makes sure that "Ads" has a first entry but not that the entry is an object.
  if (!ads.is_object()) {
    c.Problem(ap, "is not an object; no banners are read");
    return;
  }
  c.Int(ads, "BannersToShow", ap + ".BannersToShow");
  const int slots = o.bannerSlots > 0 ? o.bannerSlots : kServerImageCount;
  std::vector<std::string> warnings;
  // Only the two banner counts are used from this result, so the choice between phone and
  // television links makes no difference here.
  const AdminContent content = AdminFile::Read(doc, false, slots, &warnings);
  const int written = content.BannersToShowWritten;
  if (written < 0)
    c.Problem(ap + ".BannersToShow", std::to_string(written) + " is negative; the game shows no banners");
  else if (written > slots)
    c.Problem(ap + ".BannersToShow", std::to_string(written) + " is more than the " + std::to_string(slots) +
                                         " banners the game can show; it shows " + std::to_string(slots));
  const json& banners = server_json::Array(ads, "Banners");
  if (ads.contains("Banners") && !ads["Banners"].is_array())
    c.Problem(ap + ".Banners", "is not an array; every banner reads as empty");
  // Covers just the banners that would be shown. With BannersToShow at 3 and two entries, [0] and
  // [1] are checked and [2] is reported as missing.
  for (int i = 0; i < content.BannersToShow; ++i) {
    const std::string bp = ap + ".Banners[" + std::to_string(i) + "]";
    if (static_cast<std::size_t>(i) < banners.size())
      CheckBanner(c, banners[static_cast<std::size_t>(i)], bp);
    else
      c.Problem(bp, "missing (BannersToShow is " + std::to_string(written) +
                        "); the banner has no link and its picture download fails");
  }
  // Entries past the count do no harm, so they get one note together and their links are not
  // checked.
  if (banners.size() > static_cast<std::size_t>(content.BannersToShow))
    c.Note(ap + ".Banners", "entries from " + std::to_string(content.BannersToShow) +
                                " on are not shown (BannersToShow is " + std::to_string(written) + ")");

  // This list is optional: leaving it out gives no finding.
  if (ads.contains("ResultsBanners")) {
    if (!ads["ResultsBanners"].is_array()) {
      c.Problem(ap + ".ResultsBanners",
                std::string("is not an array (") + TypeName(ads["ResultsBanners"]) + "); there are no results banners");
    } else {
      const json& results = ads["ResultsBanners"];
      // Stops at the same limit as AdminFile::Read, so entries the game ignores are not checked
      // one by one.
      for (std::size_t j = 0; j < results.size() && j < static_cast<std::size_t>(AdminFile::kMaxResultsBanners); ++j)
        CheckBanner(c, results[j], ap + ".ResultsBanners[" + std::to_string(j) + "]");
      if (results.size() > static_cast<std::size_t>(AdminFile::kMaxResultsBanners))
        c.Problem(ap + ".ResultsBanners", "has " + std::to_string(results.size()) + " entries; only the first " +
                                              std::to_string(AdminFile::kMaxResultsBanners) + " are used");
    }
  }
}

// ---- game-data file ----------------------------------------------------------------------

struct Table {
  const char* key;
  // Selects how CheckList reads the entries: as floats that must be above 0, or as whole numbers
  // that should rise.
  bool speeds;  // seconds per block; otherwise score milestones
};
// Used twice: to check each list, and to recognise its key among those the game reads. A table
// added here gets both.
constexpr Table kTables[] = {
    {"Speeds", true},
    {"Speeds20", true},
    {"ExtremeSpeeds", true},
    {"EasySpeeds", true},
    {"SpeedMilestones", false},
    {"Speed20Milestones", false},
    {"ExtremeSpeedMilestones", false},
    {"EasySpeedMilestones", false},
};

// Checks the list as a whole, then each entry up to the limit. The document must be an object,
// which CheckGameData has made sure of.
void CheckList(Checker& c, const json& doc, const Table& t) {
  const std::string key = t.key;
  if (!doc.contains(key)) {
    c.Problem(key, "missing; the table is empty");
    return;
  }
  const json& list = doc[key];
  if (!list.is_array()) {
    c.Problem(key, std::string("is not an array (") + TypeName(list) + "); the table is empty");
    return;
  }
  if (list.size() > kMaxListEntries)
    c.Problem(key, "has " + std::to_string(list.size()) + " entries; only the first " +
                       std::to_string(kMaxListEntries) + " are read");
  bool havePrevious = false;
  double previous = 0;
  for (std::size_t i = 0; i < list.size() && i < kMaxListEntries; ++i) {
    const std::string path = key + "[" + std::to_string(i) + "]";
    double d = 0;
    // Entries that are not numbers also read as 0 but have already been reported. This flag keeps
    // them from getting a second problem about a step time of 0 seconds, which a written "0" does
    // get.
    const bool numeric = server_json::NumberOf(list[i], d);
    if (t.speeds) {
      const float reads = c.FloatValue(list[i], path);
      if (numeric && reads <= 0.0f) c.Problem(path, "a step time of " + Number(reads) + " seconds cannot be played");
    } else {
      // Milestones are compared from entry 2 on, each with the one just before it. In 50, 10, 20
      // nothing is noted, since the 50 is left out; in 0, 20, 10, 15 only the 10 is, because the
      // 15 is then compared with the 10.
      c.IntValue(list[i], path);
      const double reads = server_json::IntValue(list[i]);
      // Entry 0 of a milestone table is never looked at.
      if (i >= 2 && havePrevious && reads <= previous)
        c.Note(path, "is not above the milestone before it (" + Number(previous) +
                         "); that step comes at once after the one before");
      if (i >= 1) {
        previous = reads;
        havePrevious = true;
      }
    }
  }
}

// Goes from single values to the tables, then to how the tables fit together, then to unknown
// keys. An object is always usable: faults inside it become problems but do not make the game drop
// the file.
void CheckGameData(Checker& c, const json& doc, CheckResult& r) {
  r.usable = doc.is_object();
  if (!r.usable) {
    c.Problem("",
              std::string("the file is not a JSON object (") + TypeName(doc) + "); the game uses its embedded copy");
    return;
  }
  c.OnOff(doc, "googleAnalyticsDebug", "googleAnalyticsDebug", "reads as empty text (analytics are sent)",
          "analytics hits are not sent while it is on");
  c.Int(doc, "StartingScoreThreshold", "StartingScoreThreshold");
  c.Int(doc, "NewSpeedsThreshold", "NewSpeedsThreshold");
  for (const Table& t : kTables) CheckList(c, doc, t);

  // What the speed rules need of the tables.
  GlobalVars g;
  // Loads the document into a fresh state the way the game does, so the checks below see the
  // tables after its own reading and not the raw JSON.
  GameData::Apply(doc.dump(), g);
  struct Pair {
    const char* speeds;
    const std::vector<float>* s;
    const char* milestones;
    const std::vector<int>* m;
  };
  // Each speed table with the milestones that lead through it. The pointers refer to g, which
  // lives until the end of this method.
  const Pair pairs[] = {{"EasySpeeds", &g.EasySpeeds, "EasySpeedMilestones", &g.EasySpeedMilestones},
                        {"Speeds", &g.Speeds, "SpeedMilestones", &g.SpeedMilestones},
                        {"Speeds20", &g.Speeds20, "Speed20Milestones", &g.Speed20Milestones},
                        {"ExtremeSpeeds", &g.ExtremeSpeeds, "ExtremeSpeedMilestones", &g.ExtremeSpeedMilestones}};
  for (const Pair& p : pairs) {
    const std::string speeds = p.speeds;
    if (p.s->empty()) {
      // Only this table may be empty, as Normal runs then still have a start speed from Speeds.
      if (speeds == "Speeds20")
        c.Note(speeds,
               "is empty; Normal runs with a best at or above NewSpeedsThreshold start at the last Speeds entry and "
               "never speed up");
      else
        c.Problem(speeds, "is empty; runs that use it have no start speed");
    } else if (p.m->size() < p.s->size()) {
      // With 5 speeds and 3 milestones the steps from entry 3 on never come. The lower bound of 1
      // is there because entry 0 of a speed table is not reached by a milestone: with no
      // milestones at all the message starts at entry 1.
      c.Problem(p.milestones, "has " + std::to_string(p.m->size()) + " entries but " + speeds + " has " +
                                  std::to_string(p.s->size()) + "; the rules need as many, so the steps from " +
                                  speeds + "[" + std::to_string(std::max<std::size_t>(p.m->size(), 1)) +
                                  "] on never come");
    }
  }
  if (g.Speeds.size() == 1)
    c.Problem("Speeds", "has 1 entry; a Normal run with a best of 10 or more starts at Speeds[1]");

  // Keys outside the tables that get no "not read" note. CheckIndex and TutorialSpeedMilestones
  // are accepted without any check of their values.
  static const char* const kKnown[] = {"googleAnalyticsDebug", "StartingScoreThreshold", "NewSpeedsThreshold",
                                       "CheckIndex", "TutorialSpeedMilestones"};
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    const bool known = std::any_of(std::begin(kKnown), std::end(kKnown), [&](const char* n) { return k == n; }) ||
                       std::any_of(std::begin(kTables), std::end(kTables), [&](const Table& t) { return k == t.key; });
    if (!known) c.Note(k, "not read by the game");
  }
  r.progressions = SpeedProgressions(doc.dump());
}

// ---- speed rules -------------------------------------------------------------------------

// Plays the game's own speed rules point by point, skipping the points at which they only count.
SpeedProgression Simulate(const GlobalVars& g, Difficulties d, int best, std::string name) {
  // Runs one difficulty with one best score and records its start speed and each change of speed.
  // The rules themselves stay in speed_model; this loop only picks the points to play and notes
  // the outcome.
  SpeedProgression p;
  p.name = std::move(name);
  p.difficulty = d;
  p.best = best;
  // Only Normal runs read the best score (the other difficulties' tables do not depend on it).
  const bool past20 = DifficultyOrNormal(d).speedsPast20 && speed_model::ScorePast20(g, best);
  const speed_model::Start start = speed_model::StartSpeed(g, d, best, past20);
  // StartSpeed gives null when the table has no entry to start from. The flag records that, so
  // Report can say so instead of printing a speed.
  p.hasStart = start.speed != nullptr;
  if (start.speed) p.start = *start.speed;
  speed_model::State state;
  constexpr int kMaxScore = 1000000;
  for (;;) {
    const int next = speed_model::NextScoreThatActs(g, d, past20, state);
    // Without this bound, a milestone that lies extremely high would be followed as well; the
    // reason for stopping is kept for the report.
    if (next > kMaxScore) {
      p.stopped = "no further step below a score of " + std::to_string(kMaxScore);
      break;
    }
    // Set to one point short, so that OnPoint plays the very point that acts: for a next score of
    // 50 the count is put at 49.
    state.scoreCount = next - 1;
    const speed_model::Outcome o = speed_model::OnPoint(g, d, past20, state);
    // The normal end, with every speed used, so no reason is recorded. A missing milestone ends
    // the run too, but leaves a text in stopped. After any other outcome the loop goes on.
    if (o.rule == speed_model::Rule::TableUsedUp) break;
    if (o.rule == speed_model::Rule::Step) p.steps.push_back({state.scoreCount, o.speed});
    if (o.rule == speed_model::Rule::NoMilestone) {
      p.stopped = "the milestone table has no entry " + std::to_string(o.index) + ", so the speed stays";
      break;
    }
  }
  return p;
}

}  // namespace

// Notes are left out, so a file with notes alone has 0 problems.
int CheckResult::Problems() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.severity == Severity::Problem; }));
}

// Plays Easy, Extreme and each case a Normal best score can fall into. The bounds are 10 and
// NewSpeedsThreshold: a threshold of 20 gives below 10, 10 to 19, and 20 or more; a threshold of 5
// gives below 5, and 5 or more; 0 or less gives a single case for any best.
std::vector<SpeedProgression> SpeedProgressions(std::string_view gameDataText) {
  GlobalVars g;
  GameData::Apply(gameDataText, g);
  const int nst = g.NewSpeedsThreshold;
  std::vector<SpeedProgression> out;
  out.push_back(Simulate(g, Difficulties::Easy, 0, "Easy"));
  // A best Normal score is never negative: the cases that a best can fall into.
  if (nst > 0)
    out.push_back(Simulate(g, Difficulties::Normal, 0, "Normal, best below " + std::to_string(std::min(nst, 10))));
  if (nst > 10) out.push_back(Simulate(g, Difficulties::Normal, 10, "Normal, best 10 to " + std::to_string(nst - 1)));
  // A negative threshold is raised to 0, the lowest best score there is.
  out.push_back(Simulate(g, Difficulties::Normal, std::max(nst, 0),
                         nst > 0 ? "Normal, best " + std::to_string(nst) + " or more" : "Normal, any best"));
  out.push_back(Simulate(g, Difficulties::Extreme, 0, "Extreme"));
  return out;
}

// Decides the kind of file in three stages: the caller's choice, then telltale keys in the
// document, then the file name. Text that cannot be parsed still gets a kind, so the report has a
// heading for it.
CheckResult Check(std::string_view text, const CheckOptions& o) {
  CheckResult r;
  Checker c;
  json doc = json::parse(text, nullptr, false);
  r.kind = o.kind;
  if (r.kind == FileKind::Unknown && doc.is_object()) {
    if (doc.contains("Features") || doc.contains("AdminFileVersion"))
      r.kind = FileKind::Admin;
    else if (doc.contains("Speeds") || doc.contains("googleAnalyticsDebug") || doc.contains("SpeedMilestones"))
      r.kind = FileKind::GameData;
  }
  if (r.kind == FileKind::Unknown) {
    std::string lower(o.fileName);
    // Lower case lets "Admin" in a file name count too; any name without that word means game
    // data. The unsigned char parameter matters because tolower is not defined for negative
    // values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    r.kind = lower.find("admin") != std::string::npos ? FileKind::Admin : FileKind::GameData;
  }
  constexpr std::size_t kMaxBytes = download_limits::ContentFile().maxBytes;
  // Reported first, but the content is still checked, so the editor sees the other mistakes in the
  // same run.
  if (text.size() > kMaxBytes)
    c.Problem("", "the file is " + std::to_string(text.size()) + " bytes; the game refuses downloads over " +
                      std::to_string(kMaxBytes) + " bytes and uses its embedded copy");
  if (doc.is_discarded()) {
    // The first parse gives no reason when it fails. This one runs only on text known to be bad
    // and throws with the details.
    try {
      const json again = json::parse(text);  // for the parser's own words on what is wrong
      (void)again;
    } catch (const json::exception& e) {  // a number too large for a double is out_of_range, not parse_error
      c.Problem("", std::string("not valid JSON (") + e.what() + "); the game uses its embedded copy");
    }
    r.findings = std::move(c.findings);
    return r;
  }
  if (r.kind == FileKind::Admin)
    CheckAdmin(c, doc, o, r);
  else
    CheckGameData(c, doc, r);
  // Done after the checks because both of them set usable from the structure alone and would
  // overwrite an earlier false.
  if (text.size() > kMaxBytes) r.usable = false;
  r.findings = std::move(c.findings);
  return r;
}

// Lays the result out as text: a heading, one line for each finding, the speed progressions if
// there are any, and a verdict as the last line.
std::string Report(const CheckResult& r, std::string_view fileName) {
  std::string out(fileName);
  out += r.kind == FileKind::Admin ? ": admin file\n" : ": game-data file\n";
  for (const Finding& f : r.findings) {
    // Both labels are padded to the same width so that the paths line up.
    out += f.severity == Severity::Problem ? "  problem  " : "  note     ";
    out += f.path.empty() ? std::string("(file)") : f.path;
    out += ": " + f.message + "\n";
  }
  if (!r.progressions.empty()) {
    out += "Speed progression (score \u2192 seconds per block):\n";
    for (const SpeedProgression& p : r.progressions) {
      out += "  " + p.name + ": ";
      out += p.hasStart ? "start " + Number(p.start) : std::string("no start speed");
      for (std::size_t i = 0; i < p.steps.size(); ++i)
        out += (i == 0 ? "; " : ", ") + std::to_string(p.steps[i].score) + " \u2192 " + Number(p.steps[i].seconds);
      if (!p.stopped.empty()) out += " (" + p.stopped + ")";
      out += "\n";
    }
  }
  const int problems = r.Problems();
  // The order decides the verdict: a file that is not used is reported as such before its problems
  // are counted, so the last case covers files that are used but read differently from how they
  // are written.
  if (r.ok())
    out += "OK: the game uses this file as it is.\n";
  else if (!r.usable)
    out += "NOT USED: the game falls back to its embedded copy.\n";
  else
    out += std::to_string(problems) + (problems == 1 ? " problem" : " problems") +
           ": the game does not use this file as it is written.\n";
  return out;
}

}  // namespace game::content
