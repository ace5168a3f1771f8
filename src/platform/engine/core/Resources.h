// Read-only access to the game's files below the asset root.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace outpost {

class Resources {
 public:
  // `throughSdl`: files are read with SDL's file access, which on Android reads a relative path
  // from the APK's assets; otherwise straight from the file system.
  explicit Resources(std::string root = defaultRoot(), bool throughSdl = kThroughSdl)
      : root_(std::move(root)), throughSdl_(throughSdl) {}
  const std::string& root() const { return root_; }
  // The full path of an asset, or nothing when the path would leave the asset root.
  std::optional<std::string> resolve(std::string_view relative) const;
  // The file's bytes, or nothing (missing, unreadable or outside the root).
  std::optional<std::string> readText(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  // The file's size in bytes, or nothing (missing, not a file or outside the root).
  std::optional<std::uintmax_t> sizeOf(std::string_view relative) const;
  // OUTPOST_ASSETS, else the folder next to the executable, else the source tree's; read through
  // SDL, the root of the APK's assets.
  static std::string defaultRoot();

 private:
#ifdef OUTPOST_ASSETS_FROM_SDL
  static constexpr bool kThroughSdl = true;
#else
  static constexpr bool kThroughSdl = false;
#endif

  std::string root_;
  bool throughSdl_;
};

}  // namespace outpost
