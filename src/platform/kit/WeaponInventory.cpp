/*
 * Turns each frame's controls into weapon switches, grenade throws and trigger input for the
 * weapon in hand. onFrame() starts the switch and throw routines, which run on over later frames;
 * the flags they hold meanwhile make it withhold fire, reload and melee. Each switch takes a fresh
 * serial and gives way once a newer one has taken another. Weapon entries and the player are
 * looked up when needed and may be absent, so the lookups can return null.
 */
#include "platform/kit/WeaponInventory.h"

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

// Clears the switching state when its switch ends in any way: finished, overridden, or its
// routine stopped with the component that ran it.
struct SwitchInProgress {
  // This type stays outside the unnamed namespace below because the header's friend declaration
  // names it, and it needs the private switching_ and switchSerial_.
  Ref<WeaponInventory> inventory;
  std::uint64_t serial;
  bool endOffhand = false;
  ~SwitchInProgress() {
    WeaponInventory* inv = inventory.get();
    // A newer switch now owns the state. If switch 4 is overridden by 5, its guard sees serial 5
    // and leaves switching_ set; clearing it would let the weapon fire halfway through switch 5.
    if (!inv || inv->switchSerial_ != serial) return;
    inv->switching_ = false;
    if (endOffhand) inv->offhandThrowActive = false;
  }
};

namespace {
struct OffhandInProgress {
  Ref<WeaponInventory> inventory;
  Ref<SceneObject> inHand;  // the grenade shown in the free hand until it leaves
  void letGo() {
    if (SceneObject* model = inHand.get()) model->setActive(false);
  }
  // Runs however the throw ends, even when its routine is destroyed while waiting, so neither the
  // model nor the flag outlives the throw. Hiding the model a second time is harmless.
  ~OffhandInProgress() {
    letGo();
    if (WeaponInventory* inv = inventory.get()) inv->offhandThrowActive = false;
  }
};
}  // namespace

WeaponUnit* WeaponInventory::unitAt(int index) const {
  if (index < 0 || index >= count()) {
    log::error("WeaponInventory on '" + object().path() + "': no weapon at " +
               std::to_string(index) + " of " + std::to_string(count()));
    return nullptr;
  }
  SceneObject* o = weaponOrder[std::size_t(index)].get();
  WeaponUnit* u = o ? o->getComponent<WeaponUnit>() : nullptr;
  if (!u) log::error("WeaponInventory: entry " + std::to_string(index) + " carries no weapon");
  return u;
}

// Quiet counterpart of unitAt(): onFrame() asks every frame, so an empty hand gives null without
// an error line.
WeaponUnit* WeaponInventory::current() const {
  if (currentWeapon < 0 || currentWeapon >= count()) return nullptr;
  SceneObject* o = weaponOrder[std::size_t(currentWeapon)].get();
  return o ? o->getComponent<WeaponUnit>() : nullptr;
}

SceneObject* WeaponInventory::player() const {
  PlayerWalker* w = PlayerWalker::find(world());
  return w ? &w->object() : nullptr;
}

PlayerVitals* WeaponInventory::vitals() const {
  SceneObject* p = player();
  return p ? p->getComponent<PlayerVitals>() : nullptr;
}

// Tests two trees, because the weapon object hangs under the camera and need not be a descendant
// of the player object.
bool WeaponInventory::isPlayersOwn(const SceneObject& o) const {
  if (&o == &object() || o.isDescendantOf(object())) return true;
  const SceneObject* p = player();
  return p && (&o == p || o.isDescendantOf(*p));
}

std::vector<Collider*> WeaponInventory::playersColliders() const {
  std::vector<Collider*> out;
  if (SceneObject* p = player()) p->getComponentsInChildren(out);
  return out;
}

// The aim node wins, then the camera, then this object's own node. In third person the start moves
// forward by the summed camera distances: 3.0 and -0.5 give 2.5 m. A negative sum counts as 0, so
// the start never moves backwards.
bool WeaponInventory::aimRay(Vec3& origin, Vec3& direction) const {
  CameraContract* cam = CameraContract::find(world());
  const Node* aim = aimNode.get();
  if (!aim) aim = cam ? &cam->node() : &node();
  origin = aim->position();
  direction = aim->forward();
  // Bullets leave from the player, not from the orbiting camera behind it.
  if (cam && cam->thirdPersonActive)
    origin += direction * std::max(0.0f, cam->zoomDistance + cam->currentDistance);
  return true;
}

