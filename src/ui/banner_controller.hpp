#pragma once
#include <memory>
#include <string>

#include "engine/scene/component.hpp"

namespace engine {
class Image;
struct Picture;
}  // namespace engine

namespace game {

// Shows the banner pictures downloaded at start-up in the menus (a main banner and a results
// banner), moves them on when the results screen shows, and opens a banner's link when it is
// pressed. Belongs to the scene with the menus, whose builder hands it its two widgets once;
// the pictures are the launch's banner store's, the banner position lives in the game state.
class BannerController : public engine::Component {
 public:
  static BannerController* Instance() { return _instance; }
  static void ResetStatics() { _instance = nullptr; }

  engine::Image* MainBanner = nullptr;
  engine::Image* ResultsBanner = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void rotateAd();
  // Opens the current main banner's link.
  void OpenURL();
  // Opens the link of cross-promotion banner `ad` and returns it (empty when there is none).
  std::string OpenURL(int ad);

  void OnBannerClicked(int index);
  void MainBannerClick();
  void ResultsBannerClick();

  // The results banner has a picture to show after the last rotateAd.
  bool ResultsHasPicture() const;

  // The entry of ResultsBannerList whose picture the results banner shows; -1 for none yet.
  int shownResultsBanner() const { return shownResults_; }

 private:
  void ShowMain();
  static inline BannerController* _instance = nullptr;
  int shownResults_ = -1;
  // The main banner's picture from the scene, shown while banner thisAd has no picture of its
  // own: showing the previous banner's picture would send the player to the wrong game.
  std::shared_ptr<const engine::Picture> mainOwnPicture_;
  const engine::Image* mainOwnPictureOf_ = nullptr;
};

}  // namespace game
