/*
 * Fetches the admin file, the game-data file and the banner pictures through one web client and
 * puts the results into GlobalVars. GetAdminData starts a routine whose parse ends the admin stage
 * and which then starts one routine per picture; GetGameData runs the same way for the speed
 * tables, without pictures. The two text members hold the embedded copies from Awake on, so a
 * failed download simply parses what is already there. GlobalVars is looked up again after a wait,
 * because it may have gone or moved to another stage meanwhile.
 */
#include "startup/server_controller.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <nlohmann/json.hpp>

#include "core/build_settings.hpp"
#include "core/global_vars.hpp"
#include "engine/core/log.hpp"
#include "engine/core/pending_work.hpp"
#include "engine/engine.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/link_policy.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/picture_budget.hpp"
#include "startup/admin_file.hpp"
#include "startup/download_limits.hpp"
#include "startup/game_data.hpp"
#include "startup/loading_state.hpp"

namespace game {
namespace {

// A picture decoded off the frame thread; a timed routine waits for it frame by frame.
struct PictureJob {
  // The future comes from std::async, so destroying a job before its decode has finished blocks
  // until the worker returns.
  std::future<std::shared_ptr<engine::Picture>> result;
  // A wait of zero seconds only polls, so asking never holds up the frame.
  bool IsDone() const { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
};

// PNG or JPEG only, within the picture bounds (the platform decoder refuses the rest).
PictureJob Decode(std::shared_ptr<engine::HttpRequest> request) {
  // The platform is looked up on the calling thread and handed over as a pointer. The request
  // moves into the lambda, which keeps its bytes alive while the worker reads them.
  engine::Platform* platform = &engine::Engine::Current().platform();
  // Pending from here, on the frame thread, until the pixels are there.
  return PictureJob{std::async(
      std::launch::async, [platform, request = std::move(request), pending = engine::PendingWork::Scope()]() mutable {
        auto picture = platform->DecodePicture(request->bytes());
        pending.End();
        return picture;
      })};
}

}  // namespace

ServerController::ServerController() = default;
ServerController::~ServerController() = default;

void ServerController::Awake() {
  // OnDestroy does not clear created_, so a later instance removes itself even when the first is
  // gone, until ResetStatics. It returns before making a client, which leaves its http_ null.
  if (created_) {
    engine::Engine::Current().world().Destroy(gameObject());
    return;
  }
  _instance = this;
  created_ = true;
  auto& e = engine::Engine::Current();
  e.world().DontDestroyOnLoad(gameObject());
  // The setting is in MiB and the shift by 20 makes bytes: 64 becomes 67108864. A negative setting
  // is raised to 0 first, since the unsigned cast would turn it into a huge limit.
  engine::PictureBudget::SetLimit(static_cast<std::size_t>(std::max(0, BuildSettings::Get().PICTURE_BUDGET_MIB)) << 20);
  http_ = std::make_unique<engine::HttpClient>();
  // The build's own server is out of reach whenever the player is offline: that is no fault.
  if (BuildSettings::Get().ContentServerIsCompiledIn()) http_->quietServer = BuildSettings::Get().CONTENT_BASE_URL;
  e.AddService(http_.get());
  jsonAdmin = AdminFile::Embedded();
  jsonData = std::string(GameData::Embedded());
}

void ServerController::OnDestroy() {
  if (http_) {
    // The engine was given a raw pointer in Awake, so it is withdrawn before the client is freed.
    engine::Engine::Current().RemoveService(http_.get());
    http_.reset();
  }
  // A self-removing duplicate also comes through here and must not clear the pointer to the first
  // instance.
  if (_instance == this) _instance = nullptr;
}

void ServerController::GetAdminData() {
  engine::Log::Info("Amazontrack GetAdminData");
  // The stage is set before the routine starts, because getAdminJSON drops its answer unless the
  // stage is still LoadingAdmin when the download ends.
  if (GlobalVars* g = GlobalVars::Instance()) SetLoadingState(*g, LoadingState::LoadingAdmin);
  Loading = StartCoroutine(getAdminJSON());
}

void ServerController::GetGameData() {
  engine::Log::Info("Amazontrack GetGameData");
  if (GlobalVars* g = GlobalVars::Instance()) SetLoadingState(*g, LoadingState::LoadingData);
  Loading = StartCoroutine(getJSON());
}

engine::Routine ServerController::getAdminJSON() {
  engine::Log::Info("Amazontrack getAdminJSON");
  GlobalVars* g = GlobalVars::Instance();
  if (!g || !http_) co_return;
  auto request = http_->Get(g->GetAdminURL(), download_limits::ContentFile());
  co_await *request;
  g = GlobalVars::Instance();
  // An answer that arrives after the sequence has left this stage is dropped; parsing it would
  // pull the stage back to LoadingAdminFinished.
  if (!g || g->IsLoading != LoadingState::LoadingAdmin) co_return;
  std::string why;
  if (!request->Succeeded()) {
    // jsonAdmin was not touched by the failed download, so this parses the copy already held.
    parseAdminJSON();
    g->ServerError = true;
  } else if (!AdminFile::UsableText(request->body, &why)) {
    // As good as no file: the embedded copy it is.
    engine::Log::Warning("The admin file from the server " + why + "; using the embedded copy");
    parseAdminJSON();
    g->ServerError = true;
  } else {
    jsonAdmin = std::move(request->body);
    engine::Log::Info("DataFile parseAdminJSON");
    parseAdminJSON();
  }
  request.reset();
  // Has to follow the parse, which fills the two banner lists read there.
  SetBanners();
}

void ServerController::parseAdminJSON() {
  engine::Log::Info("Amazontrack parseAdminJSON");
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  // The false argument turns exceptions off: bad text comes back as a discarded value instead.
  nlohmann::json doc = nlohmann::json::parse(jsonAdmin, nullptr, false);
  if (doc.is_discarded()) {
    engine::Log::Error("The admin file text is not JSON; its defaults apply");
    // An empty object still goes through AdminFile::Read, so every field gets a value and the
    // stage moves on even with unreadable text.
    doc = nlohmann::json::object();
  }
  std::vector<std::string> warnings;
  AdminContent c = AdminFile::Read(doc, g->FIRETV, static_cast<int>(g->serverImages.size()), &warnings);
  for (const auto& w : warnings) engine::Log::Warning(w);
  g->ADMINFILEVERSION = c.ADMINFILEVERSION;
  g->ServerMaintenance = std::move(c.ServerMaintenance);
  g->ForcedUpdateFlag = std::move(c.ForcedUpdateFlag);
  g->versionNumber = c.versionNumber;
  g->BannersToShow = c.BannersToShow;
  g->BannerList = std::move(c.BannerList);
  g->ResultsBannerList = std::move(c.ResultsBannerList);
  SetLoadingState(*g, LoadingState::LoadingAdminFinished);
}

engine::Routine ServerController::getJSON() {
  engine::Log::Info("Amazontrack getJSON");
  GlobalVars* g = GlobalVars::Instance();
  if (!g || !http_) co_return;
  auto request = http_->Get(g->GetDataURL(), download_limits::ContentFile());
  co_await *request;
  g = GlobalVars::Instance();
  if (!g || g->IsLoading != LoadingState::LoadingData) co_return;
  if (!request->Succeeded()) {
    parseJSON();
    // A discarded parse is not an object either, so one test catches both broken text and valid
    // JSON of another shape, such as a list. This parse is only a check; parseJSON hands the text
    // itself to GameData::Apply.
    g->ServerError = true;
  } else if (const auto doc = nlohmann::json::parse(request->body, nullptr, false); !doc.is_object()) {
    engine::Log::Warning(std::string("The game-data file from the server ") +
                         (doc.is_discarded() ? "is not valid JSON" : "is not a JSON object") +
                         "; using the embedded copy");
    parseJSON();
    g->ServerError = true;
  } else {
    jsonData = std::move(request->body);
    engine::Log::Info("DataFile getJSON parseJSON =====> " + jsonData);
    parseJSON();
  }
}

void ServerController::parseJSON() {
  engine::Log::Info("Amazontrack parseJSON");
  engine::Log::Info("DataFile parseJSON start");
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  if (!GameData::Apply(jsonData, *g))
    engine::Log::Error("The game-data text is not a JSON object; the speed tables stay as they were");
  engine::Log::Info("DataFile parseJSON end");
  // The stage moves on even when the text could not be applied, so the sequence does not hang
  // here. A stage already at ServerError is left alone.
  if (g->IsLoading != LoadingState::ServerError) SetLoadingState(*g, LoadingState::LoadingDataFinished);
}

void ServerController::SetBanners() {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  // The downloads run side by side and may finish in any order, so each routine carries the index
  // of its list entry.
  for (std::size_t i = 0; i < g->BannerList.size(); ++i)
    StartCoroutine(LoadImageData(static_cast<int>(i), g->BannerList[i].imageURL));
  // Emptied before the downloads start, because each results picture is added as it arrives.
  g->ClearResults();
  for (std::size_t j = 0; j < g->ResultsBannerList.size(); ++j)
    StartCoroutine(LoadResultsImageData(static_cast<int>(j), g->ResultsBannerList[j].imageURL));
}

engine::Routine ServerController::LoadImageData(int adNum, std::string url) {
  return LoadPicture(adNum, std::move(url), PictureFor::MainBanner);
}

engine::Routine ServerController::LoadResultsImageData(int adNum, std::string url) {
  return LoadPicture(adNum, std::move(url), PictureFor::ResultsBanner);
}

// Downloads and decodes one banner picture, then files it where its banner kind keeps them.
engine::Routine ServerController::LoadPicture(int adNum, std::string url, PictureFor kind) {
  const std::string name = kind == PictureFor::MainBanner ? "Banner" : "ResultsBanner";
  engine::Log::Info(name + " LoadImageData " + std::to_string(adNum) + " start");
  // Without a client the request stays null; the steps below are then skipped and the banner ends
  // as not loaded.
  std::shared_ptr<engine::HttpRequest> request = http_ ? http_->Get(url, download_limits::BannerPicture()) : nullptr;
  if (request) co_await *request;
  engine::Log::Info(name + " LoadImageData yield return");
  std::shared_ptr<engine::Picture> picture;
  if (request && request->Succeeded()) {
    PictureJob job = Decode(std::move(request));
    co_await job;
    picture = job.result.get();
  }
  request.reset();
  GlobalVars* g = GlobalVars::Instance();
  bool kept = false;
  if (picture && g && kind == PictureFor::MainBanner) {
    // An index without a widget drops the picture, and the log then reports it as not loaded.
    if (auto* widget = g->MainWidget(adNum)) {
      widget->sprite = std::move(picture);
      kept = true;
    }
  } else if (picture && g) {
    // Results pictures are kept in the order they arrive, each with its list entry.
    g->AddResults(std::move(picture), adNum);
    kept = true;
  }
  if (kept)
    engine::Log::Info(name + " Load " + engine::PrintableUrl(url));
  else
    NoPictureLog(url)(name + " Load Null " + engine::PrintableUrl(url));
  // Counts finished attempts, not successes: if one of four banners fails the count still reaches
  // 4, so the loading bar does not stall.
  if (g && kind == PictureFor::MainBanner) g->bannersLoaded += 1;
}

ServerController::LogLine ServerController::NoPictureLog(const std::string& url) const {
  // Gives back the log function itself, so the caller writes its line once for both levels.
  // Without a client it is a warning.
  return http_ && http_->QuietAbout(url) ? &engine::Log::Info : &engine::Log::Warning;
}

}  // namespace game
