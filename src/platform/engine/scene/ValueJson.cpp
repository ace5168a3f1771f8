/*
 * Converts between JSON text, JSON-shaped Values and the typed Values that component fields hold.
 * Going in, ValueBuilder turns parser events into a Value tree, and read() walks that tree beside
 * a FieldType, checking and converting as it descends and resolving object paths through the
 * caller's Resolver. Going out, write() turns typed values back into JSON shapes, with a Namer
 * supplying the paths, and printTo() makes the text. Faults in input leave as a JsonError whose
 * pointer says where in the value they lie, or whose position says where the text is malformed.
 */
#include "platform/engine/scene/ValueJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/scene/JsonKeyIndex.h"
#include "platform/engine/scene/JsonPointer.h"

namespace outpost {

namespace {

using nlohmann::json;

// ---------------------------------------------------------------- where a fault is

// The way down to the value being read, kept on the stack and only spelled out on a fault.
struct Where {
  // Null at the root. A Where points at its parent on the caller's stack, and its key is a view
  // into the record being read, so it must be used before either goes away; passing one down a
  // call, as the readers here do, is fine.
  const Where* up = nullptr;
  std::string_view key;
  std::size_t index = 0;
  bool isIndex = false;

  Where field(std::string_view k) const { return Where{this, k, 0, false}; }
  Where at(std::size_t i) const { return Where{this, {}, i, true}; }
  // Recurses to the root first, so the parts come out outermost first: field "points", then
  // element 2, gives "/points/2", and the root itself gives an empty pointer.
  std::string pointer() const {
    if (!up) return {};
    return up->pointer() + "/" + (isIndex ? std::to_string(index) : JsonPointer::escape(key));
  }
};

// Marked noreturn so that callers can use the checked value on the next line, and can end a
// function with a fault in place of a return.
[[noreturn]] void fault(const Where& where, std::string message) {
  throw JsonError(where.pointer(), std::move(message));
}

std::string shortText(const std::string& s) {
  // Length is in bytes: 40 pass whole, while 41 become the first 37 plus three dots, again 40.
  return s.size() <= 40 ? s : s.substr(0, 37) + "...";
}

// What a JSON-shaped value is, in JSON's words, with the value itself when it is short.
std::string got(const Value& j) {
  if (j.isNull()) return "got null";
  if (auto* b = std::get_if<bool>(&j.v)) return *b ? "got true" : "got false";
  if (auto* i = std::get_if<std::int64_t>(&j.v)) return "got number " + std::to_string(*i);
  if (j.is<double>()) return "got number " + ValueJson::print(j);
  if (auto* s = std::get_if<std::string>(&j.v)) return "got string \"" + shortText(*s) + "\"";
  if (j.is<ValueArray>()) return "got array";
  if (j.is<ValueRecord>()) return "got object";
  return std::string("got ") + j.kindName();
}

bool isNumber(const Value& j) {
  return j.is<std::int64_t>() || j.is<double>();
}

// The value must have passed isNumber(), or std::get throws. Integers beyond 2^53 may be rounded,
// so this serves range checks and float fields, while integer fields keep their own 64-bit value.
double number(const Value& j) {
  if (auto* i = std::get_if<std::int64_t>(&j.v)) return double(*i);
  return std::get<double>(j.v);
}

// ---------------------------------------------------------------- reading

std::string componentLabel(const FieldType& type) {
  // The field knows its component only by the C++ type name, so the registry is searched for the
  // name that files use. Without a match the message reads "no matching component on ...".
  if (!type.componentTypeName.empty())
    for (const TypeInfo* t : TypeRegistry::get().all())
      if (type.componentTypeName == t->type.name()) return t->name;
  return "matching";
}

// `j` must already be known to hold text.
SceneObject* resolvePath(const Value& j, const ValueJson::Resolver& resolve, const Where& where) {
  const std::string& path = std::get<std::string>(j.v);
  if (!resolve) fault(where, "no object can be named here ('" + path + "')");
  try {
    return resolve(path);
  } catch (const JsonError& e) {
    // The resolver's pointer starts at its own root, so the way down to this value is put in front
    // of it.
    throw JsonError(where.pointer() + e.pointer(), e.fault());
  }
}

// A number the field's range holds; `range` null for none.
double inRange(const Value& j, const FieldRange* range, const Where& where) {
  const double value = number(j);
  if (!range || range->contains(value)) return value;
  // "At least 0" would not say why 1e39 is wrong when only the float range is against it.
  constexpr double floatMax = double(std::numeric_limits<float>::max());
  // Looks only at the bound on the side the value overshoots. For a range from 0 to the float
  // maximum, 1e39 is told about the float range, while -1e39 is told about the range itself,
  // because 0 is the bound it breaks.
  const bool floatBound = value > 0 ? range->max == floatMax : range->min == -floatMax;
  if (std::fabs(value) > floatMax && floatBound)
    fault(where, "expected a number within the float range, " + got(j));
  fault(where, "expected a number " + range->describe() + ", " + got(j));
}

// A number for a float: vectors and colours are made of them, whatever their field declares.
float floatNumber(const Value& j, const FieldRange* range, const Where& where) {
  if (!isNumber(j)) fault(where, "expected a number, " + got(j));
  const FieldRange floats = FieldRange::ofFloat();
  // The float limits apply even when the field has no range. They are checked before the cast
  // below, as converting a double beyond what a float can hold is undefined.
  const FieldRange limits = range ? floats.within(*range) : floats;
  return float(inRange(j, &limits, where));
}

// Up to four numbers from an array of exactly `n`; no allocation, as vectors are everywhere.
std::array<float, 4> numbers(const Value& j, std::size_t n, const char* what, const Where& where,
                             const FieldRange* range = nullptr) {
  // A wrong length is a fault of the array as a whole, while a bad element is reported at its own
  // index. Slots past `n` stay 0.
  const ValueArray* a = std::get_if<ValueArray>(&j.v);
  if (!a || a->size() != n)
    fault(where, std::string("expected ") + what + " as " + std::to_string(n) + " numbers, " +
                     (a ? "got " + std::to_string(a->size()) : got(j)));
  std::array<float, 4> out{};
  for (std::size_t i = 0; i < n && i < out.size(); ++i)
    out[i] = floatNumber((*a)[i], range, where.at(i));
  return out;
}

Color readColor(const Value& j, const Where& where) {
  // Three forms are accepted: [r, g, b] with alpha 1, a record with r, g, b and an optional a, and
  // [r, g, b, a]. Anything else falls to the last call, which words the fault; five numbers there
  // give "got 5".
  if (auto* a = std::get_if<ValueArray>(&j.v); a && a->size() == 3) {
    auto c = numbers(j, 3, "a colour", where);
    return {c[0], c[1], c[2], 1};
  }
  if (auto* r = std::get_if<ValueRecord>(&j.v)) {
    Color c{0, 0, 0, 1};
    // Kept apart from the colour because a channel left out and a channel set to 0 look the same
    // in `c`. Alpha is not required and stays 1 when absent.
    bool seen[4] = {false, false, false, false};
    for (const auto& [key, value] : r->fields) {
      static const char* names[] = {"r", "g", "b", "a"};
      float* slots[] = {&c.r, &c.g, &c.b, &c.a};
      int slot = -1;
      for (int i = 0; i < 4; ++i)
        if (key == names[i]) slot = i;
      Where w = where.field(key);
      if (slot < 0) fault(w, "a colour has r, g, b and a; not '" + key + "'");
      *slots[slot] = floatNumber(value, nullptr, w);
      seen[slot] = true;
    }
    if (!seen[0] || !seen[1] || !seen[2]) fault(where, "a colour needs r, g and b");
    return c;
  }
  auto c = numbers(j, 4, "a colour [r, g, b, a]", where);
  return {c[0], c[1], c[2], c[3]};
}

// Also used by read() for bool, text and object fields, so a change to what an argument accepts
// changes those fields as well.
Value readArgument(const Value& j, ArgKind kind, const ValueJson::Resolver& resolve,
                   const Where& where) {
  switch (kind) {
    case ArgKind::None:
      fault(where, "this method takes no argument");
    case ArgKind::Bool:
      if (!j.is<bool>()) fault(where, "expected bool, " + got(j));
      return j;
    case ArgKind::Int: {
      const double* d = std::get_if<double>(&j.v);
      // A double with no fraction counts as an int, so 3.0 passes and 3.5 does not. Infinity
      // passes this test too and is stopped by the range check below, which has to come before the
      // cast.
      if (!j.is<std::int64_t>() && !(d && std::floor(*d) == *d))
        fault(where, "expected int, " + got(j));
      double v = number(j);
      if (v < double(std::numeric_limits<int>::min()) ||
          v > double(std::numeric_limits<int>::max()))
        fault(where, "integer out of range, " + got(j));
      return Value(std::int64_t(v));
    }
    case ArgKind::Float: {
      if (!isNumber(j)) fault(where, "expected float, " + got(j));
      const FieldRange floats = FieldRange::ofFloat();
      return Value(inRange(j, &floats, where));
    }
    case ArgKind::Text:
      if (!j.is<std::string>()) fault(where, "expected text, " + got(j));
      return j;
    case ArgKind::Object:
      // Null is a legal "no object" and does not need a resolver; a path without a resolver is a
      // fault.
      if (j.isNull()) return Value(Ref<SceneObject>());
      if (!j.is<std::string>()) fault(where, "expected an object path or null, " + got(j));
      return Value(Ref<SceneObject>(resolvePath(j, resolve, where)));
  }
  fault(where, "unknown argument kind");
}

// Whether a method taking `wanted` can be called with what an event fires with.
bool argumentFits(ArgKind given, ArgKind wanted) {
  // An int may widen to a float parameter, but a float is not narrowed to an int.
  return given == wanted || (wanted == ArgKind::Float && given == ArgKind::Int);
}

const std::string& textMember(const ValueRecord& r, const char* key, const Where& where) {
  const Value* v = r.find(key);
  if (!v) fault(where, std::string("a listener needs \"") + key + "\"");
  if (!v->is<std::string>()) fault(where.field(key), "expected text, " + got(*v));
  return std::get<std::string>(v->v);
}

Value readListener(const Value& j, ArgKind eventArg, const ValueJson::Resolver& resolve,
                   const Where& where) {
  const ValueRecord* r = std::get_if<ValueRecord>(&j.v);
  if (!r)
    fault(where, "expected a listener {\"target\", \"component\", \"method\", \"arg\"}, " + got(j));
  // Unknown keys are refused before the required ones are looked for, so a misspelt "metod" is
  // named itself instead of being reported as a missing "method".
  for (const auto& [key, value] : r->fields)
    if (key != "target" && key != "component" && key != "method" && key != "arg")
      fault(where.field(key),
            "a listener has target, component, method and arg; not '" + key + "'");
  const std::string& path = textMember(*r, "target", where);
  const std::string& typeName = textMember(*r, "component", where);
  const std::string& methodName = textMember(*r, "method", where);
  // The type and method are settled before the target is resolved, so a misspelt name is reported
  // even when the path is wrong as well.
  const TypeInfo* type = TypeRegistry::get().find(typeName);
  if (!type) fault(where.field("component"), "unknown component type '" + typeName + "'");
  const MethodInfo* method = type->method(methodName);
  if (!method) fault(where.field("method"), typeName + " has no method '" + methodName + "'");

  ValueRecord out;
  // The find cannot come back null, as textMember() has already thrown for a listener without a
  // target. If the resolver returns null instead of throwing, the component check is skipped and
  // the listener keeps an empty reference.
  SceneObject* target = resolvePath(*r->find("target"), resolve, where.field("target"));
  if (target && !target->getComponent(typeName))
    fault(where.field("target"), "no " + typeName + " component on '" + path + "'");
  out.fields.emplace_back("target", Ref<SceneObject>(target));
  out.fields.emplace_back("component", typeName);
  out.fields.emplace_back("method", methodName);
  std::string callee = typeName + "." + methodName;
  // A written "arg" takes the place of what the event gives, so it only has to suit the method.
  // Without one, the event's own argument must fit: an event firing an int can call a method
  // taking a float, but one firing text cannot. In that case "arg" is left out of the result, not
  // filled with a default.
  if (const Value* arg = r->find("arg")) {
    if (method->arg == ArgKind::None) fault(where.field("arg"), callee + " takes no argument");
    out.fields.emplace_back("arg", readArgument(*arg, method->arg, resolve, where.field("arg")));
  } else if (method->arg != ArgKind::None && !argumentFits(eventArg, method->arg)) {
    std::string gives = eventArg == ArgKind::None
                            ? "the event gives none"
                            : std::string("the event gives ") + argKindName(eventArg);
    fault(where, callee + " takes " + argKindName(method->arg) + " and " + gives +
                     "; give one with \"arg\"");
  }
  return out;
}

// Recurses through arrays and records, extending `where` at each step so that a fault names the
// innermost value. The result holds typed values: vectors, colours and references in place of
// arrays and paths, and numbers for enums.
Value read(const Value& j, const FieldType& type, const ValueJson::Resolver& resolve,
           const Where& where) {
  switch (type.kind) {
    case FieldKind::Bool:
      return readArgument(j, ArgKind::Bool, resolve, where);
    case FieldKind::Int: {
      const double* d = std::get_if<double>(&j.v);
      // The limit of 9.0e18 lies just under 2^63, about 9.22e18, so the cast to 64 bits below
      // stays defined; it also turns infinity away.
      if (!j.is<std::int64_t>() && !(d && std::floor(*d) == *d && std::fabs(*d) < 9.0e18))
        fault(where, "expected int, " + got(j));
      // Called only for its fault. Its double result is dropped because a large integer could lose
      // its last digits on the way through a double.
      inRange(j, type.range ? &*type.range : nullptr, where);
      return j.is<std::int64_t>() ? j : Value(std::int64_t(*d));
    }
    case FieldKind::Float:
      if (!isNumber(j)) fault(where, "expected float, " + got(j));
      return Value(inRange(j, type.range ? &*type.range : nullptr, where));
    case FieldKind::Text:
      return readArgument(j, ArgKind::Text, resolve, where);
    case FieldKind::Vec2: {
      auto n = numbers(j, 2, "a vec2", where, type.range ? &*type.range : nullptr);
      return Value(Vec2{n[0], n[1]});
    }
    case FieldKind::Vec3: {
      auto n = numbers(j, 3, "a vec3", where, type.range ? &*type.range : nullptr);
      return Value(Vec3{n[0], n[1], n[2]});
    }
    case FieldKind::Color:
      return Value(readColor(j, where));
    case FieldKind::Enum: {
      const EnumInfo* info = type.enumeration;
      // Runs only when a message is needed, so good values do not pay for building the list.
      auto names = [&] {
        std::string list;
        if (info)
          for (const auto& [n, v] : info->values) list += (list.empty() ? "" : ", ") + n;
        return list;
      };
      if (auto* s = std::get_if<std::string>(&j.v)) {
        // Names are stored as their number, and write() turns them back into names.
        const int* v = info ? info->valueOf(*s) : nullptr;
        if (!v) fault(where, "expected one of " + names() + ", " + got(j));
        return Value(std::int64_t(*v));
      }
      if (auto* i = std::get_if<std::int64_t>(&j.v)) {
        // The bounds come before the cast to int, which would otherwise wrap: 4294967297 would
        // become 1 and pass as whatever value is numbered 1. With no enum info registered, any
        // integer is let through.
        if (info && (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max() ||
                     !info->nameOf(int(*i))))
          fault(where, "expected one of " + names() + ", " + got(j));
        return j;
      }
      fault(where, "expected " + type.describe() + " (a name or a number), " + got(j));
    }
    case FieldKind::ObjectRef:
    case FieldKind::NodeRef:
      return readArgument(j, ArgKind::Object, resolve, where);
    case FieldKind::ComponentRef: {
      if (j.isNull()) return Value(Ref<Component>());
      if (!j.is<std::string>()) fault(where, "expected an object path or null, " + got(j));
      // A path names an object, not a component; pickComponent then chooses the component on it.
      // Both a null in the file and a null from the resolver give an empty reference, while an
      // object lacking the component is a fault.
      SceneObject* o = resolvePath(j, resolve, where);
      if (!o) return Value(Ref<Component>());
      Component* c = type.pickComponent ? type.pickComponent(*o) : nullptr;
      if (!c)
        fault(where,
              "no " + componentLabel(type) + " component on '" + std::get<std::string>(j.v) + "'");
      return Value(Ref<Component>(c));
    }
    case FieldKind::Array: {
      const ValueArray* a = std::get_if<ValueArray>(&j.v);
      if (!a) fault(where, "expected " + type.describe() + ", " + got(j));
      if (!type.element) fault(where, "array of unknown type");
      ValueArray out;
      out.reserve(a->size());
      for (std::size_t i = 0; i < a->size(); ++i)
        out.push_back(read((*a)[i], *type.element, resolve, where.at(i)));
      return out;
    }
    case FieldKind::Record: {
      const ValueRecord* r = std::get_if<ValueRecord>(&j.v);
      if (!r) fault(where, "expected " + type.describe() + " as an object, " + got(j));
      if (!type.record) fault(where, "record type not registered");
      ValueRecord out;
      // Only the keys present are converted, in file order. Fields that are missing stay missing
      // in the result instead of getting defaults, so whoever applies the record decides what they
      // mean.
      for (const auto& [key, value] : r->fields) {
        const FieldInfo* f = type.record->field(key);
        if (!f) fault(where.field(key), type.record->name + " has no field '" + key + "'");
        out.fields.emplace_back(key, read(value, f->type, resolve, where.field(key)));
      }
      return out;
    }
    case FieldKind::Listeners: {
      const ValueArray* a = std::get_if<ValueArray>(&j.v);
      if (!a) fault(where, "expected an array of listeners, " + got(j));
      ValueArray out;
      out.reserve(a->size());
      // The field's event argument goes down with each listener, as it decides whether "arg" may
      // be left out.
      for (std::size_t i = 0; i < a->size(); ++i)
        out.push_back(readListener((*a)[i], type.eventArg, resolve, where.at(i)));
      return out;
    }
  }
  // Reached only when the kind matches no case above, since those either return or throw.
  fault(where, "unknown field kind");
}

// ---------------------------------------------------------------- writing

// Floats print as the shortest text that reads back as the same float, so 0.1f is 0.1.
Value plainFloat(double d) {
  if (d == 0) return Value(0.0);  // no "-0.0" in files
  float f = float(d);
  // A double that is not exactly some float holds more precision than a float can give, so it is
  // kept as it is.
  if (!std::isfinite(d) || double(f) != d) return Value(d);
  char buf[32];
  // 0.1f widened to double is 0.10000000149011612. to_chars on the float gives the shortest text,
  // "0.1", and reading that as a double gives a value that prints as 0.1 and still rounds to the
  // same float.
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  if (res.ec != std::errc()) return Value(d);
  *res.ptr = '\0';
  // to_chars writes no terminating zero and strtod needs one, hence the line above.
  return Value(std::strtod(buf, nullptr));
}

std::string defaultName(const SceneObject& o) {
  return o.path();
}

Value objectName(const SceneObject* o, const ValueJson::Namer& name) {
  // Null here matches reading, where null stands for an empty reference.
  if (!o) return Value();
  return Value(name ? name(*o) : defaultName(*o));
}

// Declared early because writeUntyped() and write() call each other.
Value write(const Value& v, const FieldType* type, const ValueJson::Namer& name);

// Works from the value's own type alone. That is enough for vectors, colours and references, but
// an enum reached this way stays a number, since nothing says which names it has.
Value writeUntyped(const Value& v, const ValueJson::Namer& name) {
  return std::visit(
      [&](const auto& x) -> Value {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return Value();
        } else if constexpr (std::is_same_v<T, double>) {
          return plainFloat(x);
        } else if constexpr (std::is_same_v<T, Vec2>) {
          return ValueArray{plainFloat(x.x), plainFloat(x.y)};
        } else if constexpr (std::is_same_v<T, Vec3>) {
          return ValueArray{plainFloat(x.x), plainFloat(x.y), plainFloat(x.z)};
        } else if constexpr (std::is_same_v<T, Color>) {
          return ValueArray{plainFloat(x.r), plainFloat(x.g), plainFloat(x.b), plainFloat(x.a)};
        } else if constexpr (std::is_same_v<T, Ref<SceneObject>>) {
          return objectName(x.get(), name);
        } else if constexpr (std::is_same_v<T, Ref<Component>>) {
          Component* c = x.get();
          // Written as the path of the object that owns the component. The component type is not
          // in the text; on reading, the field's pickComponent finds it again.
          return objectName(c ? &c->object() : nullptr, name);
        } else if constexpr (std::is_same_v<T, ValueArray>) {
          ValueArray out;
          out.reserve(x.size());
          for (const Value& e : x) out.push_back(write(e, nullptr, name));
          return out;
        } else if constexpr (std::is_same_v<T, ValueRecord>) {
          ValueRecord out;
          for (const auto& [k, e] : x.fields) out.fields.emplace_back(k, write(e, nullptr, name));
          return out;
        } else {
          // What remains, such as bools, integers and text, is already JSON-shaped.
          return Value(x);
        }
      },
      v.v);
}

// Walks the type beside the value, mainly so that enums nested in arrays and records still come
// out as names. Kinds without a case of their own, listeners included, need no type and go to
// writeUntyped().
Value write(const Value& v, const FieldType* type, const ValueJson::Namer& name) {
  if (!type) return writeUntyped(v, name);
  switch (type->kind) {
    case FieldKind::Enum:
      // A number with no name, or one outside int, is written as the number, so the value is not
      // lost.
      if (auto* i = std::get_if<std::int64_t>(&v.v); i && type->enumeration)
        if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
          if (const std::string* n = type->enumeration->nameOf(int(*i))) return Value(*n);
      return v;
    case FieldKind::Array:
      if (auto* a = std::get_if<ValueArray>(&v.v)) {
        ValueArray out;
        out.reserve(a->size());
        for (const Value& e : *a) out.push_back(write(e, type->element.get(), name));
        return out;
      }
      return writeUntyped(v, name);
    case FieldKind::Record:
      if (auto* r = std::get_if<ValueRecord>(&v.v); r && type->record) {
        ValueRecord out;
        for (const auto& [k, e] : r->fields) {
          const FieldInfo* f = type->record->field(k);
          // A key that the record type does not know is still written, just without a type.
          out.fields.emplace_back(k, write(e, f ? &f->type : nullptr, name));
        }
        return out;
      }
      return writeUntyped(v, name);
    default:
      return writeUntyped(v, name);
  }
}

// ---------------------------------------------------------------- text

// Builds JSON-shaped values straight from the parser's events, with no JSON tree in between.
class ValueBuilder {
 public:
  // Meaningful only after a parse that set no error. The event methods return true to go on;
  // fail() and parse_error() record the error and return false, which stops the parser.
  Value root;
  std::optional<JsonError> error;

