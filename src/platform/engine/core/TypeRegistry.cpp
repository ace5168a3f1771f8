/*
 * Looks up descriptions of types, records and enums, and converts references held in a Value.
 * Types and records are declared first, built on their first lookup and then kept, so later calls
 * return the same pointer. The registry's lookups hold mutex_, and build relies on its callers for
 * that. An unknown name or type gives null, while the reference codecs throw FieldError on a Value
 * of the wrong kind.
 */
#include "platform/engine/core/TypeRegistry.h"

#include <algorithm>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"

namespace outpost {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::Text:
      return "text";
    case FieldKind::Vec2:
      return "vec2";
    case FieldKind::Vec3:
      return "vec3";
    case FieldKind::Color:
      return "color";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::ObjectRef:
      return "object";
    case FieldKind::NodeRef:
      return "node";
    case FieldKind::ComponentRef:
      return "component";
    case FieldKind::Array:
      return "array";
    case FieldKind::Record:
      return "record";
    case FieldKind::Listeners:
      return "listeners";
  }
  return "?";
}

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::Text:
      return "text";
    case ArgKind::Object:
      return "object";
  }
  return "?";
}

// Recurses through element, so a nested array reads "array of array of int"; a null element,
// record or enumeration falls back to "?" or the plain kind name.
std::string FieldType::describe() const {
  switch (kind) {
    case FieldKind::Array:
      return "array of " + (element ? element->describe() : "?");
    case FieldKind::Record:
      return record ? record->name : "record";
    case FieldKind::Enum:
      return enumeration ? enumeration->name : "enum";
    case FieldKind::Listeners:
      return eventArg == ArgKind::None ? "listeners"
                                       : std::string("listeners of ") + argKindName(eventArg);
    default:
      return fieldKindName(kind);
  }
}

// Returns a pointer into values; when two names share a number, the first one listed wins.
const std::string* EnumInfo::nameOf(int value) const {
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

const int* EnumInfo::valueOf(const std::string& name) const {
  for (auto& [n, v] : values)
    if (n == name) return &v;
  return nullptr;
}

const FieldInfo* RecordInfo::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
  // Later registrations (a derived class's) win over inherited ones of the same name.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == n) return &*it;
  return nullptr;
}

const MethodInfo* TypeInfo::method(const std::string& n) const {
  int i = methodIndex(n);
  return i < 0 ? nullptr : &methods[std::size_t(i)];
}

// Searches from the end, matching field(): the same name at 0 and 3 gives 3. The index is signed
// so the loop can end below 0.
int TypeInfo::methodIndex(const std::string& n) const {
  for (int i = int(methods.size()) - 1; i >= 0; --i)
    if (methods[std::size_t(i)].name == n) return i;
  return -1;
}

// Looks only in this type's own bases list without walking further, so a remote ancestor matches
// only if it is listed there.
bool TypeInfo::isA(const std::string& typeName) const {
  return name == typeName || std::find(bases.begin(), bases.end(), typeName) != bases.end();
}

TypeRegistry& TypeRegistry::get() {
  // Created on first use, so code that runs before main can already reach it.
  static TypeRegistry registry;
  return registry;
}

TypeInfo* TypeRegistry::build(std::type_index type) {
  if (auto it = built_.find(type); it != built_.end()) return it->second.get();
  auto decl = declared_.find(type);
  if (decl == declared_.end()) return nullptr;
  // A type asked for again during its own build gives null instead of recursing without end.
  if (std::find(building_.begin(), building_.end(), type) != building_.end()) return nullptr;
  building_.push_back(type);
  auto info = std::make_unique<TypeInfo>();
  info->name = decl->second.name;
  info->type = type;
  decl->second.build(*info);
  building_.pop_back();
  // The map holds the info by unique_ptr, so this pointer stays valid as other types are added.
  TypeInfo* raw = info.get();
  built_[type] = std::move(info);
  return raw;
}

const TypeInfo* TypeRegistry::find(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : build(it->second);
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
  std::lock_guard lock(mutex_);
  return build(type);
}

const RecordInfo* TypeRegistry::findRecord(std::type_index type) {
  std::lock_guard lock(mutex_);
  if (auto it = builtRecords_.find(type); it != builtRecords_.end()) return it->second.get();
  auto decl = declaredRecords_.find(type);
  if (decl == declaredRecords_.end()) return nullptr;
  auto info = std::make_unique<RecordInfo>();
  info->name = decl->second.name;
  RecordInfo* raw = info.get();
  // Stored before its build step fills it, unlike in build(), so the map already has the record
  // while its fields are being added.
  builtRecords_[type] = std::move(info);
  decl->second.build(*raw);
  return raw;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) {
  std::lock_guard lock(mutex_);
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() {
  std::lock_guard lock(mutex_);
  std::vector<const TypeInfo*> out;
  // Builds whatever has not been built yet, so a first call can be costly; types that build
  // returns null for are left out.
  for (auto& [name, type] : byName_)
    if (const TypeInfo* t = build(type)) out.push_back(t);
  return out;
}

const EnumInfo* findEnumInfo(std::type_index type) {
  return TypeRegistry::get().findEnum(type);
}
const RecordInfo* findRecordInfo(std::type_index type) {
  return TypeRegistry::get().findRecord(type);
}

// ---------------------------------------------------------------- reference codecs

void FieldCodec<Ref<SceneObject>>::set(Ref<SceneObject>& m, const Value& v) {
  if (v.isNull()) {
    m.reset();
    return;
  }
  if (auto* o = std::get_if<Ref<SceneObject>>(&v.v)) {
    m = *o;
    return;
  }
  if (auto* c = std::get_if<Ref<Component>>(&v.v)) {
    // A component stands for the object it is on. *c is tested first because -> on an empty
    // reference throws MissingReference.
    m = *c ? Ref<SceneObject>(&(*c)->object()) : Ref<SceneObject>();
    return;
  }
  throw FieldError(std::string("expected object, got ") + v.kindName());
}

// A node is stored as a reference to its object; one that is gone gives an empty object reference.
Value FieldCodec<Ref<Node>>::get(const Ref<Node>& v) {
  Node* n = v.get();
  return n ? Value(Ref<SceneObject>(&n->object())) : Value(Ref<SceneObject>());
}

// Goes through the object codec, so it takes the same kinds of value; filling a local first leaves
// m untouched if that throws.
void FieldCodec<Ref<Node>>::set(Ref<Node>& m, const Value& v) {
  Ref<SceneObject> o;
  FieldCodec<Ref<SceneObject>>::set(o, v);
  m = o ? Ref<Node>(&o->node()) : Ref<Node>();
}

// Stricter than the object codecs: an object is not accepted in place of a component.
Ref<Component> componentRefOf(const Value& v) {
  if (v.isNull()) return {};
  if (auto* c = std::get_if<Ref<Component>>(&v.v)) return *c;
  throw FieldError(std::string("expected component, got ") + v.kindName());
}

// The raw pointer returned doesn't follow the target's lifetime; a reference that is already empty
// gives null.
SceneObject* ArgCodec<SceneObject*>::from(const Value& v) {
  if (v.isNull()) return nullptr;
  if (auto* o = std::get_if<Ref<SceneObject>>(&v.v)) return o->get();
  if (auto* c = std::get_if<Ref<Component>>(&v.v)) return *c ? &(*c)->object() : nullptr;
  throw FieldError(std::string("expected object, got ") + v.kindName());
}

}  // namespace outpost
