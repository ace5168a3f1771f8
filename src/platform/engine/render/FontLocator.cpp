/*
 * Picks the first path that is a regular file, trying the environment override before the built-in
 * list, and otherwise returns an error listing each place tried.
 */
#include "platform/engine/render/FontLocator.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace outpost {

namespace {
constexpr const char* kKnownPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
    "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
};

bool isFile(const char* path) {
  // The error_code overload keeps a path that cannot be examined from throwing; it just counts as
  // no file.
  std::error_code ec;
  return path && *path && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::span<const char* const> FontLocator::knownPaths() {
  return kKnownPaths;
}

FontLookup FontLocator::findUiFont() {
  return find(std::getenv("OUTPOST_FONT"), knownPaths());
}

FontLookup FontLocator::find(const char* overridePath, std::span<const char* const> candidates) {
  std::string looked;
  if (overridePath && *overridePath) {
    if (isFile(overridePath)) return {overridePath, {}};
    // A bad override does not end the search: it is noted for the error text and the candidates
    // still get their turn.
    looked = std::string("OUTPOST_FONT=") + overridePath + " (not a file)";
  }
  for (const char* candidate : candidates) {
    if (isFile(candidate)) return {candidate, {}};
    if (!looked.empty()) looked += ", ";
    looked += candidate;
  }
  return {std::nullopt,
          "no CJK font for the UI text; looked in " + (looked.empty() ? "no places" : looked) +
              ". Install the Debian package fonts-wqy-microhei, or set OUTPOST_FONT to a .ttf/.ttc "
              "that has Chinese glyphs"};
}

}  // namespace outpost
