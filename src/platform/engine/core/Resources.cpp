/*
 * Turns asset names relative to a root into paths, then reads, sizes or tests the files there.
 * Each lookup goes through resolve first, so a refused name gives the same empty or false result
 * as a missing file. After that throughSdl_ picks between SDL's file calls and the standard file
 * system.
 */
#include "platform/engine/core/Resources.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace outpost {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readThroughSdl(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return std::nullopt;
  const Sint64 size = SDL_RWsize(file);
  std::string bytes(size > 0 ? std::size_t(size) : 0, '\0');
  const std::size_t read = bytes.empty() ? 0 : SDL_RWread(file, bytes.data(), 1, bytes.size());
  SDL_RWclose(file);
  // SDL reports an unknown size as a negative number. A short read is dropped whole, so the caller
  // gets all the bytes or nothing; an empty file still gives an empty string.
  if (size < 0 || read != bytes.size()) return std::nullopt;
  return bytes;
}

std::optional<std::uintmax_t> sizeThroughSdl(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return std::nullopt;
  const Sint64 size = SDL_RWsize(file);
  SDL_RWclose(file);
  if (size < 0) return std::nullopt;
  return std::uintmax_t(size);
}

bool existsThroughSdl(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file) SDL_RWclose(file);
  return file != nullptr;
}

}  // namespace

std::optional<std::string> Resources::resolve(std::string_view relative) const {
  fs::path rel{std::string(relative)};
  // Joining a rooted path with / would discard root_: "/data" / "/etc/x" is "/etc/x".
  if (relative.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
    return std::nullopt;
  // Whole parts are compared, so "a/../b" is refused although it stays inside, while "a..b"
  // passes.
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  return (fs::path(root_) / rel).string();
}

std::optional<std::string> Resources::readText(std::string_view relative) const {
  auto path = resolve(relative);
  if (!path) return std::nullopt;
  if (throughSdl_) return readThroughSdl(*path);
  std::error_code ec;
  if (!fs::is_regular_file(*path, ec)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file sets failbit on ss here, but str() still returns "", so it differs from a
  // missing one.
  ss << in.rdbuf();
  return ss.str();
}

bool Resources::exists(std::string_view relative) const {
  auto path = resolve(relative);
  if (path && throughSdl_) return existsThroughSdl(*path);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

std::optional<std::uintmax_t> Resources::sizeOf(std::string_view relative) const {
  auto path = resolve(relative);
  if (!path) return std::nullopt;
  if (throughSdl_) return sizeThroughSdl(*path);
  std::error_code ec;
  if (!fs::is_regular_file(*path, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(*path, ec);
  if (ec) return std::nullopt;
  return size;
}

std::string Resources::defaultRoot() {
  if (const char* env = std::getenv("OUTPOST_ASSETS"); env && *env) return env;
  // With an empty root, resolve leaves names relative: "" / "maps/a" is "maps/a".
  if (kThroughSdl) return "";
  std::error_code ec;
  // If the link cannot be read, ec is set and the fallbacks below apply.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "assets";
    if (fs::is_directory(beside, ec)) return beside.string();
  }
#ifdef OUTPOST_SOURCE_ASSETS
  return OUTPOST_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

}  // namespace outpost
