// The brain of one non-player soldier: spawns onto the navigation mesh, guards, patrols or
// follows, sees and hears the player and other soldiers, chases, turns and attacks through the
// kit's health, weapon and roster, and drives its model's animation state and sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/physics/ColliderHit.h"
#include "platform/engine/render/DebugMarkers.h"
#include "platform/kit/SoldierContract.h"

namespace outpost {

class AgentRoster;
class AgentWeapon;
class Animator;
class CharacterHealth;
class Collider;
class NavAgent;
class PlayerWalker;
class SceneObject;
class SoundEmitter;
class WeaponInventory;
class WeaponUnit;

class AI : public SoldierContract, public DebugMarkers {
 public:
  static constexpr const char* kNoNavMeshLine =
      "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
      "reposition NPC closer to navmesh.";
  static constexpr int kIdle = 0, kWalk = 1, kRun = 2, kAttack = 3;  ///< "AnimState" values.

  // --- Links, found by the soldier itself
  Ref<Node> myNode;
  Vec3 upVec = Vec3::up();
  Ref<Node> objectWithAnims;  ///< The animated model; its own node when left empty.
  Ref<Animator> animController;
  Ref<NavAgent> agent;
  std::vector<Ref<Collider>> colliders;  ///< Its own colliders, children included.
  bool collisionState = false;           ///< Collisions with the player's capsule are off.
  Ref<AgentWeapon> agentWeapon;
  Ref<CharacterHealth> health;
  Ref<SceneObject> NPCMgrObj;
  Ref<AgentRoster> roster;
  Ref<SceneObject> playerObj;
  Ref<Node> playerNode;
  Ref<PlayerWalker> playerWalker;
  Ref<WeaponInventory> playerInventory;
  Ref<WeaponUnit> playerWeapon;  ///< The player's weapon when it last listened.

  // --- Behaviour switches and movement
  float randomSpawnChance = 1.0f;  ///< Chance it exists at all. [0..1]
  bool patrolOnce = false;         ///< Walk the route once and guard its last waypoint.
  Ref<Node> curWayPoint;
  bool countBackwards = false;
  float pickNextDestDist = 2.5f;  ///< Arrival radius, metres.
  float runSpeed = 6;             ///< m/s.
  float walkSpeed = 1;            ///< m/s; anything faster counts as running.
  float speedAmt = 1;             ///< m/s of the next travel; 0 stands.
  double lastRunTime = 0;
  float idleYaw = 0, movingYaw = 0;  ///< Model yaw offsets standing / moving, degrees.
  float yawAmt = 0;                  ///< Current model yaw offset, degrees.
  float stepInterval = 0;            ///< Seconds between footsteps; -1 standing.
  bool animInit = false, animInitialized = false;
  bool drawDebugGizmos = false;  ///< Shows its markers while the debug overlay is on.

  // --- Combat and perception
  float shootRange = 15;         ///< Metres.
  float attackRange = 30;        ///< Metres of sight and targeting.
  float attackRangeAmt = 30;     ///< Metres in effect (x6 for 6 s after a hit).
  float listenRange = 30;        ///< Metres.
  float shootAngle = 3;          ///< Degrees; fixed.
  float delayShootTime = 0.35f;  ///< Seconds of wind-up; base of the recovery.
  float shotDuration = 0;        ///< Seconds; least extra recovery.
  bool attackFinished = true;
  bool turning = false, cancelRotate = false;
  bool targetVisible = false;
  bool pursueTarget = false;  ///< The target is the player's lean point.
  Vec3 targetPos;
  float targetDistance = 0;
  Vec3 targetDirection;
  std::vector<ColliderHit> hits;  ///< Met by the last line of sight, nearest first, to the decider.
  ColliderHit attackHit;
  bool sightBlocked = false;
  std::uint32_t searchMask = 0;
  double timeout = 0;  ///< Keeps searching until this time.
  bool heardTarget = false;
  double spawnTime = 0;  ///< Placed on the mesh; no perception for 1 s after.

  // --- Voice and sound (clip names; volumes 0..1)
  Ref<SoundEmitter> footstepsFx;
  float vocalVol = 0.7f;
  std::vector<std::string> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1, runStepTime = 1;  ///< Seconds.
  std::vector<std::string> tauntSnds, alertSnds;
  float tauntDelay = 2, tauntChance = 0.5f, tauntVol = 0.7f;
  float alertVol = 0.7f;
  double lastTauntTime = 0;
  bool alertTaunt = false;
  bool cancelAttackTaunt = false;
  std::string stayFx1, stayFx2, followFx1, followFx2;
  std::string jokeFx, jokeFx2;
  int jokeActivate = 33;
  double jokePlaying = 0;
  int jokeCount = 0;
  double commandedTime = 0, talkedTime = 0;

  // --- Kept for the scenes; the brain itself does not read them
  float walkAnimSpeed = 1, runAnimSpeed = 1, attackAnimSpeed = 1;
  float randomShotDelay = 0.75f;
  bool recycleOnDeath = false;
  bool playerFollow = false, followed = false;
  float targetRadius = 0;

  // --- Start-up and small orders
  Routine SpawnNPC();
  void InitializeAnim();
  void ChangeFaction(int factionChange);
  void GoToPosition(Vec3 position, bool runToPos) override;

  // --- Perception
  void CanSeeTarget();
  void SearchTarget(Vec3 position);

  // --- Behaviour
  Routine StandWatch();
  Routine Patrol();
  Routine AttackTarget();
  Routine Shoot();

  // --- Locomotion and animation
  void TravelToPoint(Vec3 position);
  void SetSpeed(float speed);
  Routine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
  Routine UpdateModelYaw();
  Node* PickNextWaypoint(Node* currentWaypoint, int curWaypointNumber);
  Routine PlayFootSteps();
  void CommandNPC() override;

  // With drawDebugGizmos: its feet and eyes, the line of sight to lastVisibleTargetPosition
  // (green when clear, red when blocked), a line to its target and its footprint on the mesh.
  void drawDebugMarkers(DebugDraw& draw) const override;

  // Stops any turn and starts a new one under the name "RotateTowards".
  void startTurn(Vec3 position, float rotationSpeed, float turnTimer, bool attacking);

  void onEnabled() override;
  void onStart() override;
  static void describe(TypeBuilder<AI>& t);

 private:
  double now() const;
  void setAnimState(int state);
  void stand();
  void stopAgent();
  void findPlayer();
  // The checks the guard and the patrol begin each step with: range, collisions, perception.
  void guardChecks();
  bool chaseWanted() const;
  void searchRoster();
  bool isPlayerNode(const Node* n) const;
  bool offOwnBody(const ColliderHit& hit) const;
  bool isLeanPoint(const Node* n) const;
  float playerAimHeight() const;
  void playVoiceClip(const std::string& clip, float volume);
  double jokeLength();
};

}  // namespace outpost
