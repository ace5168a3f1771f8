/*
 * Turns a scene index into a live scene in two steps. prepare() reads the file, has
 * SceneFileParser check it with template uses answered by the shared TemplateLibrary, and hands
 * back an opaque description. build() then takes that description on the game thread and fills the
 * scene from it. install() wires both steps to the world's asset root.
 */
#include "platform/engine/scene/SceneFileSource.h"

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/World.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/scene/SceneFileError.h"
#include "platform/engine/scene/SceneFileParser.h"
#include "platform/engine/scene/TemplateLibrary.h"

namespace outpost {

SceneFileSource::SceneFileSource(FileReader read, std::shared_ptr<TemplateLibrary> templates)
    : read_(std::move(read)), templates_(std::move(templates)) {
  // Uses the member, since the parameter `read` has already been moved from.
  if (!templates_) templates_ = std::make_shared<TemplateLibrary>(read_);
}

std::shared_ptr<SceneFileSource> SceneFileSource::install(World& world) {
  // A copy of the asset root, so that reading on a worker thread never reaches into the world.
  Resources assets = world.resources();
  // An unknown size falls through to readText, whose empty result prepare() reports as a missing
  // file. The library made in the constructor gets this same reader, so the size limit holds for
  // templates too.
  auto source = std::make_shared<SceneFileSource>(
      [assets](const std::string& path) -> std::optional<std::string> {
        // Refused before it is read: a huge file would take the memory of many times its size.
        if (auto bytes = assets.sizeOf(path); bytes && *bytes > SceneFileParser::kMaxFileBytes)
          throw SceneFileError(path, "", SceneFileParser::tooLargeFault(std::size_t(*bytes)));
        return assets.readText(path);
      });
  world.setSceneSource(source);
  world.setService<TemplateLibrary>(source->templates());
  return source;
}

std::string SceneFileSource::pathOf(int index) {
  return "scenes/" + std::to_string(index) + ".json";
}

std::shared_ptr<const void> SceneFileSource::prepare(int index) {
  return prepare(index, Progress{});
}

std::shared_ptr<const void> SceneFileSource::prepare(int index, const Progress& progress) {
  std::string path = pathOf(index);
  // A source built with an empty reader behaves as though the file were missing.
  std::optional<std::string> text = read_ ? read_(path) : std::nullopt;
  if (!text) throw SceneFileError(path, "", "no such scene file");
  return read(std::move(path), std::move(*text), progress);
}

std::shared_ptr<const SceneDescription> SceneFileSource::read(std::string fileName,
                                                              std::string text,
                                                              const Progress& progress) const {
  // The lookup captures its own shared pointer, not `this`, so it keeps the library alive by
  // itself.
  auto templates = templates_;
  SceneFileParser::TemplateLookup lookup = [templates](const std::string& name,
                                                       const std::vector<std::string>& chain) {
    return templates->find(name, chain);
  };
  return std::make_shared<const SceneDescription>(
      SceneFileParser::parseScene(std::move(fileName), std::move(text), lookup, progress));
}

void SceneFileSource::build(const std::shared_ptr<const void>& prepared, World& world,
                            Scene& scene) {
  // The void pointer carries no type to check, so only a pointer that came from prepare() or
  // read() may be passed here.
  auto description = std::static_pointer_cast<const SceneDescription>(prepared);
  if (!description) throw std::logic_error("nothing prepared to build");
  scene.setSettings(description->settings);
  SceneBuilder::build(*description, world, scene);
}

}  // namespace outpost
