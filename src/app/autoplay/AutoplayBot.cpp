#include "app/autoplay/AutoplayBot.h"

#include <cmath>

#include "app/autoplay/ModeManagerView.h"
#include "app/autoplay/UiFinder.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/ExplosiveObject.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/InputState.h"
#include "platform/kit/KitLocator.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

namespace {
// Share of the aiming error corrected each frame. The view applies a look delta one frame late
// when the bot runs before the player's look controller, so a full correction would be doubled
// and the aim would swing round the target for ever; half converges either way.
constexpr float kTurnGain = 0.5f;
// What the in-play ammo shop asks for a refill.
constexpr int kRefillPrice = 200;

float wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

}  // namespace

Routine AutoplayBot::PlayFromMenu() {
  World& w = world();
  co_await seconds(0.5);
  UiFinder::press(w, "MainPlayFun");
  co_await seconds(0.3);
  if (mode == "survival") {
    UiFinder::press(w, "ModeSelectionBtn", 2);
    co_await seconds(0.2);
    UiFinder::press(w, "NextButtonFun");
    co_return;
  }
  UiFinder::press(w, "ModeSelectionBtn", 1);
  co_await seconds(0.2);
  UiFinder::press(w, "NextButtonFun");
  co_await seconds(0.3);
  if (!UiFinder::press(w, "MissionSpecificButtonCode", mission))
    log::warning("autoplay: mission " + std::to_string(mission) + " cannot be chosen");
  co_await seconds(0.2);
  UiFinder::press(w, "NextButtonFun");
}

void AutoplayBot::onFrame() {
  World& w = world();
  int scene = w.activeSceneIndex();
  if (scene != lastScene_) {
    lastScene_ = scene;
    releaseAll();
    if (scene == 0 && !menuStarted_) {
      menuStarted_ = true;
      startRoutine("PlayFromMenu", PlayFromMenu());
    }
  }
  if (scene == 1 || scene == 2) fight();
}

void AutoplayBot::releaseAll() {
  if (EngineInput* in = world().service<EngineInput>()) {
    in->setAxis(kAxisHorizontal, 0);
    in->setAxis(kAxisVertical, 0);
    if (firing_) in->releaseAction(Action::Fire);
  }
  firing_ = false;
}

void AutoplayBot::fight() {
  World& w = world();
  EngineInput& in = inputOf(w);
  Component* manager = ModeManagerView::find(w, manager_);
  if (manager && ModeManagerView::objectShown(*manager, "RevivePanel")) {
    if (takeRevive) UiFinder::press(w, "Adbutton");
    return;
  }
  if (w.timeScale() <= 0) return;
  KitLocator& kit = KitLocator::of(w);
  PlayerWalker* walker = kit.walker(w);
  LookController* look = kit.look(w);
  CameraContract* camera = kit.camera(w);
  if (!walker || !look || !camera) return;
  SceneObject& player = walker->object();
  Vec3 feet = player.node().position();
  Vec3 eye = camera->object().node().position();

  // Reload an empty clip while there is reserve; with none left, buy a refill, as a player
  // would, while the coins last.
  auto* inventory =
      camera->weaponObj ? camera->weaponObj->getComponent<WeaponInventory>() : nullptr;
  if (WeaponUnit* gun = inventory ? inventory->current() : nullptr) {
    if (gun->bulletsLeft == 0 && gun->ammo > 0 && !gun->reloading) {
      in.pressAction(Action::Reload);
      in.releaseAction(Action::Reload);
    } else if (gun->bulletsLeft == 0 && gun->ammo == 0 &&
               w.prefs().readInt(SavedProgress::TotalCash) >= kRefillPrice) {
      UiFinder::press(w, "reloadThroughCashFun");
    }
  }

  SceneObject* target = chooseTarget(feet);
  if (!target) {
    in.setAxis(kAxisVertical, 0);
    if (firing_) {
      in.releaseAction(Action::Fire);
      firing_ = false;
    }
    return;
  }
  Vec3 aim =
      target->node().position() + Vec3{0, target->getComponent<CharacterHealth>() ? 1.3f : 0.5f, 0};
  bool visible = canSee(eye, *target, aim);
  float distanceTo = (aim - eye).length();
  // A first aid kit is walked up to and used, not shot at.
  const bool pickup = target->getComponent<HealthPickup>() != nullptr;
  bool aligned = false;
  if (visible && distanceTo < 60) {
    aimAt(eye, aim, aligned);
    in.setAxis(kAxisVertical, distanceTo > (pickup ? 1.6f : 12.0f) ? 1.0f : 0.0f);
    in.setAxis(kAxisHorizontal, 0);
  } else {
    steerTowards(feet, target->node().position());
    if (look->pitch > 2 || look->pitch < -2) in.addAxisDelta(kAxisMouseY, look->pitch * 0.05f);
  }
  // Squeeze the trigger in pulses so semi-automatic guns fire too.
  if (aligned && !firing_ && !pickup) {
    in.pressAction(Action::Fire);
    firing_ = true;
  } else if (firing_) {
    in.releaseAction(Action::Fire);
    firing_ = false;
  }
  // Health pickups: use them when close.
  if (pickup && distanceTo < 2.5f) {
    in.pressAction(Action::Use);
    in.releaseAction(Action::Use);
  }
}

