// Scene file text, read and checked as a scene file of the game: every fault must be a
// SceneFileError, never a crash, a hang or a stack overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSession.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/SceneFileSource.h"

using namespace outpost;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Templates it uses are the shipped ones, read once.
  static SceneFileSource source = [] {
    Resources assets;
    return SceneFileSource([assets](const std::string& path) { return assets.readText(path); });
  }();
  try {
    source.read("scenes/1.json", std::string(reinterpret_cast<const char*>(data), size));
  } catch (const SceneFileError&) {
  }
  fuzzing::forgetLog();
  return 0;
}
