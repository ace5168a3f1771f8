/*
 * Finds the file and pointer of a field for fault messages: what an override recorded in the field
 * comes first, then the component's entry, and for the file alone the description's own source.
 */
#include "platform/engine/scene/SceneDescription.h"

#include "platform/engine/scene/JsonPointer.h"

namespace outpost {

const SceneDescription::Source* SceneDescription::sourceOf(const Field& f) const {
  if (f.source) return f.source.get();
  if (f.component >= 0 && std::size_t(f.component) < components.size())
    return components[std::size_t(f.component)].source.get();
  return source.get();
}

std::string SceneDescription::pointerOf(const Field& f) const {
  if (!f.pointer.empty()) return f.pointer;
  if (f.component < 0 || std::size_t(f.component) >= components.size() || !f.field) return {};
  return components[std::size_t(f.component)].pointer + "/fields/" +
         JsonPointer::escape(f.field->name);
}

}  // namespace outpost
