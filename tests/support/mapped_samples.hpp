#pragma once
// Samples as the program has its built-in ones: read-only pages of a file, mapped privately.
#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

class MappedSamples {
 public:
  // Writes `samples` to `file` and maps it a page past a 2 MiB boundary, so that the kernel
  // maps the file page by page and counts what is resident to the page (on a boundary it may
  // map a large folio whole, and then lets the whole of it go when part of it is released).
  MappedSamples(const std::filesystem::path& file, const std::vector<std::int16_t>& samples)
      : bytes_(samples.size() * sizeof(std::int16_t)) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes_));
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    reserved_ = mmap(nullptr, bytes_ + kSpare, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved_ != MAP_FAILED) {
      const auto boundary = (reinterpret_cast<std::uintptr_t>(reserved_) + (2 << 20)) & ~std::uintptr_t{(2 << 20) - 1};
      void* at = reinterpret_cast<void*>(boundary + static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)));
      void* map = mmap(at, bytes_, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0);
      if (map != MAP_FAILED) samples_ = {static_cast<const std::int16_t*>(map), samples.size()};
    }
    close(fd);
  }
  ~MappedSamples() {
    if (reserved_ != MAP_FAILED) munmap(reserved_, bytes_ + kSpare);
  }
  MappedSamples(const MappedSamples&) = delete;
  MappedSamples& operator=(const MappedSamples&) = delete;

  std::span<const std::int16_t> samples() const { return samples_; }
  // The resident KiB of the mapping, as the kernel counts it (-1 if it is not mapped).
  long ResidentKib() const {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    const auto at = reinterpret_cast<std::uintptr_t>(samples_.data());
    while (std::getline(smaps, line)) {
      std::uintptr_t from = 0, to = 0;
      char dash = 0;
      std::istringstream head(line);
      if (head >> std::hex >> from >> dash >> to && dash == '-') {
        inside = from == at;
        continue;
      }
      if (inside && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
    }
    return -1;
  }

 private:
  static constexpr std::size_t kSpare = 4 << 20;
  std::size_t bytes_;
  void* reserved_ = MAP_FAILED;
  std::span<const std::int16_t> samples_;
};

}  // namespace testing_support
#endif
