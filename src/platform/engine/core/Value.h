// A field or argument value as the registry, scene files and the console see it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;
class Component;
struct Value;

using ValueArray = std::vector<Value>;
struct ValueRecord {
  std::vector<std::pair<std::string, Value>> fields;
  const Value* find(const std::string& name) const;
};

struct Value {
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec2, Vec3,
                               Color, Ref<SceneObject>, Ref<Component>, ValueArray, ValueRecord>;
  Storage v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(std::int64_t(i)) {}
  Value(std::int64_t i) : v(i) {}
  Value(float f) : v(double(f)) {}
  Value(double d) : v(d) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(Vec2 x) : v(x) {}
  Value(Vec3 x) : v(x) {}
  Value(Color x) : v(x) {}
  Value(Ref<SceneObject> r) : v(std::move(r)) {}
  Value(Ref<Component> r) : v(std::move(r)) {}
  Value(ValueArray a) : v(std::move(a)) {}
  Value(ValueRecord r) : v(std::move(r)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v); }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v);
  }
  // Checked conversions: a value of the wrong kind throws FieldError.
  bool asBool() const;
  std::int64_t asInt() const;
  double asFloat() const;
  const std::string& asText() const;
  Vec2 asVec2() const;
  Vec3 asVec3() const;
  Color asColor() const;
  const ValueArray& asArray() const;
  const ValueRecord& asRecord() const;
  const char* kindName() const;
};

// A value that does not fit the field or argument it is meant for.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace outpost