  bool null() { return put(Value()); }
  bool boolean(bool b) { return put(Value(b)); }
  bool number_integer(json::number_integer_t i) { return put(Value(std::int64_t(i))); }
  bool number_unsigned(json::number_unsigned_t u) {
    // The parser sends non-negative integers here as unsigned 64-bit. 9223372036854775807 fits,
    // while 9223372036854775808 would turn negative in the cast and is refused.
    if (u > json::number_unsigned_t(std::numeric_limits<std::int64_t>::max()))
      return fail("integer " + std::to_string(u) + " is too large");
    return put(Value(std::int64_t(u)));
  }
  bool number_float(json::number_float_t d, const std::string& text) {
    if (!std::isfinite(d)) return fail("number " + text + " is out of range");
    return put(Value(double(d)));
  }
  bool string(std::string& s) { return put(Value(std::move(s))); }
  bool binary(json::binary_t&) { return fail("binary values are not JSON text"); }
  bool start_object(std::size_t) {
    ValueRecord r;
    r.fields.reserve(4);  // most objects in scene files are small; spare the first regrowths
    return open(Value(std::move(r)));
  }
  // Compares with the fields already placed, so a repeated key is caught before its value is read.
  // The first 16 keys of an object are checked by scanning; from the 17th on the index does it.
  bool key(std::string& k) {
    Frame& f = stack_.back();
    const auto& fields = std::get<ValueRecord>(f.container->v).fields;
    // A scan is quickest for the small objects files are made of; a large one gets an index, so
    // that the check stays linear in the number of keys.
    if (fields.size() < kScannedKeys) {
      for (const auto& [existing, value] : fields)
        if (existing == k) return fail("duplicate key '" + k + "'", &k);
    } else if (f.keys.contains(fields, k)) {
      return fail("duplicate key '" + k + "'", &k);
    }
    // Held until the value arrives, when place() moves it into the record. Containers nested in
    // that value have frames, and so keys, of their own.
    f.key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) {
    ValueArray a;
    a.reserve(4);
    return open(Value(std::move(a)));
  }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 4: syntax error ..." -> the
    // part after the position, which we report ourselves.
    std::string message = e.what();
    // The two prefixes are removed independently, and only when they are found, so a message of
    // another shape is kept whole instead of being cut in the wrong place.
    if (message.rfind("[json.exception.", 0) == 0)
      if (auto close = message.find("] "); close != std::string::npos)
        message = message.substr(close + 2);
    if (message.rfind("parse error", 0) == 0)
      if (auto colon = message.find(": "); colon != std::string::npos)
        message = message.substr(colon + 2);
    // The parser counts the characters read, so the offending one is a step back: position 4
    // becomes offset 3. Zero stays zero, as the subtraction would wrap.
    error = JsonError("", "malformed JSON: " + message, position > 0 ? position - 1 : 0);
    return false;
  }

