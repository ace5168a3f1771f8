// New copies of object trees while the game runs: of a live object (a template object kept
// inactive in the scene) or of a template file.
#pragma once

#include <string>

#include "platform/engine/core/Math.h"

namespace outpost {

class SceneObject;

// A deep copy of `original` at a world position and rotation, under `parent` or as a root of
// the active scene. References inside the copied tree point at the copies; others are kept.
SceneObject& instantiate(SceneObject& original, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);
// A new copy of the template file assets/templates/<templateName>.json, through the world's
// TemplateLibrary. Throws SceneFileError for a missing or bad template.
SceneObject& instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);

}  // namespace outpost
