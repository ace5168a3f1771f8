/*
 * Places the player's camera once a frame, after deciding which of two views applies. onLateFrame
 * takes the weapon in hand, lets the toggle and the scope change thirdPersonActive, then has
 * followPoint smooth the player's position into camPos, from which either view is built. tpState
 * remembers that orbit has run, so the first frame back in first person goes through
 * leaveThirdPerson, which hands the orbit's angles to the look controller. The orbit's reach is
 * smoothedDistance, which trails the wished zoom, plus currentDistance, a correction for
 * obstacles.
 */
#include "camera/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Smoothing.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputBindings.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/BodyModel.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookController.h"
#include "platform/kit/OriginShift.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ViewBob.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponSway.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

namespace {
// Gives an empty Ref for a null object or an absent component, so onStart can gather its parts
// without checking each one.
template <class T>
Ref<T> take(SceneObject* o) {
  return Ref<T>(o ? o->getComponent<T>() : nullptr);
}

// The look controller keeps its pitch positive looking down; the orbit counts it positive
// looking up, so that verticalMax lets the camera look up steeply and verticalMin down a bit.
float orbitPitchOf(const LookController& look) {
  return -(look.pitch + look.pitchRecoil);
}
}  // namespace

float CameraControl::ClampAngle(float angle, float min, float max) {
  const float a = std::fmod(angle, 360.0f);
  return std::clamp(a, min, max);
}

// The result is a correction to add to the zoom, not a distance: with a zoom of 6.5 and a hit at 3
// it is 3 - 6.5 - 0.5 = -4, which leaves the camera 2.5 metres out, half a metre short of the hit.
float CameraControl::AdjustLineOfSight(Vec3 target, Vec3 dir) {
  PhysicsSystem* physics = PhysicsSystem::of(world());
  if (!physics || dir.lengthSquared() <= 0) return 0;
  auto hit = physics->sphereCast(target, sphereSizeTpCol, dir.normalized(), zoomDistance, clipMask);
  if (!hit) return 0;
  if (Collider* c = hit->collider.get()) {
    const std::string& tag = c->object().tag();
    // A hit on a collider with one of these tags counts as a clear view, so it does not pull the
    // camera in.
    if (tag == "Usable" || tag == "NoHitMark") return 0;
  }
  return hit->distance - zoomDistance + rayTestPadding;
}

void CameraControl::onStart() {
  camNode_ = Ref<Node>(&node());
  SceneObject* player = playerObj.get();
  playerNode_ = Ref<Node>(player ? &player->node() : nullptr);
  mainCamNode_ = camNode_;
  vitals_ = take<PlayerVitals>(player);
  // The weapon object named by the vitals replaces the camera's own setting. This must come before
  // sway_ and inventory_ are looked up on it.
  if (vitals_) weaponObj = vitals_->weaponObj;
  SceneObject* pivotObj = object().parent();
  SceneObject* weapon = weaponObj.get();
  look_ = take<LookController>(pivotObj);
  sway_ = take<WeaponSway>(weapon);
  walker_ = take<PlayerWalker>(player);
  bob_ = take<ViewBob>(player);
  animOffsets_ = take<AnimOffsets>(pivotObj);
  inventory_ = take<WeaponInventory>(weapon);
  input_ = take<InputState>(player);
  originShift_ = take<OriginShift>(player);
  animator_ = take<Animator>(&object());
  // offsetAmt is the working copy that orbitDistance blends; offset stays untouched as the value
  // to return to.
  offsetAmt = offset;
  currentDistance = 0;
  zoomDistance = 0;
}

// A camera without a parent fails here, when a view is placed, and not in onStart, where the
// pivot's parts are just left empty.
Node& CameraControl::pivot() const {
  SceneObject* p = object().parent();
  if (!p) throw MissingReference("the camera has no view pivot above it");
  return p->node();
}

