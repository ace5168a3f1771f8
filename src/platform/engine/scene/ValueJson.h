// Field values to and from JSON, guided by the field's type: scene files, templates and the
// automation console all read and write values through here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/TypeRegistry.h"
#include "platform/engine/core/Value.h"
#include "platform/engine/scene/JsonError.h"

namespace outpost {

class SceneObject;

// JSON is held as a "JSON-shaped" Value: null, bool, int, float, text, array, and records for
// JSON objects (keys in file order). Faults are JsonErrors whose pointer is relative to the value.
class ValueJson {
 public:
  // Arrays and objects inside each other, at most: the shipped files nest 15 deep. Every walk
  // over a parsed value recurses, so this bound is what keeps a hostile file or console word
  // from running the stack out.
  static constexpr std::size_t kMaxNesting = 128;

  // The object a path names. Paths are relative to the scene or template being read, so the
  // caller supplies this. It throws (a JsonError, say) to reject a path; a null result leaves
  // the reference empty, which is how a check before any object exists passes a known path.
  using Resolver = std::function<SceneObject*(const std::string& path)>;
  // How a referenced object is written; by default its path in its scene.
  using Namer = std::function<std::string(const SceneObject&)>;

  // JSON text to a JSON-shaped value. Syntax errors carry the byte offset; duplicate keys,
  // numbers out of range and nesting beyond kMaxNesting are refused.
  static Value parse(std::string_view text);
  // Any value as JSON text; vectors and colours print as arrays, references as their paths.
  static std::string print(const Value& value, bool pretty = false);

  // A JSON-shaped value to a value for a field of `type`.
  static Value toField(const Value& json, const FieldType& type, const Resolver& resolve);
  // A value of a method argument of `kind`.
  static Value toArgument(const Value& json, ArgKind kind, const Resolver& resolve);
  // A field value of `type` to its JSON-shaped form.
  static Value fromField(const Value& value, const FieldType& type, const Namer& name = {});

  // The same from and to text, for the console.
  static Value parseField(std::string_view text, const FieldType& type, const Resolver& resolve);
  static std::string printField(const Value& value, const FieldType& type, const Namer& name = {});

  // Whether values of `type` can name objects, so that reading them needs the objects.
  static bool holdsReferences(const FieldType& type);
};

}  // namespace outpost
