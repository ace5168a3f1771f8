/*
 * Each late frame compares the soldier's faction with the one last dressed for, and recolours the
 * model's parts and swaps its head mesh only when the two differ.
 */
#include "ai/SoldierLook.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/SoldierContract.h"

namespace outpost {

namespace {
constexpr const char* kCloth[] = {"Torso", "LegL/Shin", "LegR/Shin", "ArmL/Sleeve", "ArmR/Sleeve"};
}  // namespace

void SoldierLook::onLateFrame() {
  if (!soldierLooked_) {
    soldierLooked_ = true;
    // Looked up once, found or not, so a model with no soldier above it doesn't repeat the search
    // every frame; it counts as faction 2 and gets the enemy look.
    soldier_ = Ref<SoldierContract>(object().getComponentInParent<SoldierContract>());
  }
  const SoldierContract* soldier = soldier_.get();
  const int faction = soldier ? soldier->factionNum : 2;
  if (faction != dressedAs_) dress(faction);
}

// A direct call lasts only while it agrees with the soldier: dress(1) on a faction 2 soldier is
// undone at the next late frame, since 2 != 1. Parts the model lacks are skipped.
void SoldierLook::dress(int faction) {
  dressedAs_ = faction;
  const bool ally = faction == 1;
  auto renderer = [&](const char* path) {
    SceneObject* part = object().find(path);
    return part ? part->getComponent<MeshRenderer>() : nullptr;
  };
  for (const char* path : kCloth)
    if (MeshRenderer* r = renderer(path)) r->colour = ally ? allyUniform : enemyUniform;
  if (MeshRenderer* r = renderer("Helmet")) r->colour = ally ? allyHelmet : enemyHelmet;
  if (MeshRenderer* r = renderer("Head")) {
    r->colour = ally ? allyUniform : enemyUniform;
    // Both meshes are named so that a change of side works in either direction.
    r->mesh = ally ? "soldier.head" : "soldier.head.scarf";
  }
}

void SoldierLook::describe(TypeBuilder<SoldierLook>& t) {
  t.field("allyUniform", &SoldierLook::allyUniform)
      .field("allyHelmet", &SoldierLook::allyHelmet)
      .field("enemyUniform", &SoldierLook::enemyUniform)
      .field("enemyHelmet", &SoldierLook::enemyHelmet)
      .method("dress", &SoldierLook::dress);
}

OUTPOST_COMPONENT(SoldierLook);

}  // namespace outpost
