// What a banner picture costs to decode, and what a decode bomb costs to refuse: a bomb must
// cost no more than a normal picture of its declared size.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/sdl/picture_decoder.hpp"
#include "engine/ui/image.hpp"
#include "support/content_server.hpp"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void DecodeEach(benchmark::State& state, const std::vector<std::uint8_t>& png, bool expectPicture) {
  engine::Log::SetEchoToStderr(false);
  for (auto _ : state) {
    auto picture = engine::DecodePicture(png);
    if ((picture != nullptr) != expectPicture) state.SkipWithError("unexpected decode result");
    benchmark::DoNotOptimize(picture);
  }
  engine::Log::SetEchoToStderr(true);
}

void BM_DecodeA1000x1000Picture(benchmark::State& state) {
  static const auto png = Bytes(testing_support::CompressedPngBytes(1000, 1000));
  DecodeEach(state, png, true);
}
BENCHMARK(BM_DecodeA1000x1000Picture)->Unit(benchmark::kMillisecond);

// 1000 x 1000 declared, image data inflating to 256 MiB more (about 250 KiB on the wire).
void BM_RefuseA1000x1000DecodeBomb(benchmark::State& state) {
  static const auto png = Bytes(testing_support::CompressedPngBytes(1000, 1000, 256u << 20));
  DecodeEach(state, png, false);
}
BENCHMARK(BM_RefuseA1000x1000DecodeBomb)->Unit(benchmark::kMillisecond);

}  // namespace
