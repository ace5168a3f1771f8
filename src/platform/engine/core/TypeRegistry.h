// The reflection registry: each component type declares, beside its class, its fields and the
// methods that scene files, scheduling by name, messages and the console may call.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/core/FieldRange.h"
#include "platform/engine/core/Value.h"

namespace outpost {

class Component;
class SceneObject;
class Node;
class Routine;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Text,
  Vec2,
  Vec3,
  Color,
  Enum,
  ObjectRef,
  NodeRef,
  ComponentRef,
  Array,
  Record,
  Listeners  // an Event: wired listeners, each a target, a component type, a method, an argument
};
const char* fieldKindName(FieldKind kind);

// What a registered method takes, and what an event hands to its listeners.
enum class ArgKind { None, Bool, Int, Float, Text, Object };
const char* argKindName(ArgKind kind);

struct RecordInfo;
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* nameOf(int value) const;
  const int* valueOf(const std::string& name) const;
};

// The shape of a field: its kind, and for arrays, records, enums and component references the
// type they hold.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  std::shared_ptr<const FieldType> element;  // arrays
  const RecordInfo* record = nullptr;        // records
  const EnumInfo* enumeration = nullptr;     // enums
  std::string componentTypeName;             // component references
  // Finds the referenced component on an object (component references only).
  Component* (*pickComponent)(SceneObject&) = nullptr;
  ArgKind eventArg = ArgKind::None;  // listener lists: the argument the event fires with
  // The numbers it may hold: each component of a vector, each element of an array of them.
  std::optional<FieldRange> range;
  std::string describe() const;
  static FieldType of(FieldKind k) {
    FieldType t;
    t.kind = k;
    return t;
  }
};

struct FieldInfo {
  std::string name;
  FieldType type;
  bool readOnly = false;
  bool isStatic = false;
  std::function<Value(void* owner)> get;
  std::function<void(void* owner, const Value&)> set;
};

struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* field(const std::string& n) const;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool startsRoutine = false;
  std::function<Value(Component&, const Value* arg)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<std::string> bases;

  const FieldInfo* field(const std::string& n) const;
  const MethodInfo* method(const std::string& n) const;
  int methodIndex(const std::string& n) const;
  const MethodInfo& methodAt(int index) const { return methods.at(std::size_t(index)); }
  bool isA(const std::string& typeName) const;
};

template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;

class TypeRegistry {
 public:
  static TypeRegistry& get();

  // Declares a component type; its describe() runs when the registry is first used.
  template <class T>
  static bool declare(const char* name);
  template <class T>
  static bool declareRecord(const char* name);
  template <class E>
  static bool declareEnum(const char* name, std::vector<std::pair<std::string, int>> values);

  const TypeInfo* find(const std::string& name);
  const TypeInfo* find(std::type_index type);
  const RecordInfo* findRecord(std::type_index type);
  const EnumInfo* findEnum(std::type_index type);
  std::vector<const TypeInfo*> all();

 private:
  struct Declaration {
    std::string name;
    std::type_index type;
    std::function<void(TypeInfo&)> build;
  };
  struct RecordDeclaration {
    std::string name;
    std::function<void(RecordInfo&)> build;
  };
  TypeInfo* build(std::type_index type);

  // Scene files are read on a worker thread while the game thread looks types up; both may be
  // the first to build a type. Recursive: building a type looks up its records and bases.
  std::recursive_mutex mutex_;
  std::map<std::type_index, Declaration> declared_;
  std::map<std::type_index, std::unique_ptr<TypeInfo>> built_;
  std::map<std::string, std::type_index> byName_;
  std::map<std::type_index, RecordDeclaration> declaredRecords_;
  std::map<std::type_index, std::unique_ptr<RecordInfo>> builtRecords_;
  std::map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
  std::vector<std::type_index> building_;
};

}  // namespace outpost

#include "platform/engine/core/FieldCodec.h"