void CameraControl::onLateFrame() {
  const GameTime& time = world().time();
  const double now = time.now;
  const float dt = time.dt, sdt = time.sdt, timeScale = time.timeScale;
  // Nothing moves while time stands still; orbit also relies on this check, since it divides by
  // timeScale. The landing dip and the field of view below run regardless.
  if (timeScale > 0 && dt > 0 && sdt > 0 && now > 0) {
    weapon_ = inventory_->current();
    cameraToggle(now, dt);
    // Must follow the toggle and precede followPoint, because a scope can turn third person off
    // and camPos is built differently for each view.
    scopeSuspension(now);
    // Clears the kick once the animation has practically played out, before firstPersonView adds
    // it to the angles.
    if (animator_->normalizedTime() > 0.99f) CameraAnglesAnim = Vec3::zero();
    followPoint(now, dt, sdt, timeScale);
    if (thirdPersonActive) {
      orbit(now, sdt, timeScale);
    } else {
      if (tpState) leaveThirdPerson(now);
      firstPersonView(dt, timeScale);
    }
  }
  landingDip(now, dt);
  applyFieldOfView();
}

void CameraControl::applyFieldOfView() {
  // Every frame, paused too: the player's setting shows as soon as it changes. It is the base:
  // a scope's zoom narrows it through the camera's zoom share, so the zoom stays relative.
  if (SceneCamera* camera = object().getComponent<SceneCamera>())
    camera->fieldOfView = PlayerSettings::of(world()).fieldOfView;
}

void CameraControl::cameraToggle(double now, float dt) {
  if (!allowThirdPerson) return;
  InputState& in = *input_;
  // From first person the press itself switches the view, and tpPressState marks it as used so
  // that the release does not switch again. From third person the decision waits for the release.
  if (in.toggleCameraDown) {
    tpPressTime = now;
    tpPressState = false;
    if (!thirdPersonActive) {
      thirdPersonActive = true;
      tpPressState = true;
    }
  }
  if (in.toggleCameraHold) {
    // Holding for more than 0.2 seconds turns the toggle into a look-around, except while aiming.
    if (now > tpPressTime + 0.2 && !vitals_->zoomed) rotating = true;
    return;
  }
  // Reached only with the toggle up. A release within 30 frames' worth of time, 0.75 seconds at a
  // dt of 1/40, starts the way back to first person; orbitDistance finishes it. Setting
  // tpPressState below makes this happen once per press.
  if (now < tpPressTime + 30.0 * dt && !tpPressState) {
    if (!thirdPersonActive)
      thirdPersonActive = true;
    else if (allowFirstPerson && !tpSwitching)
      tpSwitching = true;
  }
  rotating = false;
  // If the player stood still at the end of the look-around, the turned view is kept: orbit then
  // finds nothing to undo.
  if (idleRotating) rotated = false;
  tpPressState = true;
}

// The weapon is ready once its readyTime has passed since the last switch; with no weapon in hand
// that time is 0.
bool CameraControl::weaponReady(double now) const {
  const float ready = weapon_ ? weapon_->readyTime : 0;
  return now > inventory_->lastSwitchTime + ready;
}

// Lends the first-person view to weapons that ask for it while aiming. tpScopeState records that
// third person was on, so ending the aim restores it; a player who was already in first person
// stays there.
void CameraControl::scopeSuspension(double now) {
  if (!weapon_ || !weapon_->fpZoomInThirdPerson) {
    tpScopeState = false;
    return;
  }
  if (vitals_->zoomed && thirdPersonActive && weaponReady(now)) {
    tpScopeState = true;
    thirdPersonActive = false;
  }
  if (tpScopeState && !vitals_->zoomed) {
    thirdPersonActive = true;
    tpScopeState = false;
  }
}

