// Template text, loaded by the template library and built into the running game as the
// survival mode builds its soldiers: a bad template is a SceneFileError, and a good one builds,
// wakes, runs a frame and goes again without a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSession.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/TemplateLibrary.h"

using namespace outpost;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = fuzzing::session().world();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Resources assets;
  // "Fuzzed" is the input; the templates it uses are the shipped ones.
  TemplateLibrary library([&](const std::string& path) -> std::optional<std::string> {
    if (path == TemplateLibrary::pathOf("Fuzzed")) return text;
    return assets.readText(path);
  });
  try {
    SceneObject& built = library.instantiate(world, "Fuzzed", {}, {});
    world.stepFrames(1, 1.0f / 40);
    if (built.alive()) world.destroy(built);
    world.stepFrames(1, 1.0f / 40);
  } catch (const SceneFileError&) {
  }
  fuzzing::forgetLastInput();
  return 0;
}
