// Finds the CJK-capable font file the UI text is drawn with, on whatever system we run on.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace outpost {

struct FontLookup {
  std::optional<std::string> path;
  std::string error;  ///< Why nothing was found, naming what to install; empty when found.
};

class FontLocator {
 public:
  // Debian's WenQuanYi Micro Hei, and where other distributions put the same file.
  static std::span<const char* const> knownPaths();
  // OUTPOST_FONT first (a path to a .ttf/.ttc), then the known paths.
  static FontLookup findUiFont();
  // The same search over given places, so the search itself can be tested.
  static FontLookup find(const char* overridePath, std::span<const char* const> candidates);
};

}  // namespace outpost