// Smooths three things separately: the position, the eye height (used in first person only) and
// the stance shift (used in third person only).
void CameraControl::followPoint(double now, float dt, float sdt, float timeScale) {
  Node& player = *playerNode_;
  PlayerWalker& walker = *walker_;
  targetPos =
      thirdPersonActive ? player.position() : player.position() + player.right() * walker.leanPos;

  float s = lerpSpeedAmt;
  // Snapping to the player for a moment after an origin shift keeps the smoothing from sweeping
  // across the whole shifted distance.
  if (originShift_ && now < originShift_->lastShiftTime + timeScale * 0.1) {
    tempLerpPos = player.position();  // the world just moved under the camera
  } else if (now < movingTime + 0.75) {
    lerpSpeedAmt = 0;
    s = 0;
  } else {
    SceneObject* parent = playerObj->parent();
    const bool onNormalParent =
        vitals_->detachedRoot ? parent == nullptr : parent == walker.mainObj.get();
    // After the 0.75 seconds of direct following, the smoothing time grows from 0 by at most one
    // unit per second, so the lag comes in gradually instead of jerking.
    lerpSpeedAmt = moveTowards(lerpSpeedAmt, onNormalParent ? camSmoothSpeed : 0.01f, dt);
    s = lerpSpeedAmt;
  }
  tempLerpPos = smoothDamp(tempLerpPos, targetPos, dampVel, s, kUnboundedSpeed, sdt);
  dampOrg = smoothDamp(dampOrg, walker.viewHeight, dampVelocity, walker.viewHeightSmooth,
                       kUnboundedSpeed, sdt);

  // The share of the shoulder height to add for the stance. With offsetAmt.y at 0.4, crouched
  // walking raises the orbit by 0.2, lying prone lowers it by 0.28 and aiming while swimming
  // lowers it by 0.12.
  float k = 0;
  if (walker.crouched && walker.moving)
    k = 0.5f;
  else if (walker.prone)
    k = -0.7f;
  else if (walker.swimming && vitals_->zoomed)
    k = -0.3f;
  stancePos = offsetAmt.y * k;
  stancePosAmt = lerp(stancePosAmt, stancePos, dt * 4);

  if (thirdPersonActive) {
    camPos = tempLerpPos + player.up() * stancePosAmt;
  } else {
    const AnimOffsets& anim = *animOffsets_;
    const ViewBob& bob = *bob_;
    camPos = tempLerpPos + player.right() * (anim.positionOffset.x * bob.positionBobScale.x) +
             Vec3{0, dampOrg + anim.positionOffset.y * bob.positionBobScale.y, 0};
  }
}

void CameraControl::leaveThirdPerson(double now) {
  LookController& look = *look_;
  look.lastMovedTime = now;
  look.setEnabled(false);
  // Pivot and camera both take the orbit's last angles, so the first-person view starts out facing
  // where the orbit looked.
  pivot().setRotation(Quat::euler(-vertical, horizontal, 0));
  camNode_->setRotation(pivot().rotation());
  look.setEnabled(true);
  look.yaw = horizontal;
  look.pitch = -vertical;  // back to the look controller's sign, see orbitPitchOf
  look.yawDelta = 0;
  // The recoil is already inside vertical, so it is cleared to avoid counting it twice: a pitch of
  // 10 with a recoil of -2 gave vertical -8, and the pitch is now 8 with no recoil.
  look.pitchRecoil = 0;
  look.yawRecoil = 0;
  look.storedYaw = look.storedPitch = look.baseRotation = Quat::identity();
  WeaponSway& sway = *sway_;
  // orbit switched the sway off on its first frame; leaving is where it comes back on.
  sway.setEnabled(true);
  sway.localRaise = 0;
  sway.localSide = 0;
  tpState = false;
}

void CameraControl::firstPersonView(float dt, float timeScale) {
  Node& cam = *camNode_;
  pivot().setPosition(camPos);
  cam.setPosition(camPos);
  look_->thirdPerson = false;

  const ViewBob& bob = *bob_;
  const PlayerWalker& walker = *walker_;
  // In the first second of a level the view straightens much faster, by a share of 0.8 a frame at
  // a dt of 1/40.
  if (world().time().levelTime() < 1)
    returnSpeedAmt = 32;
  else
    returnSpeedAmt = viewUnderwater ? bob.rollReturnSpeedSwim : bob.rollReturnSpeed;

  if (walker.sprinting) {
    rollAmt = bob.sprintStrafeRoll;
    // At normal speed this is 0, so sprinting adds look roll only when time is slowed.
    lookRollAmt = (1 - timeScale) * -1000 * bob.slowMoLookRoll;
  } else {
    rollAmt = bob.walkStrafeRoll;
    if (viewUnderwater)
      lookRollAmt = bob.swimLookRoll * -100;
    else if (timeScale < 1)
      lookRollAmt = (1 - timeScale) * -500 * bob.slowMoLookRoll;
    else
      lookRollAmt = bob.lookRoll * -100;
  }

  // Pulls the camera's own rotation back towards the pivot's by a share of each frame. Everything
  // added below therefore fades by itself once its cause stops.
  cam.setLocalRotation(slerp(cam.localRotation(), Quat::identity(), dt * returnSpeedAmt));

  // Rescales the per-frame offsets to 75 frames a second: 1 at a dt of 1/75, 1.875 at 1/40.
  deltaAmt = std::clamp(dt, 0.0f, 1.0f) * 75;
  const Vec3 e = cam.localEulerAngles();
  const AnimOffsets& anim = *animOffsets_;
  // The rolls use the same share as the pull-back above, so they settle instead of piling up: for
  // small angles a steady lean ends near -3 * leanAmt degrees at any frame rate.
  const float roll = dt * returnSpeedAmt;
  const Vec3 angles{
      e.x - anim.angleOffset.y * bob.angleBobScale.y * deltaAmt + deltaAmt * CameraAnglesAnim.x,
      e.y - anim.angleOffset.x * bob.angleBobScale.x * deltaAmt + deltaAmt * CameraAnglesAnim.y,
      e.z - anim.angleOffset.z * bob.angleBobScale.z * deltaAmt + deltaAmt * CameraAnglesAnim.z -
          3 * walker.leanAmt * roll - walker.inputX * rollAmt * roll -
          bob.sideSway * lookRollAmt * roll};
  tempCamAngles = Quat::euler(angles);
  cam.setLocalRotation(tempCamAngles);
}