void WeaponInventory::onWake() {
  // A list that was already filled is kept as it is; only direct children are collected, in child
  // order, which then decides the indices.
  if (!weaponOrder.empty()) return;
  for (const auto& child : object().children())
    if (child->getComponent<WeaponUnit>()) weaponOrder.emplace_back(child.get());
}

// An index outside the list hides every weapon.
void WeaponInventory::show(int index) {
  for (int i = 0; i < count(); ++i)
    if (SceneObject* o = weaponOrder[std::size_t(i)].get()) o->setActive(i == index);
}

void WeaponInventory::onStart() {
  show(currentWeapon);
}

Routine WeaponInventory::SelectWeapon(int index, bool offhandThrow, bool endOffhandThrow) {
  Ref<WeaponInventory> self(this);
  const std::uint64_t mine = ++switchSerial_;
  WeaponUnit* next = unitAt(index);
  if (!next || !next->haveWeapon) co_return;
  // Must be tested after each wait, before any member is touched: the inventory may have gone or a
  // newer switch begun. The null test comes first, so the serial is never read from a destroyed
  // inventory.
  auto overridden = [&] { return !self || switchSerial_ != mine; };
  SwitchInProgress guard{self, mine, endOffhandThrow};
  switching_ = true;
  if (offhandThrow)
    while (offhandThrowActive) {
      co_await nextFrame();
      if (overridden()) co_return;
    }
  World& w = world();
  // Choosing the weapon already in hand skips the lowering but still goes through the raising
  // time.
  if (index != currentWeapon) {
    const double lowered = w.time().now + lowerTime;
    // Waits at least one frame even when lowerTime is 0. With both times at 0.2, the weapons
    // change places after about 0.2 s and the switch ends after about 0.4 s.
    do {
      co_await nextFrame();
      if (overridden()) co_return;
    } while (w.time().now < lowered);
  }
  // Changed only now, so current() names the old weapon while it is being lowered.
  currentWeapon = index;
  show(index);
  lastSwitchTime = w.time().now;
  if (CameraContract* cam = CameraContract::find(w)) cam->gun = weaponOrder[std::size_t(index)];
  const double raised = w.time().now + raiseTime;
  do {
    co_await nextFrame();
    if (overridden()) co_return;
  } while (w.time().now < raised);
}

void WeaponInventory::SwitchWeapon(int index) {
  startRoutine("SelectWeapon", SelectWeapon(index, false, false));
}

Routine WeaponInventory::OffhandThrow() {
  if (offhandThrowActive || switching_ || grenadeWeaponIndex >= count()) co_return;
  WeaponUnit* grenades = unitAt(grenadeWeaponIndex);
  if (!grenades || grenades->ammo <= 0) co_return;
  Ref<WeaponInventory> self(this);
  Ref<WeaponUnit> unit(grenades);
  offhandThrowActive = true;
  OffhandInProgress guard{self, offhandModel};
  if (SceneObject* model = guard.inHand.get()) model->setActive(true);
  // The grenade leaves the hand after 0.25 s, but the throw counts as active for another 0.35 s,
  // about 0.6 s in all. Weapon input and a switch that waits for the throw are held back until
  // then.
  co_await seconds(0.25);
  guard.letGo();
  // The inventory or the grenade weapon may have been destroyed during the wait.
  if (!self || !unit) co_return;
  unit->throwGrenade();
  co_await seconds(0.35);
}

void WeaponInventory::RefillGrenades() {
  if (WeaponUnit* g = unitAt(grenadeWeaponIndex)) g->ammo = kGrenadeRefill;
}

// Searches in steps of `step`, wrapping at both ends: with 4 entries, from 0 by -1 gives -1, which
// wraps to 3. `from` itself comes last and is also the answer when nothing else is owned. An empty
// list skips the loop, so there is no division by zero.
int WeaponInventory::ownedStep(int from, int step) const {
  for (int k = 1; k <= count(); ++k) {
    const int i = ((from + step * k) % count() + count()) % count();
    SceneObject* o = weaponOrder[std::size_t(i)].get();
    WeaponUnit* u = o ? o->getComponent<WeaponUnit>() : nullptr;
    if (u && u->haveWeapon && u->kind != WeaponKind::Grenade) return i;
  }
  return from;
}

