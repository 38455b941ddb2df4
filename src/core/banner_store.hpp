#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class Image;
struct Picture;
}  // namespace engine

namespace game {

// Banner picture widgets the game has (BannerStore::serverImages): as many cross-promotion
// banners as it can show. An admin file asking for more is held to this many.
inline constexpr int kServerImageCount = 4;

// The banners' pictures for the whole launch, in one place: the main banners' picture widgets
// (one per entry of the banner list, filled as the downloads arrive) and the results banners'
// pictures with the entry of the results list each belongs to. Whether a banner has a picture
// to show is decided here and nowhere else.
class BannerStore {
 public:
  // Entry i: the picture widget of banner i; its picture is empty until one arrived.
  std::vector<engine::Image*> serverImages;
  // Results pictures in the order they arrived (failed ones are missing) ...
  std::vector<std::shared_ptr<const engine::Picture>> serverResultsImages;
  // ... and for each, the entry of the results list it belongs to.
  std::vector<int> resultsImageSources;

  // The picture widget of main banner `ad`; null when there is none.
  engine::Image* MainWidget(int ad) const;
  // The picture of main banner `ad`; null when it has none (never sent, or never arrived).
  std::shared_ptr<const engine::Picture> MainPicture(int ad) const;
  bool HasMainPicture(int ad) const { return MainPicture(ad) != nullptr; }

  // The results picture at `at` (arrival order) and its results-list entry (-1 when none).
  std::shared_ptr<const engine::Picture> ResultsPicture(int at) const;
  int ResultsSource(int at) const;
  bool HasResultsPicture(int at) const { return ResultsPicture(at) != nullptr; }

  // A new download of the results pictures starts: the old ones go.
  void ClearResults();
  void AddResults(std::shared_ptr<const engine::Picture> picture, int source);
};

}  // namespace game