void CameraControl::orbit(double now, float sdt, float timeScale) {
  LookController& look = *look_;
  Node& cam = *camNode_;
  Node& piv = pivot();
  const Node& player = *playerNode_;
  // First orbit frame: start from the pivot's present facing and close to the head, at 0.45 metres
  // or 0.3 when sprinting, then let the distance glide out to 65% of maxZoom, 6.5 metres by
  // default.
  if (!tpState) {
    look.lastMovedTime = now;
    look.yaw = piv.eulerAngles().y;
    camRotation = piv.rotation();
    currentDistance = 0;
    smoothedDistance = tpModeSwitchZoomDist - (walker_->sprinting ? 0.35f : 0.2f);
    zoomDistance = maxZoom * 0.65f;
    sway_->setEnabled(false);
    tpState = true;
  }

  // The weapon object takes the camera's rotation as it stands before this frame's turn.
  if (SceneObject* w = weaponObj.get()) w->node().setRotation(cam.rotation());
  look.thirdPerson = true;

  horizontal = look.yaw;
  // Looking down by 40 degrees gives -40, which the default limits hold at -25.
  vertical = ClampAngle(orbitPitchOf(look), verticalMin, verticalMax);
  // These limits cannot cut anything off after the wrap, so the call only drops full turns: 725
  // becomes 5.
  horizontal = ClampAngle(horizontal, -360, 360);

  smoothedDistance = lerp(smoothedDistance, zoomDistance, sdt * 9);
  targetPos2 = camPos + (player.up() * offsetAmt.y) * 1.25f;
  // At normal speed and an sdt of 0.025 the rotation covers about half the remaining turn (0.525);
  // dividing by timeScale makes that share larger in slow motion.
  camRotation =
      slerp(camRotation, Quat::euler(-vertical, horizontal, 0), sdt * 0.35f * 60 / timeScale);
  // The sideways part is divided by the distance because the position below multiplies it back:
  // 0.3 at 6 metres gives 0.05 here and 0.3 there. At distance 0 the last direction is kept,
  // avoiding a division by zero.
  if (smoothedDistance != 0) direction = camRotation * Vec3{-offsetAmt.x / smoothedDistance, 0, -1};

  orbitDistance(now, sdt);

  Node* moved = nullptr;
  // angleState tells which node carries the orbit: the camera alone while looking around (false),
  // or the pivot with the camera on it (true). Each change of carrier first lines the two up.
  if (lookAroundHolds(now)) {
    if (angleState) {
      piv.setRotation(cam.rotation());
      angleState = false;
    }
    // Walking during a held look-around marks the turn as temporary, to be undone when the pivot
    // takes over again.
    if (rotating && (input_->moveX != 0 || input_->moveY != 0)) {
      idleRotating = false;
      rotated = true;
    } else {
      idleRotating = true;
    }
    look.idleOrbit = true;
    cam.setRotation(camRotation);
    moved = &cam;
  } else {
    if (!angleState) {
      if (rotated) {
        // The pivot has not turned during the look-around, so its yaw is the heading to go back
        // to. horizontal was read earlier, so this takes effect from the next frame.
        look.yaw = piv.eulerAngles().y;
        rotated = false;
      }
      // Removes the offset the camera gained on its own; otherwise it would be added to the
      // pivot's.
      cam.setPosition(piv.position());
      cam.setRotation(piv.rotation());
      angleState = true;
    }
    idleRotating = false;
    look.idleOrbit = false;
    piv.setRotation(camRotation);
    moved = &piv;
  }
  // currentDistance shortens the zoom when something blocks the view, and the sideways offset
  // shrinks with it.
  moved->setPosition(camPos + direction * (currentDistance + smoothedDistance) +
                     player.up() * offsetAmt.y);

  if (!walker_->moving) {
    bob_->sideSway = 0;
    bob_->raise = 0;
  }
}

