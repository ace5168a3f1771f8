/*
 * Turns the trigger and melee controls into hitscan shots, swings or thrown grenades, and moves
 * rounds from the reserve into the clip. trigger() passes a pull to Fire(), which checks ready()
 * and branches on the weapon's kind; a gun goes on through shoot() to showShot(). Shots, swings
 * and throws share lastFireTime, so whichever came last holds back the next one for fireRate
 * seconds. Swings and reloads run as routines that can wait over several frames, and reloading
 * blocks everything else meanwhile. Aim, ownership of colliders and switching state come from the
 * inventory above the weapon, without which it never fires.
 */
#include "platform/kit/WeaponUnit.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/CombatEffects.h"
#include "platform/kit/DamageRouter.h"
#include "platform/kit/Grenade.h"
#include "platform/kit/KitLocator.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/ShotSpread.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponSway.h"

namespace outpost {

namespace {
// The registration is a side effect of initialising this constant, so nothing needs to read it.
// The numbers follow the order of the enum in the header and have to change with it.
[[maybe_unused]] const bool kindRegistered =
    TypeRegistry::declareEnum<WeaponKind>("WeaponKind", {{"Gun", 0}, {"Melee", 1}, {"Grenade", 2}});

// A shot into the open sky still draws its tracer this far, metres.
constexpr float kMissTracerLength = 120;
// Metres in front of the player's muzzle where its tracer starts.
constexpr float kTracerSkip = 3;

// The first hit along a ray that is not part of the player, or null.
const ColliderHit* firstForeignHit(const std::vector<ColliderHit>& hits,
                                   const WeaponInventory& inv) {
  // Takes the first match in list order and compares no distances itself. The result points into
  // the caller's vector, so it is valid only while that vector lives.
  for (const ColliderHit& h : hits) {
    const Collider* c = h.collider.get();
    if (c && !inv.isPlayersOwn(c->object())) return &h;
  }
  return nullptr;
}
}  // namespace

WeaponInventory* WeaponUnit::inventory() const {
  return object().getComponentInParent<WeaponInventory>();
}

// Only the first start records the reserve; a later one would otherwise take a partly used reserve
// as the starting amount.
void WeaponUnit::onStart() {
  if (recorded_) return;
  recorded_ = true;
  startingAmmo_ = ammo;
}

// Without this reset ready() and Reload() would go on refusing after the weapon is taken out
// again. An interrupted reload costs no ammunition, as the routine moves rounds only after its
// wait.
void WeaponUnit::onDisabled() {
  // Put away in the middle of a reload: the routine is gone, so is the reload.
  reloading = false;
}

// Both waits must be over: a shot at 10.0 s with a fireRate of 0.1 allows the next at 10.1 s. The
// initial lastFireTime of -10 lets a new weapon fire at time zero.
bool WeaponUnit::ready() const {
  const WeaponInventory* inv = inventory();
  if (!haveWeapon || !isActiveAndEnabled() || reloading || !inv) return false;
  const double now = world().time().now;
  return !inv->isSwitching() && !inv->isLowered() && now >= inv->lastSwitchTime + readyTime &&
         now >= lastFireTime + fireRate;
}

void WeaponUnit::trigger(bool held, bool pressed, bool released) {
  const double now = world().time().now;
  if (pressed) shootStartTime = now;
  if (released) fireReleaseTime = now;
  // Only an automatic gun repeats while held. Melee weapons and grenades need a new press whatever
  // semiAuto says.
  const bool pull = kind == WeaponKind::Gun && !semiAuto ? held : pressed;
  if (pull) Fire();
}

bool WeaponUnit::Fire() {
  if (!ready()) return false;
  World& w = world();
  switch (kind) {
    case WeaponKind::Melee:
      // Timed from the start of the swing, so meleeSwingDelay runs within the fireRate interval
      // and does not add to it.
      lastFireTime = w.time().now;
      startRoutine("Swing", Swing(meleeDamage, true));
      return true;
    case WeaponKind::Grenade:
      lastFireTime = w.time().now;
      return throwGrenade();
    case WeaponKind::Gun:
      break;
  }
  if (bulletsLeft <= 0) {
    lastFireTime = w.time().now;  // one click per shot's time, not one per frame
    if (ammo > 0)
      Reload();
    else
      KitSounds::play(w, emptySound, node().position());
    // False even when a reload has just begun, because nothing left the weapon.
    return false;
  }
  shoot();
  if (bulletsLeft == 0 && ammo > 0) Reload();
  return true;
}

void WeaponUnit::shoot() {
  World& w = world();
  // A shot costs one round however many pellets it has: with 8 pellets, bulletsLeft still goes
  // from 5 to 4.
  --bulletsLeft;
  lastFireTime = w.time().now;
  WeaponInventory* inv = inventory();
  Vec3 origin, aim;
  if (!inv || !inv->aimRay(origin, aim)) return;
  KitSounds::play(w, fireSound, origin);
  const PlayerVitals* vitals = inv->vitals();
  const float cone = vitals && vitals->zoomed ? zoomSpread : spread;
  std::vector<Vec3> stops;
  if (PhysicsSystem* physics = w.system<PhysicsSystem>()) {
    // Each pellet scatters, hits and does damage on its own, so 8 pellets of 25 can deal 25 eight
    // times to one target. A count below 1 still fires one.
    for (int i = 0; i < std::max(1, pellets); ++i) {
      const Vec3 dir = ShotSpread::scatter(aim, cone, w.random());
      auto hits = physics->raycastAll(origin, dir, range, hitMask);
      const ColliderHit* h = firstForeignHit(hits, *inv);
      Collider* c = h ? h->collider.get() : nullptr;
      if (!c) {
        // The cap affects only the tracer: with a range of 200 a miss is drawn to 120 m, while
        // hits count out to the full 200.
        stops.push_back(origin + dir * std::min(range, kMissTracerLength));
        continue;
      }
      stops.push_back(h->point);
      CombatEffects::impact(w, h->point, h->normal, ImpactSurface::of(c->object()));
      DamageRouter::apply(c->object(), damage, DamageSource::player(origin));
    }
  }
  showShot(origin, stops);
  // Added after the rays are cast, so a shot's recoil moves only later shots. A recoil of 1.2
  // gives -1.2 of pitch and between -0.36 and 0.36 sideways.
  if (auto* look = KitLocator::of(w).look(w))
    look->addRecoil(-recoil, w.random().range(-0.3f, 0.3f) * recoil);
}

void WeaponUnit::showShot(Vec3 origin, const std::vector<Vec3>& stops) {
  World& w = world();
  WeaponInventory* inv = inventory();
  if (WeaponSway* sway = inv ? inv->object().getComponent<WeaponSway>() : nullptr)
    sway->addKick(recoil);
  const CameraContract* cam = CameraContract::find(w);
  // Bullets come from the gun as the player sees it; in third person from where they start.
  Vec3 from = origin;
  if (cam && !cam->thirdPersonActive) {
    from = node().transformPoint(muzzle);
    const Node& eye = cam->node();
    // The flash is placed in the camera's own space, so the muzzle is converted from world space
    // first.
    const Vec3 inCamera = Mat4::view(eye.position(), eye.rotation()).transformPoint(from);
    CombatEffects::muzzleFlash(w, inCamera, Vec3::forward(), flashSize, true);
  }
  if (!semiAuto && !stops.empty()) {
    // Seen from right behind the gun, a tracer from the muzzle itself would fill the view.
    const Vec3 path = stops.front() - from;
    // Skipping at most half the path keeps the start short of the stop: a hit 4 m away starts the
    // tracer at 2 m, one at 50 m at 3 m. Only the first pellet gets a tracer.
    const float skip = std::min(kTracerSkip, path.length() * 0.5f);
    CombatEffects::tracer(w, from + path.normalized() * skip, stops.front());
  }
}

void WeaponUnit::Reload() {
  if (kind != WeaponKind::Gun || reloading || bulletsLeft >= bulletsPerClip || ammo <= 0) return;
  if (!isActiveAndEnabled()) return;
  // Started by name, so this text must match the method name registered in describe().
  startRoutine("ReloadRoutine");
}

Routine WeaponUnit::ReloadRoutine() {
  reloading = true;
  KitSounds::play(world(), reloadSound, node().position());
  if (reloadTime > 0) co_await seconds(reloadTime);
  // Counted after the wait, from the amounts as they are then. With 12 of 30 in the clip and 10 in
  // reserve, min(18, 10) moves 10, leaving 22 and 0.
  const int take = std::min(bulletsPerClip - bulletsLeft, ammo);
  if (take > 0) {
    ammo -= take;
    bulletsLeft += take;
  }
  reloading = false;
}

void WeaponUnit::Melee() {
  if (kind == WeaponKind::Melee) {
    Fire();
    return;
  }
  // A bash uses no rounds but obeys the same readiness as a shot, so it is refused during a reload
  // and delays the next shot by fireRate.
  if (!ready()) return;
  lastFireTime = world().time().now;
  startRoutine("Swing", Swing(meleeDamage, false));
}

Routine WeaponUnit::Swing(float blow, bool withMeleeWeapon) {
  if (meleeSwingDelay > 0) co_await seconds(meleeSwingDelay);
  // Everything is looked up after the delay, so the blow follows the aim at the moment it lands
  // and no pointer is held across the wait.
  WeaponInventory* inv = inventory();
  PhysicsSystem* physics = world().system<PhysicsSystem>();
  Vec3 origin, aim;
  if (!inv || !physics || !inv->aimRay(origin, aim)) co_return;
  KitSounds::play(world(), fireSound, origin);
  auto hits = physics->raycastAll(origin, aim, meleeRange, hitMask);
  if (const ColliderHit* h = firstForeignHit(hits, *inv))
    if (Collider* c = h->collider.get()) {
      CombatEffects::impact(world(), h->point, h->normal, ImpactSurface::of(c->object()));
      DamageRouter::apply(c->object(), blow, DamageSource::player(origin, withMeleeWeapon));
    }
}

bool WeaponUnit::throwGrenade() {
  if (ammo <= 0) return false;
  WeaponInventory* inv = inventory();
  Vec3 origin, aim;
  if (!inv || !inv->aimRay(origin, aim)) return false;
  // Spent only once there is an aim to throw along, so a throw that fails above keeps its grenade.
  --ammo;
  World& w = world();
  KitSounds::play(w, throwSound, origin);
  SceneObject& g = w.createObject("Grenade");
  g.node().setPosition(origin + aim * 0.6f);
  auto* ball = g.addComponent<SphereCollider>();
  ball->isStatic = false;
  ball->setRadius(0.06f);
  auto* body = g.addComponent<RigidBody>();
  body->mass = 0.4f;
  body->bounce = 0.3f;
  body->applySettings();
  // The grenade as it flies: an olive ball with its lever.
  SceneObject& shell = w.createObject("Shell", &g);
  // The scale sits on a child object, leaving the grenade's own node, which carries the collider
  // and body, unscaled.
  shell.node().setLocalScale({0.11f, 0.13f, 0.11f});
  auto* look = shell.addComponent<MeshRenderer>();
  look->shape = MeshShape::Sphere;
  look->colour = {0.3f, 0.35f, 0.2f, 1};
  SceneObject& lever = w.createObject("Lever", &g);
  lever.node().setLocalPosition({0, 0.06f, 0.02f});
  lever.node().setLocalScale({0.025f, 0.03f, 0.07f});
  lever.addComponent<MeshRenderer>()->colour = {0.55f, 0.55f, 0.5f, 1};
  auto* grenade = g.addComponent<Grenade>();
  grenade->fuseTime = fuseTime;
  grenade->radius = blastRadius;
  grenade->damage = blastDamage;
  grenade->explosionSound = explosionSound;
  // Called once fuse, radius, damage and sound are all set.
  grenade->light();
  // The extra 2 m/s upwards arcs the throw: a level one at 14 m/s leaves at about 14.1 m/s.
  body->setVelocity(aim * throwSpeed + Vec3{0, 2, 0});
  // It leaves the hand through the player's own body.
  if (PhysicsSystem* physics = w.system<PhysicsSystem>())
    for (Collider* own : inv->playersColliders()) physics->ignoreCollision(*ball, *own);
  return true;
}

void WeaponUnit::describe(TypeBuilder<WeaponUnit>& t) {
  // Each limits() belongs to the field just before it, so keep the pairs together when adding or
  // moving fields.
  t.field("kind", &WeaponUnit::kind)
      .field("haveWeapon", &WeaponUnit::haveWeapon)
      .field("ammo", &WeaponUnit::ammo)
      .limits(FieldRange::atLeast(0))
      .field("bulletsPerClip", &WeaponUnit::bulletsPerClip)
      .limits(FieldRange::atLeast(1))
      .field("bulletsLeft", &WeaponUnit::bulletsLeft)
      .limits(FieldRange::atLeast(0))
      .field("reloadTime", &WeaponUnit::reloadTime)
      .limits(FieldRange::atLeast(0))
      .field("fireRate", &WeaponUnit::fireRate)
      .limits(FieldRange::atLeast(0))
      .field("semiAuto", &WeaponUnit::semiAuto)
      .field("damage", &WeaponUnit::damage)
      .field("range", &WeaponUnit::range)
      .field("spread", &WeaponUnit::spread)
      .field("zoomSpread", &WeaponUnit::zoomSpread)
      .field("pellets", &WeaponUnit::pellets)
      .limits(FieldRange::atLeast(1))
      .field("recoil", &WeaponUnit::recoil)
      .field("silentShots", &WeaponUnit::silentShots)
      .field("hitMask", &WeaponUnit::hitMask)
      .field("readyTime", &WeaponUnit::readyTime)
      .field("fpZoomInThirdPerson", &WeaponUnit::fpZoomInThirdPerson)
      .field("muzzle", &WeaponUnit::muzzle)
      .field("flashSize", &WeaponUnit::flashSize)
      .field("zoomFactor", &WeaponUnit::zoomFactor)
      .field("zoomLookScale", &WeaponUnit::zoomLookScale)
      .field("scopeOverlay", &WeaponUnit::scopeOverlay)
      .field("meleeSwingDelay", &WeaponUnit::meleeSwingDelay)
      .field("meleeRange", &WeaponUnit::meleeRange)
      .field("meleeDamage", &WeaponUnit::meleeDamage)
      .field("throwSpeed", &WeaponUnit::throwSpeed)
      .field("fuseTime", &WeaponUnit::fuseTime)
      .field("blastRadius", &WeaponUnit::blastRadius)
      .field("blastDamage", &WeaponUnit::blastDamage)
      .field("fireSound", &WeaponUnit::fireSound)
      .field("emptySound", &WeaponUnit::emptySound)
      .field("reloadSound", &WeaponUnit::reloadSound)
      .field("throwSound", &WeaponUnit::throwSound)
      .field("explosionSound", &WeaponUnit::explosionSound)
      .field("shootStartTime", &WeaponUnit::shootStartTime)
      .field("fireReleaseTime", &WeaponUnit::fireReleaseTime)
      .readOnly("lastFireTime", &WeaponUnit::lastFireTime)
      .readOnly("reloading", &WeaponUnit::reloading)
      .property<int>("startingAmmo", [](WeaponUnit& u) { return u.startingAmmo(); })
      .property<bool>("meleeWeapon", [](WeaponUnit& u) { return u.meleeWeapon(); })
      .method("Fire", &WeaponUnit::Fire)
      .method("Reload", &WeaponUnit::Reload)
      .method("Melee", &WeaponUnit::Melee)
      .method("ReloadRoutine", &WeaponUnit::ReloadRoutine);
}

OUTPOST_COMPONENT(WeaponUnit);

}  // namespace outpost