namespace outpost {

template <class... A>
struct FirstArg {
  using type = void;
};
template <class A>
struct FirstArg<A> {
  using type = std::decay_t<A>;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A public field, readable and writable.
  template <class C, class M>
  TypeBuilder& field(const char* name, M C::*member) {
    return addMember(name, member, false);
  }
  // A private or computed field that tests and the console may observe but not change.
  template <class C, class M>
  TypeBuilder& readOnly(const char* name, M C::*member) {
    return addMember(name, member, true);
  }
  // A process-wide field, readable through any instance.
  template <class M>
  TypeBuilder& staticField(const char* name, M* variable, bool readOnly = false) {
    FieldInfo f;
    f.name = name;
    f.type = FieldCodec<M>::type();
    f.readOnly = readOnly;
    f.isStatic = true;
    f.get = [variable](void*) { return FieldCodec<M>::get(*variable); };
    f.set = [variable](void*, const Value& v) { FieldCodec<M>::set(*variable, v); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A field backed by a getter and an optional setter on the component.
  template <class M>
  TypeBuilder& property(const char* name, std::function<M(T&)> getter,
                        std::function<void(T&, M)> setter = {}) {
    FieldInfo f;
    f.name = name;
    f.type = FieldCodec<M>::type();
    f.readOnly = !setter;
    f.get = [getter](void* o) { return FieldCodec<M>::get(getter(*static_cast<T*>(o))); };
    if (setter)
      f.set = [setter](void* o, const Value& v) {
        M m{};
        FieldCodec<M>::set(m, v);
        setter(*static_cast<T*>(o), std::move(m));
      };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class C, class R, class... A>
  TypeBuilder& method(const char* name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    static_assert(sizeof...(A) <= 1, "registered methods take no argument or one");
    MethodInfo m;
    m.name = name;
    m.startsRoutine = std::is_same_v<R, Routine>;
    if constexpr (sizeof...(A) == 1) m.arg = ArgCodec<typename FirstArg<A...>::type>::kind;
    std::string methodName = name;
    m.invoke = [fn, methodName](Component& c, const Value* arg) -> Value {
      T& self = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) {
        return callAndWrap<R>(self, methodName, [&] { return (self.*fn)(); });
      } else {
        if (!arg) throw FieldError("method " + methodName + " needs an argument");
        using Arg = typename FirstArg<A...>::type;
        Arg a = ArgCodec<Arg>::from(*arg);
        return callAndWrap<R>(self, methodName, [&] { return (self.*fn)(a); });
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <class C, class R, class... A>
  TypeBuilder& method(const char* name, R (C::*fn)(A...) const) {
    static_assert(sizeof...(A) <= 1);
    MethodInfo m;
    m.name = name;
    if constexpr (sizeof...(A) == 1) m.arg = ArgCodec<typename FirstArg<A...>::type>::kind;
    std::string methodName = name;
    m.invoke = [fn, methodName](Component& c, const Value* arg) -> Value {
      const T& self = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) {
        return wrapResult<R>([&] { return (self.*fn)(); });
      } else {
        if (!arg) throw FieldError("method " + methodName + " needs an argument");
        using Arg = typename FirstArg<A...>::type;
        Arg a = ArgCodec<Arg>::from(*arg);
        return wrapResult<R>([&] { return (self.*fn)(a); });
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  // Takes over the fields and methods of a registered base class.
  template <class Base>
  TypeBuilder& inherit();

  // Narrows the numbers the field registered last may hold, as its comment states them.
  TypeBuilder& limits(FieldRange range) {
    FieldType& type = info_.fields.at(info_.fields.size() - 1).type;
    if (type.kind == FieldKind::Array && type.element) {
      auto element = std::make_shared<FieldType>(*type.element);
      element->range = element->range ? element->range->within(range) : range;
      type.element = std::move(element);
    } else {
      type.range = type.range ? type.range->within(range) : range;
    }
    return *this;
  }

 private:
  template <class C, class M>
  TypeBuilder& addMember(const char* name, M C::*member, bool readOnly) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.type = FieldCodec<M>::type();
    f.readOnly = readOnly;
    f.get = [member](void* o) { return FieldCodec<M>::get(static_cast<T*>(o)->*member); };
    f.set = [member](void* o, const Value& v) {
      FieldCodec<M>::set(static_cast<T*>(o)->*member, v);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class R, class F>
  static Value wrapResult(F&& call) {
    if constexpr (std::is_void_v<R>) {
      call();
      return {};
    } else {
      return FieldCodec<std::decay_t<R>>::get(call());
    }
  }
  template <class R, class F>
  static Value callAndWrap(T& self, const std::string& name, F&& call);

  TypeInfo& info_;
};

template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <class M>
  RecordBuilder& field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.type = FieldCodec<M>::type();
    f.get = [member](void* o) { return FieldCodec<M>::get(static_cast<T*>(o)->*member); };
    f.set = [member](void* o, const Value& v) {
      FieldCodec<M>::set(static_cast<T*>(o)->*member, v);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  RecordInfo& info_;
};

template <class T>
bool TypeRegistry::declare(const char* name) {
  auto& r = get();
  std::lock_guard lock(r.mutex_);
  std::type_index type = typeid(T);
  r.declared_.insert_or_assign(type, Declaration{name, type, [](TypeInfo& info) {
                                                   info.create = [] {
                                                     return std::unique_ptr<Component>(new T());
                                                   };
                                                   TypeBuilder<T> builder(info);
                                                   T::describe(builder);
                                                 }});
  r.byName_.insert_or_assign(name, type);
  return true;
}

template <class T>
bool TypeRegistry::declareRecord(const char* name) {
  std::lock_guard lock(get().mutex_);
  get().declaredRecords_.insert_or_assign(std::type_index(typeid(T)),
                                          RecordDeclaration{name, [](RecordInfo& info) {
                                                              RecordBuilder<T> builder(info);
                                                              T::describe(builder);
                                                            }});
  return true;
}

template <class E>
bool TypeRegistry::declareEnum(const char* name, std::vector<std::pair<std::string, int>> values) {
  auto info = std::make_unique<EnumInfo>();
  info->name = name;
  info->values = std::move(values);
  std::lock_guard lock(get().mutex_);
  get().enums_.insert_or_assign(std::type_index(typeid(E)), std::move(info));
  return true;
}

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::inherit() {
  static_assert(std::is_base_of_v<Base, T>);
  const TypeInfo* base = TypeRegistry::get().find(std::type_index(typeid(Base)));
  if (!base) return *this;
  // Accessors of the base take a Base*; our owner pointer is a T*, so adjust it.
  for (FieldInfo f : base->fields) {
    auto get = f.get;
    auto set = f.set;
    f.get = [get](void* o) { return get(static_cast<Base*>(static_cast<T*>(o))); };
    if (set)
      f.set = [set](void* o, const Value& v) { set(static_cast<Base*>(static_cast<T*>(o)), v); };
    info_.fields.push_back(std::move(f));
  }
  for (const MethodInfo& m : base->methods) info_.methods.push_back(m);
  info_.bases.push_back(base->name);
  for (const auto& b : base->bases) info_.bases.push_back(b);
  return *this;
}

}  // namespace outpost

// Registers a component type under its class name; put it in the class's .cpp file.
#define OUTPOST_COMPONENT(T)                                  \
  [[maybe_unused]] static const bool outpost_registered_##T = \
      ::outpost::TypeRegistry::declare<T>(#T)
#define OUTPOST_RECORD(T)                                 \
  [[maybe_unused]] static const bool outpost_record_##T = \
      ::outpost::TypeRegistry::declareRecord<T>(#T)
