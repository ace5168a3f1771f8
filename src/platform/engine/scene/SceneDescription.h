// A scene file or template after it has been read and checked against the registry: the objects
// to build, with their components and field values. Nothing of the engine exists for it yet.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/TypeRegistry.h"
#include "platform/engine/core/Value.h"

namespace outpost {

struct SceneDescription {
  // A file that part of the description came from, kept so that a fault found while building
  // can still name its place.
  struct Source {
    std::string name;
    std::string text;
  };
  struct Object {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< [Limit: 0..31]
    bool active = true;
    Vec3 position;        ///< Local, metres.
    Vec3 rotation;        ///< Local Euler angles, degrees.
    Vec3 scale{1, 1, 1};  ///< Local.
    int parent = -1;      ///< Index into `objects`, always lower than the object's own; -1: root.
  };
  struct Component {
    const TypeInfo* type = nullptr;
    int object = 0;
    bool enabled = true;
    std::shared_ptr<const Source> source;
    std::string pointer;  // of the component's entry in `source`
  };
  struct Field {
    int component = 0;
    const FieldInfo* field = nullptr;
    // Ready to set; or, when `deferred`, the JSON as written, read once every object exists.
    Value value;
    bool deferred = false;
    // The paths the value names and the objects they name (indices into `objects`).
    std::vector<std::pair<std::string, int>> targets;
    // Where an override was written; empty for a value in its component's own "fields".
    std::shared_ptr<const Source> source;
    std::string pointer;
  };

  // The file and JSON pointer of a field's value, for fault messages.
  const Source* sourceOf(const Field& f) const;
  std::string pointerOf(const Field& f) const;

  std::vector<Object> objects;  // parents before their children
  std::vector<Component> components;
  std::vector<Field> fields;
  ValueRecord settings;
  std::shared_ptr<const Source> source;
};

}  // namespace outpost
