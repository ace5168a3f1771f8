// Walks the player: moving, sprinting, crouching, prone, jumping, swimming and leaning, on the
// player's capsule body. The player object's node is the capsule's centre; the view height is
// where the eyes are above it. Disabling the walker (a seat on a vehicle) stops the walking.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"

namespace outpost {

class CharacterBody;
class Collider;
class InputState;
class SceneObject;
class World;

class PlayerWalker : public Component {
 public:
  // --- Settings
  float walkSpeed = 4.0f;    ///< m/s.
  float sprintSpeed = 7.0f;  ///< m/s.
  float crouchSpeed = 2.0f;  ///< m/s.
  float proneSpeed = 1.0f;   ///< m/s.
  float swimSpeed = 3.0f;    ///< m/s.
  float jumpSpeed = 5.0f;    ///< Upward speed of a jump, m/s.
  float gravity = 18.0f;     ///< m/s², downward.
  float standHeight = 1.8f;  ///< Capsule heights, metres. [>= 2 capsule radius]
  float crouchHeight = 1.2f;
  float proneHeight = 0.8f;
  float standViewHeight = 0.75f;  ///< Eyes above the node, metres, per stance.
  float crouchViewHeight = 0.4f;
  float proneViewHeight = 0.2f;
  float downViewHeight = -0.6f;    ///< Eyes of a dead player, lying on the ground.
  float viewHeightSmooth = 0.12f;  ///< Smoothing time of the eyes between stances, seconds.
  float leanDistance = 0.45f;      ///< Metres sideways at full lean.
  float leanSpeed = 4.0f;          ///< Lean amount per second. [> 0]

  // --- Links
  Ref<CharacterBody> capsule;  ///< The player's body capsule; found or added when it wakes.
  Ref<Node> leanObj;           ///< The lean point: where the eyes are while leaning.
  Ref<Collider> leanCol;       ///< The lean point's collider.
  Ref<SceneObject> mainObj;    ///< The player object's normal parent (when not detached).

  // --- State (read by the camera, soldiers and weapons)
  bool walking = false, sprinting = false, crouched = false, prone = false;
  bool jumping = false, swimming = false, moving = false, grounded = false;
  float fallingDistance = 0;       ///< Metres fallen since the highest point of this fall.
  double dropTime = -10;           ///< Game time the player last let go of a carried object.
  float inputX = 0, inputY = 0;    ///< Sideways and forward move input this frame. [-1..1]
  float leanAmt = 0;               ///< Signed lean, -1 left .. 1 right.
  float leanPos = 0;               ///< Metres sideways of the lean, signed.
  float viewHeight = 0.75f;        ///< Wanted eye height above the node, metres.
  Vec3 velocity;                   ///< m/s.
  float followSmoothing = 0.075f;  ///< The camera's follow smoothing, read at start, seconds.

  // The player's walker: the one on the camera's player object, else the first one.
  static PlayerWalker* find(World& world);
  float capsuleHeight() const;
  // A dead player lies down and ignores the controls; false stands it up again.
  void setDown(bool down);
  bool isDown() const { return down_; }

  void onWake() override;
  void onStart() override;
  void onFrame() override;
  void onDisabled() override;
  static void describe(TypeBuilder<PlayerWalker>& t);

 private:
  void updateStance(const InputState* in);
  void updateLean(const InputState* in, float dt);
  bool setStance(bool crouch, bool lie);

  bool down_ = false;
  float verticalSpeed_ = 0;  // m/s
  float fallTop_ = 0;        // highest node y of the current fall, metres
};

}  // namespace outpost