 private:
  static constexpr std::size_t kScannedKeys = 16;

  struct Frame {
    // Points into the parent's vector of elements or fields. It stays valid because a parent gets
    // nothing new while a child is open, so its vector cannot regrow under the pointer; adding to
    // an outer container early would leave it dangling.
    Value* container;
    std::string key;
    JsonKeyIndex keys;  // used by a large object only
  };

  // Puts a finished value or a new, still empty container where it belongs and returns its address
  // there, which open() needs. With nothing open the value becomes the root.
  Value* place(Value v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Frame& f = stack_.back();
    if (auto* a = std::get_if<ValueArray>(&f.container->v)) {
      a->push_back(std::move(v));
      return &a->back();
    }
    auto& rec = std::get<ValueRecord>(f.container->v);
    rec.fields.emplace_back(std::move(f.key), std::move(v));
    return &rec.fields.back().second;
  }
  bool put(Value v) {
    place(std::move(v));
    return true;
  }
  bool open(Value container) {
    // Checked before placing, so exactly kMaxNesting levels may be open at once, the root
    // container included. For parsed text this also bounds the recursion in read(), write() and
    // printTo().
    if (stack_.size() >= ValueJson::kMaxNesting)
      return fail("arrays and objects nest deeper than " + std::to_string(ValueJson::kMaxNesting) +
                  " levels");
    // The container is placed first and filled afterwards through the pointer, so a finished
    // subtree never has to be moved into its parent.
    stack_.push_back({place(std::move(container)), {}, {}});
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }
  // `pendingKey` is for a key refused before it was stored in the frame, as duplicates are.
  bool fail(std::string message, const std::string* pendingKey = nullptr) {
    std::string pointer;
    // In the outer frames the open child is already the last entry, hence size() - 1. In the
    // innermost one the bad value has not been added, so its index is size(). For {"a": [1, 2,
    // bad]} the outer record gives "/a" and the array of two gives "/2", together "/a/2".
    for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
      const Value& c = *stack_[i].container;
      if (auto* a = std::get_if<ValueArray>(&c.v))
        pointer += "/" + std::to_string(a->size() - 1);
      else
        pointer += "/" + JsonPointer::escape(std::get<ValueRecord>(c.v).fields.back().first);
    }
    if (!stack_.empty()) {
      const Value& c = *stack_.back().container;
      if (pendingKey)
        pointer += "/" + JsonPointer::escape(*pendingKey);
      else if (auto* a = std::get_if<ValueArray>(&c.v))
        pointer += "/" + std::to_string(a->size());
      else
        pointer += "/" + JsonPointer::escape(stack_.back().key);
    }
    error = JsonError(pointer, std::move(message));
    return false;
  }

  std::vector<Frame> stack_;
};

