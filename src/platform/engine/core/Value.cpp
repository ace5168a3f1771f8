/*
 * Gives Value its type checks: each accessor reads the stored alternative and hands any other kind
 * to mismatch, which throws a FieldError naming both kinds. Only asInt and asFloat convert,
 * between whole and floating numbers.
 */
#include "platform/engine/core/Value.h"

#include <cmath>

namespace outpost {

// Searches in order, so the first of two equal names wins; the pointer is into this record.
const Value* ValueRecord::find(const std::string& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return &value;
  return nullptr;
}

const char* Value::kindName() const {
  // Must follow the order of Value::Storage, since the variant's index picks the name: a double
  // has index 3, "float".
  static const char* names[] = {"null", "bool",  "int",    "float",     "text",  "vec2",
                                "vec3", "color", "object", "component", "array", "record"};
  return names[v.index()];
}

namespace {
[[noreturn]] void mismatch(const Value& v, const char* wanted) {
  throw FieldError(std::string("expected ") + wanted + ", got " + v.kindName());
}
}  // namespace

bool Value::asBool() const {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  mismatch(*this, "bool");
}

std::int64_t Value::asInt() const {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  // 3.0 gives 3, while 2.5 throws. The bound keeps the cast inside the 64-bit range, where
  // overflow would be undefined.
  if (auto* d = std::get_if<double>(&v);
      d && std::isfinite(*d) && std::floor(*d) == *d && std::fabs(*d) < 9.0e18)
    return std::int64_t(*d);
  mismatch(*this, "int");
}

double Value::asFloat() const {
  if (auto* d = std::get_if<double>(&v)) return *d;
  // Integers beyond 2^53 may be rounded here.
  if (auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
  mismatch(*this, "float");
}

const std::string& Value::asText() const {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  mismatch(*this, "text");
}

Vec2 Value::asVec2() const {
  if (auto* x = std::get_if<Vec2>(&v)) return *x;
  mismatch(*this, "vec2");
}

Vec3 Value::asVec3() const {
  if (auto* x = std::get_if<Vec3>(&v)) return *x;
  mismatch(*this, "vec3");
}

Color Value::asColor() const {
  if (auto* x = std::get_if<Color>(&v)) return *x;
  mismatch(*this, "color");
}

const ValueArray& Value::asArray() const {
  if (auto* x = std::get_if<ValueArray>(&v)) return *x;
  mismatch(*this, "array");
}

const ValueRecord& Value::asRecord() const {
  if (auto* x = std::get_if<ValueRecord>(&v)) return *x;
  mismatch(*this, "record");
}

}  // namespace outpost