int WeaponInventory::ownedNumber(int n) const {
  int seen = 0;
  for (int i = 0; i < count(); ++i) {
    SceneObject* o = weaponOrder[std::size_t(i)].get();
    WeaponUnit* u = o ? o->getComponent<WeaponUnit>() : nullptr;
    // The count rises only for owned weapons other than grenades, because it is tested last. With
    // weapons owned at 0 and 2, n = 1 returns 2.
    if (u && u->haveWeapon && u->kind != WeaponKind::Grenade && seen++ == n) return i;
  }
  return -1;
}

void WeaponInventory::onFrame() {
  SceneObject* p = player();
  InputState* in = p ? p->getComponent<InputState>() : nullptr;
  PlayerVitals* v = p ? p->getComponent<PlayerVitals>() : nullptr;
  WeaponUnit* unit = current();
  // While game time stands still, the controls are not even polled.
  if (!in || world().time().dt <= 0) return;
  in->poll();
  if (lowered_ || (v && v->isDead())) {
    // The return below skips the zoom update at the end, so a zoom held at this moment would
    // otherwise stay on.
    if (v) v->zoomed = false;
    return;
  }
  // Later lines win: previous over next, next over a number key. -1 means no choice, and a choice
  // made during a switch is dropped, not queued.
  int wanted = -1;
  if (in->selectWeapon >= 0) wanted = ownedNumber(in->selectWeapon);
  if (in->nextWeapon) wanted = ownedStep(currentWeapon, 1);
  if (in->previousWeapon) wanted = ownedStep(currentWeapon, -1);
  if (wanted >= 0 && wanted != currentWeapon && !switching_) SwitchWeapon(wanted);

  if (in->grenadePress && unit && unit->kind != WeaponKind::Grenade) startRoutine("OffhandThrow");
  if (unit && !switching_ && !offhandThrowActive) {
    if (in->reloadPress) unit->Reload();
    if (in->meleePress) unit->Melee();
    unit->trigger(in->fireHold, in->firePress, in->fireRelease);
  }
  if (v)
    v->zoomed =
        in->zoomHold && unit && unit->kind == WeaponKind::Gun && !switching_ && !unit->reloading;
}

void WeaponInventory::onLateFrame() {
  const CameraContract* cam = CameraContract::find(world());
  const bool shown = !(cam && cam->thirdPersonActive) && !scoped;
  // Walks the child meshes only when the answer changes, not every frame.
  if (shown == viewShown_) return;
  viewShown_ = shown;
  std::vector<MeshRenderer*> meshes;
  object().getComponentsInChildren(meshes, true);
  for (MeshRenderer* mesh : meshes)
    if (mesh->viewModel) mesh->setEnabled(shown);
}

// onFrame() starts OffhandThrow by its registered name, so the two strings must stay the same.
void WeaponInventory::describe(TypeBuilder<WeaponInventory>& t) {
  t.field("weaponOrder", &WeaponInventory::weaponOrder)
      .field("currentWeapon", &WeaponInventory::currentWeapon)
      .field("lastSwitchTime", &WeaponInventory::lastSwitchTime)
      .field("offhandThrowActive", &WeaponInventory::offhandThrowActive)
      .field("grenadeWeaponIndex", &WeaponInventory::grenadeWeaponIndex)
      .field("lowerTime", &WeaponInventory::lowerTime)
      .limits(FieldRange::atLeast(0))
      .field("raiseTime", &WeaponInventory::raiseTime)
      .limits(FieldRange::atLeast(0))
      .field("aimNode", &WeaponInventory::aimNode)
      .field("offhandModel", &WeaponInventory::offhandModel)
      .field("scoped", &WeaponInventory::scoped)
      .property<bool>("switching", [](WeaponInventory& i) { return i.isSwitching(); })
      .method("SwitchWeapon", &WeaponInventory::SwitchWeapon)
      .method("RefillGrenades", &WeaponInventory::RefillGrenades)
      .method("OffhandThrow", &WeaponInventory::OffhandThrow);
}

OUTPOST_COMPONENT(WeaponInventory);

}  // namespace outpost
