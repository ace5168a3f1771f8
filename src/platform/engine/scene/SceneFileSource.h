// Scenes from the scene files in assets/scenes/<index>.json: read and checked in prepare (on a
// worker thread for background loads), built on the game thread.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/core/SceneSource.h"
#include "platform/engine/scene/FileReader.h"
#include "platform/engine/scene/SceneDescription.h"

namespace outpost {

class TemplateLibrary;

class SceneFileSource : public SceneSource {
 public:
  // Reads scenes and templates through `read`; the templates come from `templates`, or from a
  // library of its own that reads through `read` too.
  explicit SceneFileSource(FileReader read, std::shared_ptr<TemplateLibrary> templates = nullptr);

  // Makes the scene files and templates below the world's asset root the world's scene source
  // and template library (the TemplateLibrary service that instantiate() uses).
  static std::shared_ptr<SceneFileSource> install(World& world);

  // "scenes/<index>.json"
  static std::string pathOf(int index);

  // Throws SceneFileError for a missing or bad file. Touches no world.
  std::shared_ptr<const void> prepare(int index) override;
  std::shared_ptr<const void> prepare(int index, const Progress& progress) override;
  void build(const std::shared_ptr<const void>& prepared, World& world, Scene& scene) override;

  // Reads and checks scene text as though it were the file `fileName`.
  std::shared_ptr<const SceneDescription> read(std::string fileName, std::string text,
                                               const Progress& progress = {}) const;

  const std::shared_ptr<TemplateLibrary>& templates() const { return templates_; }

 private:
  FileReader read_;
  std::shared_ptr<TemplateLibrary> templates_;
};

}  // namespace outpost
