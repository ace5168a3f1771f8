/*
 * Reads a scene's manager through its registered type information: the component is found by type
 * name, then its fields are looked up by name and tested for their kind. A missing field, or one
 * of another kind, gives false or 0 instead of an error.
 */
#include "app/autoplay/ModeManagerView.h"

#include "platform/engine/core/World.h"

namespace outpost {

namespace {
Value fieldValue(Component& manager, const char* name) {
  const FieldInfo* f = manager.typeInfo().field(name);
  // The getter takes an untyped owner, so it is given the address of the complete object, which
  // dynamic_cast to void* yields.
  return f ? f->get(dynamic_cast<void*>(&manager)) : Value{};
}

bool shown(const Value& v) {
  auto* o = std::get_if<Ref<SceneObject>>(&v.v);
  return o && *o && (*o)->activeInHierarchy();
}
}  // namespace

Component* ModeManagerView::find(World& world) {
  for (Component* c : world.findAll<Component>(true))
    if (c->typeName() == "LevelManager" || c->typeName() == "SurvivalModeManager") return c;
  return nullptr;
}

Component* ModeManagerView::find(World& world, Ref<Component>& remembered) {
  if (!remembered) remembered = Ref<Component>(find(world));
  return remembered.get();
}

bool ModeManagerView::panelShown(Component& manager, int index) {
  Value v = fieldValue(manager, "LevelPanels");
  if (!v.is<ValueArray>() || index < 0 || std::size_t(index) >= v.asArray().size()) return false;
  return shown(v.asArray()[std::size_t(index)]);
}

bool ModeManagerView::objectShown(Component& manager, const char* field) {
  return shown(fieldValue(manager, field));
}

int ModeManagerView::intField(Component& manager, const char* field) {
  Value v = fieldValue(manager, field);
  return v.is<std::int64_t>() ? int(v.asInt()) : 0;
}

}  // namespace outpost
