// Deep copies of live object trees through the registry, for instantiate(): every component
// and field is copied; references into the tree point at the copies, those outside it stay.
#pragma once

namespace outpost {

class SceneObject;

class ObjectCloner {
 public:
  // Copies `original` and its children under `parent`, or as a root of the active scene. The
  // copies' components wake once all fields are set. Throws when a component cannot be made.
  static SceneObject& clone(SceneObject& original, SceneObject* parent = nullptr);
};

}  // namespace outpost
