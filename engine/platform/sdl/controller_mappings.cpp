/*
 * Checks the file's kind and size before reading it whole into memory, then hands the text to
 * SDL's parser. Every refusal goes through one lambda that logs the reason and gives -1, while an
 * absent file returns 0 silently.
 */
#include "engine/platform/sdl/controller_mappings.hpp"

#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {

int LoadControllerMappings(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return 0;
  const std::string name = file.string();
  auto refuse = [&name](const std::string& why) {
    Log::Warning("Controller mappings " + name + " are not used: " + why);
    return -1;
  };
  if (status.type() != std::filesystem::file_type::regular) return refuse("not a file");
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return refuse(ec.message());
  if (size > kMaxControllerMappingBytes)
    return refuse("larger than " + std::to_string(kMaxControllerMappingBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return refuse("it cannot be read");
  // A mapping file is text: a zero byte would cut SDL's reading short, so it is no mapping file.
  if (text.find('\0') != std::string::npos) return refuse("not a text file");
  // SDL reads straight from `text` without copying it, so `text` must outlive `rw`. An empty file
  // is refused here, as SDL makes no stream of zero bytes.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return refuse(SDL_GetError());
  // The 1 has SDL close `rw` itself, on failure too, so it must not be closed again here.
  const int added = SDL_GameControllerAddMappingsFromRW(rw, 1);
  if (added < 0) return refuse(SDL_GetError());
  Log::Info("Controller mappings: " + std::to_string(added) + " from " + name);
  return added;
}

}  // namespace engine