void CameraControl::orbitDistance(double now, float sdt) {
  // On the way to first person the offset slides to head height and the zoom closes in, with no
  // obstacle test.
  if (tpSwitching) {
    offsetAmt.x = lerp(offsetAmt.x, 0, sdt * 6);
    offsetAmt.y = lerp(offsetAmt.y, fpZoomHeadHeight, sdt * 6);
    zoomDistance = tpModeSwitchZoomDist;
    currentDistance = smoothDamp(currentDistance, 0, distanceVelocity, 0.075f, kUnboundedSpeed,
                                 world().time().dt);
    // Ends at 0.85 metres by default, since the smoothed distance only creeps up on 0.65. The
    // distances become zero, and leaveThirdPerson follows on the next frame.
    if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
      smoothedDistance = targetDistance = currentDistance = zoomDistance = 0;
      if (BodyModel* body = bodyModel.get()) body->switchTime = now;
      thirdPersonActive = false;
      tpSwitching = false;
    }
    return;
  }
  targetDistance = AdjustLineOfSight(targetPos2, direction);
  // Moving back out is smoothed, but a new obstacle acts at once: if the target drops from 0 to
  // -4, the result is at most -3.5 in the same frame.
  currentDistance =
      std::min(targetDistance + 0.5f, smoothDamp(currentDistance, targetDistance, distanceVelocity,
                                                 0.15f, kUnboundedSpeed, world().time().dt));
  offsetAmt.x = lerp(offsetAmt.x, offset.x, sdt * 6);
  offsetAmt.y = lerp(offsetAmt.y, offset.y, sdt * 6);
  if (vitals_->zoomed) {
    // The zoom is remembered only on the first aiming frame; later frames would overwrite it with
    // minZoom.
    if (!zoomState) {
      previousZoomDist = zoomDistance;
      zoomState = true;
    }
    // Aiming pulls in only with a ready weapon that has no melee swing delay.
    if (weaponReady(now) && weapon_ && weapon_->meleeSwingDelay == 0) zoomDistance = minZoom;
  } else {
    if (zoomState) {
      zoomDistance = previousZoomDist;
      zoomState = false;
    }
    // The wheel changes the zoom only during a held look-around: a scroll of 0.1 takes 6.5 metres
    // to 6.
    if (rotating) {
      const EngineInput* input = world().service<EngineInput>();
      const float scroll = input ? input->axis(kAxisScrollWheel) : 0;
      zoomDistance = std::clamp(zoomDistance + scroll * -5, minZoom, maxZoom);
    }
  }
}

// True when the camera may turn without the pivot: the toggle is held, or the player neither
// moves, attacks nor aims. After the trigger is released it takes another 0.1 seconds; with no
// weapon the -10 makes that test pass.
bool CameraControl::lookAroundHolds(double now) const {
  if (rotating) return true;
  const InputState& in = *input_;
  const double releasedAt = weapon_ ? weapon_->fireReleaseTime : -10;
  return in.moveX == 0 && in.moveY == 0 && !in.fireHold && !in.grenadeHold && !in.meleePress &&
         now >= releasedAt + 0.1 && !inventory_->offhandThrowActive && !constantLooking &&
         !vitals_->zoomed;
}

