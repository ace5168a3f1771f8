// Read-only access to the game's files below the asset root.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace outpost {

class Resources {
 public:
  explicit Resources(std::string root = defaultRoot()) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }
  // The full path of an asset, or nothing when the path would leave the asset root.
  std::optional<std::string> resolve(std::string_view relative) const;
  // The file's bytes, or nothing (missing, unreadable or outside the root).
  std::optional<std::string> readText(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  // The file's size in bytes, or nothing (missing, not a file or outside the root).
  std::optional<std::uintmax_t> sizeOf(std::string_view relative) const;
  // OUTPOST_ASSETS, else the folder next to the executable, else the source tree's.
  static std::string defaultRoot();

 private:
  std::string root_;
};

}  // namespace outpost
