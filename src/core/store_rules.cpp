/*
 * Gives the settings store a rule for each key listed here, to settle a stored value against this
 * session's. Counters and best scores use the larger-value merge, and settings use the session
 * merge. The player id and the score boards bring their own functions, and the boards hand the
 * work on to MergeTopScoresTexts.
 */
#include "core/store_rules.hpp"

#include "core/settings_keys.hpp"
#include "core/top_scores_text.hpp"
#include "engine/store/settings_store.hpp"

namespace game {

void RegisterStoreRules(engine::SettingsStore& store) {
  using Rule = engine::SettingsStore::KeyRule;
  using Merge = engine::SettingsStore::Merge;
  using Value = engine::SettingsStore::Value;
  for (const char* key : {keys::kSavedFirstRun, keys::kTotalPlays, keys::kBannerShowCount, keys::kBestScore,
                          keys::kEasyBestScore, keys::kExtremeBestScore})
    store.SetRule(key, Rule{Merge::Larger, Value(0), {}});
  store.SetRule(keys::kSoundsOn, Rule{Merge::Session, Value(1), {}});
  store.SetRule(keys::kMusicOn, Rule{Merge::Session, Value(1), {}});
  store.SetRule(keys::kLanguage, Rule{Merge::Session, Value(0), {}});
  store.SetRule(keys::kCurrentColor, Rule{Merge::Session, Value(0), {}});
  // The saved player stays the player, unless what is saved is no player at all.
  store.SetRule(keys::kUserGuid, Rule{Merge::Custom, Value(std::string(keys::kTestGuid)),
                                      [](const Value& stored, const Value& session, const std::optional<Value>&) {
                                        const auto* id = std::get_if<std::string>(&stored);
                                        // A stored value that is not a string, is empty or equals
                                        // kTestGuid gives way to the session's. Any other stored
                                        // id wins, even over a different session id.
                                        return id && !id->empty() && *id != keys::kTestGuid ? stored : session;
                                      }});
  for (const char* key : {keys::kEasyScores, keys::kNormalScores, keys::kExtremeScores})
    store.SetRule(key, Rule{Merge::Custom, Value(std::string(keys::kNoScores)),
                            [key](const Value& stored, const Value& session, const std::optional<Value>& base) {
                              const auto* s = std::get_if<std::string>(&stored);
                              const auto* mine = std::get_if<std::string>(&session);
                              // Without two texts there is nothing to merge, so the session's
                              // value stands.
                              if (!s || !mine) return session;
                              // A missing or non-text base becomes null, and MergeTopScoresTexts
                              // then counts all four session entries as new.
                              const auto* from = base ? std::get_if<std::string>(&*base) : nullptr;
                              return Value(MergeTopScoresTexts(key, *s, *mine, from));
                            }});
}

}  // namespace game
