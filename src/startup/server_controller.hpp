#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class HttpClient;
}

namespace game {

// Fetches the content server's two files and the banner pictures, each in a timed routine,
// and applies them (or the embedded copies) to the game state. Lives for the whole launch:
// the first one is made persistent; a later one removes its own object at once. It owns the
// game's one web client.
class ServerController : public engine::Component {
 public:
  static ServerController* Instance() { return _instance; }
  static bool created() { return created_; }
  // Tests start each launch afresh.
  static void ResetStatics() {
    _instance = nullptr;
    created_ = false;
  }

  std::string jsonAdmin;          // the admin file text; the embedded copy until a download succeeds
  std::string jsonData;           // the game-data file text; likewise
  engine::RoutineHandle Loading;  // the file fetch started last

  ServerController();
  ~ServerController() override;
  void Awake() override;
  void OnDestroy() override;

  void GetAdminData();
  void GetGameData();
  void parseAdminJSON();
  void parseJSON();
  void SetBanners();
  engine::Routine LoadImageData(int adNum, std::string url);
  engine::Routine LoadResultsImageData(int adNum, std::string url);

  // The web client of the game (null on a second, self-removing instance).
  engine::HttpClient* http() const { return http_.get(); }

 private:
  engine::Routine getAdminJSON();
  engine::Routine getJSON();
  // A picture missing from the build's own server, offline, is no fault: an info line then.
  enum class PictureFor { MainBanner, ResultsBanner };
  engine::Routine LoadPicture(int adNum, std::string url, PictureFor kind);
  using LogLine = void (*)(std::string_view);
  LogLine NoPictureLog(const std::string& url) const;

  static inline ServerController* _instance = nullptr;
  static inline bool created_ = false;
  std::unique_ptr<engine::HttpClient> http_;
};

}  // namespace game
