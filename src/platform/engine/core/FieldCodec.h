// How each C++ field type is described to the registry and converted to and from a Value.
#pragma once

#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/core/Value.h"

namespace outpost {

// Forward declarations are enough here, since the codecs name these types only through references,
// pointers and Ref.
class SceneObject;
class Node;
class Component;

// The primary template has no body, so registering a field of an unsupported type fails at compile
// time instead of at load. The second parameter exists for the enable_if conditions of the
// specializations below, which cover whole families of types. Each codec offers type() to describe
// the field, get() to read it into a Value and set() to write it, throwing FieldError for a value
// it refuses.
template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static FieldType type() { return FieldType::of(FieldKind::Bool); }
  static Value get(bool v) { return v; }
  static void set(bool& m, const Value& v) { m = v.asBool(); }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static FieldType type() { return FieldType::of(FieldKind::Int); }
  static Value get(I v) { return std::int64_t(v); }
  static void set(I& m, const Value& v) {
    std::int64_t i = v.asInt();
    // The maximum of a 64-bit unsigned type turns into -1 as an int64, so the upper test is
    // skipped when it comes out negative; no int64 can exceed such a type anyway. The lower test
    // still refuses negatives. For uint8_t, 300 and -1 both throw.
    if (i < std::int64_t(std::numeric_limits<I>::min()) ||
        (std::int64_t(std::numeric_limits<I>::max()) >= 0 &&
         i > std::int64_t(std::numeric_limits<I>::max())))
      throw FieldError("integer " + std::to_string(i) + " out of range");
    m = I(i);
  }
};

// A double beyond what a float holds has no float to become; the conversion would be undefined.
inline float toFloat(double value) {
  // NaN lies outside every range but does have a float form, so it is let through. Infinities are
  // refused together with finite numbers such as 1e39.
  if (!FieldRange::ofFloat().contains(value) && !std::isnan(value))
    throw FieldError("a number beyond the float range");
  return float(value);
}

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static FieldType type() {
    FieldType t = FieldType::of(FieldKind::Float);
    // Only float narrows the declared range; a double field needs no limit for its conversion.
    if constexpr (std::is_same_v<F, float>) t.range = FieldRange::ofFloat();
    return t;
  }
  static Value get(F v) { return double(v); }
  static void set(F& m, const Value& v) {
    if constexpr (std::is_same_v<F, float>)
      m = toFloat(v.asFloat());
    else
      m = F(v.asFloat());
  }
};

template <>
struct FieldCodec<std::string> {
  static FieldType type() { return FieldType::of(FieldKind::Text); }
  static Value get(const std::string& v) { return v; }
  static void set(std::string& m, const Value& v) { m = v.asText(); }
};

template <>
struct FieldCodec<Vec2> {
  static FieldType type() { return FieldType::of(FieldKind::Vec2); }
  static Value get(Vec2 v) { return v; }
  static void set(Vec2& m, const Value& v) { m = v.asVec2(); }
};

template <>
struct FieldCodec<Vec3> {
  static FieldType type() { return FieldType::of(FieldKind::Vec3); }
  static Value get(Vec3 v) { return v; }
  static void set(Vec3& m, const Value& v) { m = v.asVec3(); }
};

template <>
struct FieldCodec<Color> {
  static FieldType type() { return FieldType::of(FieldKind::Color); }
  static Value get(Color v) { return v; }
  static void set(Color& m, const Value& v) { m = v.asColor(); }
};

const EnumInfo* findEnumInfo(std::type_index type);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static FieldType type() {
    FieldType t = FieldType::of(FieldKind::Enum);
    // The lookup happens when type() runs, so an enum has to be registered before the fields that
    // use it are described.
    t.enumeration = findEnumInfo(typeid(E));
    return t;
  }
  static Value get(E v) { return std::int64_t(v); }
  static void set(E& m, const Value& v) {
    // Accepts an enumerator's name as well as the number get() produces. An unregistered enum and
    // an unknown name end in the same error, because both leave `value` null.
    if (v.is<std::string>()) {
      const EnumInfo* info = findEnumInfo(typeid(E));
      const int* value = info ? info->valueOf(v.asText()) : nullptr;
      if (!value) throw FieldError("unknown enum value '" + v.asText() + "'");
      m = E(*value);
      return;
    }
    m = E(v.asInt());
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static FieldType type() { return FieldType::of(FieldKind::ObjectRef); }
  static Value get(const Ref<SceneObject>& v) { return v; }
  static void set(Ref<SceneObject>& m, const Value& v);
};

template <>
struct FieldCodec<Ref<Node>> {
  static FieldType type() { return FieldType::of(FieldKind::NodeRef); }
  static Value get(const Ref<Node>& v);
  static void set(Ref<Node>& m, const Value& v);
};