std::string quoted(const std::string& s) {
  // Bytes that are not valid UTF-8 are replaced with the replacement character; the library's
  // default would be to throw while writing.
  return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool isScalar(const Value& v) {
  return !v.is<ValueArray>() && !v.is<ValueRecord>();
}

void printTo(std::string& out, const Value& v, bool pretty, int depth) {
  auto newline = [&](int d) {
    out += '\n';
    out.append(std::size_t(d) * 2, ' ');
  };
  if (v.isNull()) {
    out += "null";
  } else if (auto* b = std::get_if<bool>(&v.v)) {
    out += *b ? "true" : "false";
  } else if (auto* i = std::get_if<std::int64_t>(&v.v)) {
    out += std::to_string(*i);
  } else if (auto* d = std::get_if<double>(&v.v)) {
    // The library prints a whole double with its fraction, 1.0 and not 1, so it reads back as a
    // double. NaN and infinity have no JSON form and come out as null.
    out += json(*d).dump();
  } else if (auto* s = std::get_if<std::string>(&v.v)) {
    out += quoted(*s);
  } else if (auto* a = std::get_if<ValueArray>(&v.v)) {
    // In pretty text an array of up to 8 scalars stays on one line, such as [1.0, 2.0, 3.0]. A
    // ninth element, or one nested array or object, puts every element on its own line. Compact
    // text stays inline throughout.
    bool inline_ = !pretty || a->size() <= 8;
    for (const Value& e : *a)
      if (!isScalar(e)) inline_ = !pretty;
    out += '[';
    for (std::size_t k = 0; k < a->size(); ++k) {
      if (k) out += inline_ && pretty ? ", " : ",";
      if (!inline_) newline(depth + 1);
      printTo(out, (*a)[k], pretty, depth + 1);
    }
    if (!inline_ && !a->empty()) newline(depth);
    out += ']';
  } else if (auto* r = std::get_if<ValueRecord>(&v.v)) {
    out += '{';
    for (std::size_t k = 0; k < r->fields.size(); ++k) {
      if (k) out += ',';
      if (pretty) newline(depth + 1);
      out += quoted(r->fields[k].first);
      out += pretty ? ": " : ":";
      printTo(out, r->fields[k].second, pretty, depth + 1);
    }
    if (pretty && !r->fields.empty()) newline(depth);
    out += '}';
  } else {
    // Vectors, colours and references have no JSON form of their own, so they are turned into
    // arrays, paths or null and printed again at the same depth. With no Namer given, paths come
    // from the object's own path().
    printTo(out, writeUntyped(v, {}), pretty, depth);
  }
}

bool holds(const FieldType& type, int depth) {
  // Ends the walk for a record type that contains itself, say through an array of its own kind,
  // which would otherwise recurse without end.
  if (depth > 16) return false;
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::NodeRef:
    case FieldKind::ComponentRef:
    case FieldKind::Listeners:
      return true;
    case FieldKind::Array:
      return type.element && holds(*type.element, depth + 1);
    case FieldKind::Record:
      if (type.record)
        for (const FieldInfo& f : type.record->fields)
          if (holds(f.type, depth + 1)) return true;
      return false;
    default:
      return false;
  }
}

}  // namespace

