// Reads a scene file or template text into a SceneDescription, checking every type, field, value,
// path and listener against the registry; it touches no world, so it may run on a worker thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene/SceneDescription.h"

namespace outpost {

class SceneFileParser {
 public:
  // The most a file may ask of the loader, far beyond the shipped files (340 KB at most, objects
  // 7 deep with their templates, templates one deep) and small enough that reading one stays
  // within a phone's memory and a worker thread's stack.
  static constexpr std::size_t kMaxFileBytes = std::size_t(8) << 20;
  static constexpr int kMaxObjectDepth = 64;            // objects under objects, templates included
  static constexpr std::size_t kMaxTemplateChain = 16;  // templates whose objects use templates

  // The checked description of the template `name`, or null when there is none. `chain` holds
  // the templates being read around this use, outermost first, for the lookup to pass on.
  using TemplateLookup = std::function<std::shared_ptr<const SceneDescription>(
      const std::string& name, const std::vector<std::string>& chain)>;

  // A scene file: {"settings": {...}, "objects": [...]}. Throws SceneFileError. `progress`, if
  // set, hears how far the reading has got, 0..1.
  static SceneDescription parseScene(std::string fileName, std::string text,
                                     const TemplateLookup& templates,
                                     const std::function<void(float)>& progress = {});
  // A template file: one object, which may itself use a template. `chain` ends with this
  // template's own name. Throws SceneFileError.
  static SceneDescription parseTemplate(std::string fileName, std::string text,
                                        const TemplateLookup& templates,
                                        std::vector<std::string> chain);

  // The fault of a file of `bytes`, more than kMaxFileBytes; for readers that can tell before
  // reading it.
  static std::string tooLargeFault(std::size_t bytes);
};

}  // namespace outpost