SceneObject* AutoplayBot::chooseTarget(Vec3 from) {
  World& w = world();
  SceneObject* best = nullptr;
  float bestDistance = 1e30f;
  for (CharacterHealth* h : w.findAll<CharacterHealth>()) {
    if (h->isDead() || h->hitPoints <= 0) continue;
    float d = distance(from, h->object().node().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &h->object();
    }
  }
  if (best) return best;
  // With no enemy left, the nearest objective: a target to destroy or a kit that completes it.
  auto consider = [&](SceneObject& o) {
    float d = distance(from, o.node().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &o;
    }
  };
  for (ExplosiveObject* e : w.findAll<ExplosiveObject>())
    if (e->object().tag() == "Destroy" && e->hitPoints > 0) consider(e->object());
  for (HealthPickup* p : w.findAll<HealthPickup>())
    if (p->removeOnUse) consider(p->object());
  return best;
}

bool AutoplayBot::canSee(Vec3 eye, SceneObject& target, Vec3 aimPoint) {
  PhysicsSystem* physics = PhysicsSystem::of(world());
  if (!physics) return false;
  Vec3 dir = aimPoint - eye;
  for (const ColliderHit& hit : physics->raycastAll(eye, dir.normalized(), dir.length() + 0.5f)) {
    Collider* c = hit.collider.get();
    if (!c) continue;
    SceneObject& o = c->object();
    if (KitLocator::of(world()).walker(world()) &&
        o.isDescendantOf(*KitLocator::of(world()).walker(world())->object().root()))
      continue;  // our own body
    return o.isDescendantOf(target) || target.isDescendantOf(o);
  }
  return true;
}

void AutoplayBot::steerTowards(Vec3 from, Vec3 to) {
  World& w = world();
  EngineInput& in = inputOf(w);
  // Caught on a corner, the player stops dead: back off and sidestep for a moment, then go on.
  const double now = w.time().now;
  if (now - lastSteerTime_ > 0.25 || distance(from, lastPosition_) > 0.3f) {
    lastPosition_ = from;
    stuckSince_ = now;
  }
  lastSteerTime_ = now;
  if (now - stuckSince_ > 1.0) {
    if (now - stuckSince_ > 1.6) stuckSince_ = now;
    in.setAxis(kAxisVertical, -1);
    in.setAxis(kAxisHorizontal, int(stuckSince_) % 2 ? 1.0f : -1.0f);
    return;
  }
  Vec3 next = to;
  if (NavigationSystem* nav = NavigationSystem::of(w); nav && nav->mesh()) {
    NavPath path = nav->mesh()->findPath(from, to);
    for (Vec3 corner : path.corners)
      if (distance(Vec3{corner.x, from.y, corner.z}, from) > 0.6f) {
        next = corner;
        break;
      }
  }
  LookController* look = KitLocator::of(w).look(w);
  float wanted = std::atan2(next.x - from.x, next.z - from.z) * kRadToDeg;
  float error = wrap180(wanted - look->yaw);
  float perUnit = look->sensitivity;
  if (auto* is = look->playerObj ? look->playerObj->getComponent<InputState>() : nullptr)
    perUnit *= is->lookSensitivity;
  float turn = std::clamp(error * kTurnGain, -12.0f, 12.0f);
  in.addAxisDelta(kAxisMouseX, perUnit > 0 ? turn / perUnit : 0);
  in.setAxis(kAxisVertical, std::fabs(error) < 45 ? 1.0f : 0.2f);
  in.setAxis(kAxisHorizontal, 0);
}

void AutoplayBot::aimAt(Vec3 eye, Vec3 point, bool& aligned) {
  World& w = world();
  EngineInput& in = inputOf(w);
  LookController* look = KitLocator::of(w).look(w);
  Vec3 d = point - eye;
  float wantedYaw = std::atan2(d.x, d.z) * kRadToDeg;
  float wantedPitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadToDeg;
  // Shots leave along the camera, which the kicks of the last shots may have turned away from
  // where the look controller points: aim with the camera itself.
  CameraContract* camera = KitLocator::of(w).camera(w);
  if (!look || !camera) return;
  const Vec3 f = camera->node().forward();
  float yawError = wrap180(wantedYaw - std::atan2(f.x, f.z) * kRadToDeg);
  float pitchError = wantedPitch - std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRadToDeg;
  float perUnit = look->sensitivity;
  if (auto* is = look->playerObj ? look->playerObj->getComponent<InputState>() : nullptr)
    perUnit *= is->lookSensitivity;
  if (perUnit <= 0) return;
  in.addAxisDelta(kAxisMouseX, std::clamp(yawError * kTurnGain, -15.0f, 15.0f) / perUnit);
  in.addAxisDelta(kAxisMouseY, -std::clamp(pitchError * kTurnGain, -15.0f, 15.0f) / perUnit);
  // Close enough to shoot when the aim line passes within a hand's width of the point, so far
  // targets are not sprayed at.
  const float tolerance = std::clamp(std::atan2(0.2f, d.length()) * kRadToDeg, 0.4f, 2.5f);
  aligned = std::fabs(yawError) < tolerance && std::fabs(pitchError) < tolerance;
}

void AutoplayBot::describe(TypeBuilder<AutoplayBot>& t) {
  t.field("mode", &AutoplayBot::mode)
      .field("mission", &AutoplayBot::mission)
      .field("takeRevive", &AutoplayBot::takeRevive)
      .method("PlayFromMenu", &AutoplayBot::PlayFromMenu);
}

OUTPOST_COMPONENT(AutoplayBot);

}  // namespace outpost