void CameraControl::landingDip(double now, float dt) {
  const PlayerWalker* walker = walker_.get();
  if (!walker || !bob_) return;
  // landState stays set while the player is on the ground, so one landing starts one dip. Small
  // drops under 1.25 metres do not count as leaving it.
  const bool settled = walker->fallingDistance < 1.25f && !walker->jumping;
  if (settled) {
    if (!landState) {
      landStartTime = now;
      landState = true;
    }
  } else if (landState && landStartTime + landTime < now) {
    landState = false;
  }
  // Goes down for the first half of landTime and up for the second. With the defaults the lowest
  // point is about -0.175, which gives a gunDown of about -0.05, or a third of that when aiming.
  if (now < landStartTime + landTime) {
    const float step = landAmt * std::min(0.1f, dt);
    if (now > landStartTime + landTime * 0.5)
      landValue += step;
    else
      landValue -= step;
  } else {
    // Uneven frames may leave the two halves unequal, so the remainder is dropped here.
    landValue = 0;
  }
  gunDown = landValue * (vitals_ && vitals_->zoomed ? 0.1f : 0.3f);
  bob_->jumpDip = now > movingTime + 0.75 ? gunDown : 0;
}

void CameraControl::describe(TypeBuilder<CameraControl>& t) {
  using C = CameraControl;
  // Rotations are registered as Euler angles through a getter only; the empty second function
  // stands for the setter.
  auto euler = [](Quat C::*q) {
    return std::make_pair(std::function<Vec3(C&)>([q](C& c) { return (c.*q).eulerAngles(); }),
                          std::function<void(C&, Vec3)>());
  };
  t.inherit<CameraContract>()
      .field("allowThirdPerson", &C::allowThirdPerson)
      .field("allowFirstPerson", &C::allowFirstPerson)
      .field("constantLooking", &C::constantLooking)
      .field("offset", &C::offset)
      .field("minZoom", &C::minZoom)
      .field("maxZoom", &C::maxZoom)
      .field("verticalMin", &C::verticalMin)
      .field("verticalMax", &C::verticalMax)
      .field("sphereSizeTpCol", &C::sphereSizeTpCol)
      .field("rayTestPadding", &C::rayTestPadding)
      .field("fpZoomHeadHeight", &C::fpZoomHeadHeight)
      .field("tpModeSwitchZoomDist", &C::tpModeSwitchZoomDist)
      .field("clipMask", &C::clipMask)
      .field("CameraAnglesAnim", &C::CameraAnglesAnim)
      .readOnly("tpState", &C::tpState)
      .readOnly("tpSwitching", &C::tpSwitching)
      .readOnly("tpScopeState", &C::tpScopeState)
      .field("tpPressTime", &C::tpPressTime)
      .readOnly("tpPressState", &C::tpPressState)
      .readOnly("idleRotating", &C::idleRotating)
      .readOnly("rotated", &C::rotated)
      .readOnly("angleState", &C::angleState)
      .readOnly("zoomState", &C::zoomState)
      .field("targetPos", &C::targetPos)
      .field("tempLerpPos", &C::tempLerpPos)
      .readOnly("dampVel", &C::dampVel)
      .field("camPos", &C::camPos)
      .readOnly("dampOrg", &C::dampOrg)
      .readOnly("dampVelocity", &C::dampVelocity)
      .readOnly("stancePos", &C::stancePos)
      .readOnly("stancePosAmt", &C::stancePosAmt)
      .readOnly("offsetAmt", &C::offsetAmt)
      .readOnly("horizontal", &C::horizontal)
      .readOnly("vertical", &C::vertical)
      .readOnly("direction", &C::direction)
      .readOnly("previousZoomDist", &C::previousZoomDist)
      .readOnly("smoothedDistance", &C::smoothedDistance)
      .readOnly("targetDistance", &C::targetDistance)
      .readOnly("distanceVelocity", &C::distanceVelocity)
      .readOnly("targetPos2", &C::targetPos2)
      .readOnly("deltaAmt", &C::deltaAmt)
      .readOnly("returnSpeedAmt", &C::returnSpeedAmt)
      .readOnly("rollAmt", &C::rollAmt)
      .readOnly("lookRollAmt", &C::lookRollAmt)
      .readOnly("landState", &C::landState)
      .readOnly("landStartTime", &C::landStartTime)
      .readOnly("landTime", &C::landTime)
      .readOnly("landAmt", &C::landAmt)
      .readOnly("landValue", &C::landValue)
      .readOnly("gunDown", &C::gunDown);
  auto [getRot, noSet] = euler(&C::camRotation);
  t.property<Vec3>("camRotation", getRot);
  auto [getAngles, noSet2] = euler(&C::tempCamAngles);
  t.property<Vec3>("tempCamAngles", getAngles);
}

OUTPOST_COMPONENT(CameraControl);

}  // namespace outpost
