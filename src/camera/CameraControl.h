// The player's camera on the main camera object: follows the player at eye height with bob,
// roll and the landing dip in first person, orbits and zooms with a clear line of sight in
// third person, and switches between the two on the camera toggle.
#pragma once

#include <cstdint>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/physics/LayerMatrix.h"
#include "platform/kit/CameraContract.h"

namespace outpost {

class AnimOffsets;
class Animator;
class InputState;
class LookController;
class Node;
class OriginShift;
class PlayerVitals;
class PlayerWalker;
class ViewBob;
class WeaponInventory;
class WeaponSway;
class WeaponUnit;

class CameraControl : public CameraContract {
 public:
  // --- Settings
  bool allowThirdPerson = true;
  bool allowFirstPerson = true;
  bool constantLooking = false;
  Vec2 offset;                         ///< Shoulder offset: x sideways, y height, metres.
  float minZoom = 1.45f;               ///< Metres; also the aimed zoom.
  float maxZoom = 10;                  ///< Metres.
  float verticalMin = -25;             ///< Degrees of orbit pitch (positive looks up).
  float verticalMax = 85;              ///< Degrees.
  float sphereSizeTpCol = 0.3f;        ///< Radius of the line-of-sight cast, metres.
  float rayTestPadding = -0.5f;        ///< Metres; negative keeps the camera short of a hit.
  float fpZoomHeadHeight = 1.27f;      ///< Height the offset blends to on the way back, metres.
  float tpModeSwitchZoomDist = 0.65f;  ///< Orbit distance while switching modes, metres.
  std::uint32_t clipMask = kAllLayers;
  Vec3 CameraAnglesAnim;  ///< Animated kick, degrees per 75 frames; written by the kick.
  // --- Mode state
  bool tpState = false;
  bool tpSwitching = false;
  bool tpScopeState = false;
  double tpPressTime = 0;
  bool tpPressState = true;
  bool idleRotating = false;
  bool rotated = false;
  bool angleState = false;
  bool zoomState = false;

  // --- Follow point
  Vec3 targetPos{1, 1, 1};
  Vec3 tempLerpPos{1, 1, 1};
  Vec3 dampVel;
  Vec3 camPos;
  float dampOrg = 0, dampVelocity = 0;
  float stancePos = 0, stancePosAmt = 0;

  // --- Third person
  Vec2 offsetAmt;
  float horizontal = 0, vertical = 0;
  Quat camRotation;
  Vec3 direction;
  float previousZoomDist = 0;
  float smoothedDistance = 0;
  float targetDistance = 0;
  float distanceVelocity = 0;
  Vec3 targetPos2;

  // --- First-person view
  Quat tempCamAngles;
  float deltaAmt = 0;
  float returnSpeedAmt = 4;
  float rollAmt = 0, lookRollAmt = 0;

  // --- Landing dip
  bool landState = false;
  double landStartTime = 0;
  float landTime = 0.35f;
  float landAmt = 1.0f;
  float landValue = 0;
  float gunDown = 0;

  // `angle` wrapped into (-360, 360) keeping its sign, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // How much nearer than `zoomDistance` the camera must sit to see `target` along `direction`:
  // 0 when clear, else the hit distance - zoomDistance + rayTestPadding.
  float AdjustLineOfSight(Vec3 target, Vec3 direction);

  void onStart() override;
  void onLateFrame() override;
  static void describe(TypeBuilder<CameraControl>& t);

 private:
  void cameraToggle(double now, float dt);
  void scopeSuspension(double now);
  void followPoint(double now, float dt, float sdt, float timeScale);
  void leaveThirdPerson(double now);
  void firstPersonView(float dt, float timeScale);
  void orbit(double now, float sdt, float timeScale);
  void orbitDistance(double now, float sdt);
  bool lookAroundHolds(double now) const;
  void landingDip(double now, float dt);
  bool weaponReady(double now) const;
  void applyFieldOfView();
  Node& pivot() const;

  Ref<Node> camNode_, playerNode_, mainCamNode_;
  Ref<PlayerVitals> vitals_;
  Ref<LookController> look_;
  Ref<WeaponSway> sway_;
  Ref<PlayerWalker> walker_;
  Ref<ViewBob> bob_;
  Ref<AnimOffsets> animOffsets_;
  Ref<WeaponInventory> inventory_;
  Ref<InputState> input_;
  Ref<OriginShift> originShift_;
  Ref<Animator> animator_;
  WeaponUnit* weapon_ = nullptr;  // taken again at the start of every frame's camera work
};

}  // namespace outpost
