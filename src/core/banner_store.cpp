/*
 * Looks up banner widgets and pictures by index, answering out-of-range indexes with null or -1,
 * and fills and clears the results pictures and their sources as parallel lists.
 */
#include "core/banner_store.hpp"

#include "engine/ui/image.hpp"

namespace game {
namespace {

// The pointer aims into the vector's own storage, so use it before the list grows or is cleared.
template <class T>
const T* At(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

engine::Image* BannerStore::MainWidget(int ad) const {
  const auto* widget = At(serverImages, ad);
  return widget ? *widget : nullptr;
}

std::shared_ptr<const engine::Picture> BannerStore::MainPicture(int ad) const {
  const engine::Image* widget = MainWidget(ad);
  return widget ? widget->sprite : nullptr;
}

std::shared_ptr<const engine::Picture> BannerStore::ResultsPicture(int at) const {
  const auto* picture = At(serverResultsImages, at);
  return picture ? *picture : nullptr;
}

// With two results added, 0 and 1 give their sources and 2 gives -1.
int BannerStore::ResultsSource(int at) const {
  const int* source = At(resultsImageSources, at);
  return source ? *source : -1;
}

void BannerStore::ClearResults() {
  serverResultsImages.clear();
  resultsImageSources.clear();
}

// Both pushes keep one index valid for picture and source.
void BannerStore::AddResults(std::shared_ptr<const engine::Picture> picture, int source) {
  serverResultsImages.push_back(std::move(picture));
  resultsImageSources.push_back(source);
}

}  // namespace game