Value ValueJson::parse(std::string_view text) {
  ValueBuilder builder;
  bool ok = json::sax_parse(text.begin(), text.end(), &builder);
  // The builder's own error goes first, as it carries the pointer or position; the general one
  // below covers a failure that left none.
  if (builder.error) throw *builder.error;
  if (!ok) throw JsonError("", "malformed JSON", 0);
  return std::move(builder.root);
}

std::string ValueJson::print(const Value& value, bool pretty) {
  std::string out;
  printTo(out, value, pretty, 0);
  return out;
}

Value ValueJson::toField(const Value& json, const FieldType& type, const Resolver& resolve) {
  // Starts from an empty Where, so fault pointers are relative to the value passed in. A caller
  // converting part of a larger document has to put its own pointer in front.
  return read(json, type, resolve, Where{});
}

Value ValueJson::toArgument(const Value& json, ArgKind kind, const Resolver& resolve) {
  return readArgument(json, kind, resolve, Where{});
}

Value ValueJson::fromField(const Value& value, const FieldType& type, const Namer& name) {
  return write(value, &type, name);
}

// Malformed text and a value that does not suit the type both arrive as JsonError, the first with
// a text position and the second with a pointer.
Value ValueJson::parseField(std::string_view text, const FieldType& type, const Resolver& resolve) {
  return toField(parse(text), type, resolve);
}

std::string ValueJson::printField(const Value& value, const FieldType& type, const Namer& name) {
  return print(fromField(value, type, name));
}

bool ValueJson::holdsReferences(const FieldType& type) {
  return holds(type, 0);
}

}  // namespace outpost