// Component references: T is the referenced component type.
Ref<Component> componentRefOf(const Value& v);
template <class T>
Component* pickComponentOf(SceneObject& o);
Value objectOrComponentValue(Component* c);
// T must be a complete type wherever this is instantiated, because is_base_of has to see its
// bases. Ref<SceneObject> and Ref<Node> never get here: their full specializations are chosen
// first.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static FieldType type() {
    FieldType t = FieldType::of(FieldKind::ComponentRef);
    // The text of typeid's name is up to the implementation and may be mangled, so it is
    // unsuitable for messages to people.
    t.componentTypeName = typeid(T).name();
    // Carries T into FieldType, which is not a template, so code holding only the description can
    // still find a component of the right type on an object.
    t.pickComponent = &pick;
    return t;
  }
  static Component* pick(SceneObject& o) { return pickComponentOf<T>(o); }
  static Value get(const Ref<T>& v) { return Ref<Component>(v); }
  static void set(Ref<T>& m, const Value& v) {
    Ref<Component> c = componentRefOf(v);
    // An empty reference clears the field. It has to be handled before the cast, whose empty
    // result would otherwise be reported as a wrong type.
    if (!c) {
      m.reset();
      return;
    }
    Ref<T> typed = c.template as<T>();
    if (!typed) throw FieldError("component of the wrong type");
    m = typed;
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static FieldType type() {
    FieldType t = FieldType::of(FieldKind::Array);
    // Held by pointer because a FieldType cannot contain another by value. Nesting follows by
    // recursion: a vector of vectors of int is described as Array of Array of Int.
    t.element = std::make_shared<FieldType>(FieldCodec<T>::type());
    return t;
  }
  static Value get(const std::vector<T>& v) {
    ValueArray a;
    a.reserve(v.size());
    for (const T& e : v) a.push_back(FieldCodec<T>::get(e));
    return a;
  }
  static void set(std::vector<T>& m, const Value& v) {
    const ValueArray& a = v.asArray();
    // Elements are converted into a separate vector and moved over at the end, so a refused
    // element leaves the field as it was: setting {1, 300} on a vector of uint8_t throws and keeps
    // the old contents.
    std::vector<T> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Each element starts from its defaults, not from the old element at that index, so record
      // fields the value omits get default values.
      T e{};
      FieldCodec<T>::set(e, a[i]);
      out[i] = std::move(e);
    }
    m = std::move(out);
  }
};

// std::vector<bool> packs its elements; give it its own codec.
template <>
struct FieldCodec<std::vector<bool>> {
  static FieldType type() {
    FieldType t = FieldType::of(FieldKind::Array);
    t.element = std::make_shared<FieldType>(FieldType::of(FieldKind::Bool));
    return t;
  }
  static Value get(const std::vector<bool>& v) {
    ValueArray a;
    for (bool e : v) a.push_back(Value(e));
    return a;
  }
  static void set(std::vector<bool>& m, const Value& v) {
    // Replaces the field only once every element has converted, as the general vector codec does.
    std::vector<bool> out;
    for (const Value& e : v.asArray()) out.push_back(e.asBool());
    m = std::move(out);
  }
};

const RecordInfo* findRecordInfo(std::type_index type);

// Plain records such as a mission's settings: any struct with a static describe(RecordBuilder&).
template <class R>
    struct FieldCodec < R,
    std::enable_if_t < std::is_class_v<R>&& requires {
  &R::describe;
} && !std::is_base_of_v < Component,
    R >>> {static FieldType type(){FieldType t = FieldType::of(FieldKind::Record);
t.record = findRecordInfo(typeid(R));
return t;
}  // namespace outpost
static Value get(const R& r) {
  ValueRecord out;
  const RecordInfo* info = findRecordInfo(typeid(R));
  // An unregistered record reads as an empty one, whereas set() throws for it.
  if (!info) return out;
  // Follows registration order. The cast is there because a field's getter takes a mutable
  // pointer.
  for (const FieldInfo& f : info->fields)
    out.fields.emplace_back(f.name, f.get(const_cast<R*>(&r)));
  return out;
}
static void set(R& r, const Value& v) {
  const ValueRecord& rec = v.asRecord();
  const RecordInfo* info = findRecordInfo(typeid(R));
  if (!info) throw FieldError("record type not registered");
  // Only the fields named in the value are written, in its order; the others keep what they held,
  // so a partial record works as a set of overrides.
  for (const auto& [name, value] : rec.fields) {
    const FieldInfo* f = info->field(name);
    // An unknown name is an error, so a misspelt field is reported instead of silently ignored.
    if (!f) throw FieldError("record has no field '" + name + "'");
    f->set(&r, value);
  }
}
}
;

// Method arguments.
template <class A, class = void>
struct ArgCodec;
// Argument codecs go one way, returning the converted value. Their `kind` is a compile-time
// constant, which an event's field description also uses to state its argument type.
template <>
struct ArgCodec<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool from(const Value& v) { return v.asBool(); }
};
template <>
struct ArgCodec<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int from(const Value& v) {
    std::int64_t i = v.asInt();
    // Checked before narrowing: 3000000000 fits the int64 but not a 32-bit int, so it throws.
    if (i < INT_MIN || i > INT_MAX) throw FieldError("integer out of range");
    return int(i);
  }
};
template <>
struct ArgCodec<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  // Shares the float fields' limit, so an argument of 1e39 throws too.
  static float from(const Value& v) { return toFloat(v.asFloat()); }
};
template <>
struct ArgCodec<std::string> {
  static constexpr ArgKind kind = ArgKind::Text;
  static std::string from(const Value& v) { return v.asText(); }
};
template <>
struct ArgCodec<SceneObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static SceneObject* from(const Value& v);
};

}  // namespace outpost
