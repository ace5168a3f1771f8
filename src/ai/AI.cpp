/*
 * Runs one soldier as a set of coroutines that share the object's fields. Enabling gathers the
 * components and, unless the soldier is marked as spawned, starts SpawnNPC, which readies the
 * navigation agent, starts the footstep loop and then picks hunting, standing watch or patrolling.
 * The two guard loops look and listen through guardChecks and hand over to AttackTarget while
 * there is something to chase; that in turn awaits Shoot. Movement goes through TravelToPoint,
 * which takes its speed from speedAmt, so callers set that first. While attackFinished is false a
 * shot is running and new travel is refused.
 */
#include "ai/AI.h"

#include <algorithm>
#include <cmath>

#include "ai/SoldierPose.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/audio/SoundEmitter.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/engine/physics/CharacterBody.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/render/DebugDraw.h"
#include "platform/kit/AgentRoster.h"
#include "platform/kit/AgentWeapon.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WaypointRoute.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

namespace {
constexpr float kPlayerAimShare = 0.25f;  // of the player's capsule height
constexpr double kMemory = 6;             // seconds a hit, a sighting or a sound is remembered
constexpr float kBusyAfterShot = 2;       // seconds
constexpr float kStep = 0.3f;             // seconds between behaviour steps
constexpr float kBehindDot = -0.45f;      // about 116.7 degrees off the facing

// Layers the line of sight meets: the ground and walls, cover, soldiers, the player.
constexpr std::uint32_t kSearchLayers =
    (1u << 0) | (1u << 10) | (1u << 11) | (1u << 13) | (1u << 20);

bool within(const SceneObject& o, const SceneObject& root) {
  return o.isDescendantOf(root);
}

// Lowers the voice by up to 6 percent at random, so that a repeated clip does not sound the same
// each time.
float voicePitch(World& w) {
  return w.random().range(0.94f, 1.0f);
}
}  // namespace

double AI::now() const {
  return world().time().now;
}

// A null node is refused first: with no player found, playerNode is empty too, and a soldier
// without a target would otherwise seem to be after the player.
bool AI::isPlayerNode(const Node* n) const {
  return n && n == playerNode.get();
}

// The lean point stands in for the player as a target while he leans, so most tests for "is it the
// player" ask this as well.
bool AI::isLeanPoint(const Node* n) const {
  const PlayerWalker* w = playerWalker.get();
  return n && w && n == w->leanObj.get();
}

// Sight rays start inside the soldier's own body, so his own colliders must not end them. A hit
// whose collider is gone does not end them either.
bool AI::offOwnBody(const ColliderHit& hit) const {
  const Collider* c = hit.collider.get();
  return c && !within(c->object(), object());
}

// A capsule 1.8 high gives 0.45 above the player's position; without a walker the aim is at the
// position itself.
float AI::playerAimHeight() const {
  const PlayerWalker* w = playerWalker.get();
  return w ? kPlayerAimShare * w->capsuleHeight() : 0.0f;
}

void AI::setAnimState(int state) {
  if (Animator* a = animController.get()) a->SetInt("AnimState", state);
}

void AI::stopAgent() {
  if (NavAgent* a = agent.get()) a->setStopped(true);
}

// Idle is held back while a shot runs and until attackTime has passed, so that the attack pose is
// not cut short.
void AI::stand() {
  speedAmt = 0;
  stopAgent();
  SetSpeed(0);
  if (attackFinished && attackTime < now()) setAnimState(kIdle);
}

// Zero without an audio world or a clip, which makes a joke count as over at once.
double AI::jokeLength() {
  AudioWorld* audio = AudioWorld::of(world());
  return audio && !jokeFx.empty() ? audio->clips().lengthOf(jokeFx) : 0.0;
}

// A negative volume leaves the emitter as the last call set it; replies and jokes use that, while
// taunts and alerts bring their own.
void AI::playVoiceClip(const std::string& clip, float volume) {
  SoundEmitter* voice = vocalFx.get();
  if (!voice || clip.empty()) return;
  if (volume >= 0) voice->volume = volume;
  voice->pitch = voicePitch(world());
  voice->spatialBlend = 1;
  voice->PlayOnce(clip);
}

// ---------------------------------------------------------------- enabling and start-up

void AI::findPlayer() {
  // Without a camera contract the references found earlier stay. With one they are all replaced,
  // and become empty where the player or his weapons are missing. It runs at enabling and again at
  // start, to catch what appeared in between.
  CameraContract* cam = CameraContract::find(world());
  if (!cam) return;
  playerObj = cam->playerObj;
  SceneObject* player = playerObj.get();
  playerNode = player ? Ref<Node>(&player->node()) : Ref<Node>();
  playerWalker =
      player ? Ref<PlayerWalker>(player->getComponent<PlayerWalker>()) : Ref<PlayerWalker>();
  SceneObject* weapons = cam->weaponObj.get();
  playerInventory =
      weapons ? Ref<WeaponInventory>(weapons->getComponentInChildren<WeaponInventory>(true))
              : Ref<WeaponInventory>();
}

void AI::onEnabled() {
  myNode = Ref<Node>(&node());
  upVec = Vec3::up();
  // The post to go back to: StandWatch returns here, and orders, waypoints and the stay command
  // move it.
  startPosition = node().position();
  timeout = 0;
  // Far enough back that the 6 seconds of memory ended at -10, so a new soldier does not act as if
  // just hit.
  attackedTime = -16;
  // Puts the end of the last joke in the past: a clip of 3 seconds gives -6, over at -3, so the
  // first reply is not held back.
  if (!jokeFx.empty()) jokePlaying = -2 * jokeLength();
  // Makes guardChecks set up the ignored collisions again for the colliders collected below.
  collisionState = false;

  // Re-enabling keeps the emitters made the first time instead of piling up new ones.
  auto makeEmitter = [&](Ref<SoundEmitter>& slot, float volume) {
    SoundEmitter* e = slot.get();
    if (!e) {
      e = object().addComponent<SoundEmitter>();
      slot = Ref<SoundEmitter>(e);
    }
    e->volume = volume;
    e->spatialBlend = 1;
    e->pitch = 1;
    e->dopplerLevel = 0;
    e->bypassEffects = e->bypassListenerEffects = e->bypassReverbZones = true;
    e->maxDistance = 10;
    e->rolloff = Rolloff::Linear;
    e->playOnWake = false;
  };
  makeEmitter(footstepsFx, footStepVol);
  makeEmitter(vocalFx, vocalVol);

  searchMask = kSearchLayers;
  // Without a separate model the soldier's own node is used; SpawnNPC compares the two to decide
  // whether the model gets its own yaw.
  if (!objectWithAnims) objectWithAnims = myNode;
  // The model's pose wakes after this body, and an animator keeps whatever graph it finds on its
  // first use: the soldier graph has to exist before the idle state below is set.
  SoldierPose::registerGraph();
  animController = Ref<Animator>(objectWithAnims->object().getComponent<Animator>());

  findPlayer();
  agentWeapon = Ref<AgentWeapon>(object().getComponent<AgentWeapon>());
  health = Ref<CharacterHealth>(object().getComponent<CharacterHealth>());
  std::vector<Collider*> own;
  object().getComponentsInChildren<Collider>(own, true);
  // Emptied first, so that enabling again does not list each collider twice.
  colliders.clear();
  for (Collider* c : own) colliders.emplace_back(c);

  attackRangeAmt = attackRange;
  setAnimState(kIdle);
  // Old routines are stopped first, or enabling again would leave two behaviour loops steering one
  // soldier. With spawned set, nothing here starts SpawnNPC.
  if (!spawned) {
    stopAllRoutines();
    startRoutine("SpawnNPC", SpawnNPC());
  }
}

void AI::onStart() {
  NPCMgrObj = Ref<SceneObject>(world().findByName(AgentRoster::kObjectName));
  roster =
      NPCMgrObj ? Ref<AgentRoster>(NPCMgrObj->getComponent<AgentRoster>()) : Ref<AgentRoster>();
  if (AgentRoster* r = roster.get()) r->add(*this);
  findPlayer();
  agent = Ref<NavAgent>(object().getComponent<NavAgent>());
  const float r = world().random().value();
  // The chance is the share that stays: at 0.25 a draw of 0.2 keeps the soldier and one of 0.6
  // destroys him.
  if (r > std::clamp(randomSpawnChance, 0.0f, 1.0f)) world().destroy(object());
}

Routine AI::SpawnNPC() {
  co_await seconds(0.1);
  agent = Ref<NavAgent>(object().getComponent<NavAgent>());
  NavAgent* nav = agent.get();
  if (nav) {
    // Switching off and on makes the agent go through its enabling again before the speeds are
    // set.
    nav->setEnabled(false);
    nav->setEnabled(true);
    nav->setSpeed(runSpeed);
    nav->setAcceleration(60);
  }
  // An agent off the mesh gets one more frame. If that does not help, the routine ends here, and
  // neither footsteps nor a behaviour loop start. The reference is read anew because the component
  // may have gone during the wait.
  if (!nav || !nav->isOnNavMesh()) co_await nextFrame();
  if (!agent || !agent->isOnNavMesh()) {
    log::info(kNoNavMeshLine);
    co_return;
  }
  // Starts the one second in which CanSeeTarget does nothing.
  spawnTime = now();
  startRoutine("PlayFootSteps", PlayFootSteps());
  // The yaw loop overwrites the model's local rotation; on the soldier's own node it would fight
  // with RotateTowards.
  if (objectWithAnims.get() != myNode.get()) startRoutine("UpdateModelYaw", UpdateModelYaw());

  // A hunter gets the player as target without having seen him, and AttackTarget runs on its own
  // rather than under a guard loop.
  if (huntPlayer) {
    factionNum = 2;
    target = playerNode;
    targetEyeHeight = playerAimHeight();
    if (Node* t = target.get())
      lastVisibleTargetPosition = t->position() + t->up() * targetEyeHeight;
    attackRange = 2048;
    startRoutine("AttackTarget", AttackTarget());
    speedAmt = runSpeed;
    if (Node* p = playerNode.get()) TravelToPoint(p->position());
    co_return;
  }
  WaypointRoute* route = waypointRoute.get();
  // firstWaypoint counts from 1 and the route from 0, so 1 means the first waypoint.
  Node* first = route ? route->at(firstWaypoint - 1) : nullptr;
  if (standWatch || !first) {
    TravelToPoint(startPosition);
    startRoutine("StandWatch", StandWatch());
    co_return;
  }
  curWayPoint = Ref<Node>(first);
  speedAmt = runSpeed;
  // If the patrol later turns into standing watch because its waypoint is lost, the soldier holds
  // this point instead of where he was placed.
  startPosition = first->position();
  TravelToPoint(startPosition);
  startRoutine("Patrol", Patrol());
}

// The first call leaves animInit true, which makes the behaviour loop wait one frame instead of a
// full step. The next call clears it, and it stays false from then on.
void AI::InitializeAnim() {
  if (!animInit && !animInitialized) {
    animInit = true;
    animInitialized = true;
  } else {
    animInit = false;
  }
}

// The old target may be a friend under the new number, so it is dropped and has to be found again.
void AI::ChangeFaction(int factionChange) {
  target.reset();
  factionNum = factionChange;
}

// Nothing moves yet: the guard loops read startPosition at their next step. With runToPos a patrol
// leaves its route for the point. Without it the patrol goes on, while a soldier on watch who
// follows nobody walks there.
void AI::GoToPosition(Vec3 position, bool runToPos) {
  orderedMove = runToPos;
  cancelRotate = true;
  startPosition = position;
}

// ---------------------------------------------------------------- perception

void AI::CanSeeTarget() {
  // The answer is left in fields, above all targetVisible, sightBlocked and target, which may
  // change here. Cheap tests come first: lost targets, hearing, range and the blind side; the ray
  // is cast last.
  const double t = now();
  if (spawnTime + 1 > t) return;

  // A target whose soldier is disabled or whose object is inactive is forgotten together with what
  // was heard of it. What was heard of the player stays.
  SoldierContract* other = TargetAIComponent.get();
  if ((TargetAIComponent && !(other && other->enabled())) ||
      (target && !target->object().activeInHierarchy())) {
    target.reset();
    TargetAIComponent.reset();
    targetVisible = false;
    heardTarget = false;
    return;
  }

  const Vec3 eye = node().position() + upVec * eyeHeight;
  PlayerWalker* walker = playerWalker.get();
  Node* lean = walker ? walker->leanObj.get() : nullptr;
  Node* player = playerNode.get();
  // Soldiers of faction 1 pass over the player until playerAttacked is set.
  if ((factionNum != 1 || playerAttacked) && walker && walker->capsule && player) {
    const float aim = playerAimHeight();
    const float d = distance(eye, player->position() + upVec * aim);
    if (!heardPlayer && !huntPlayer) {
      WeaponUnit* gun = playerInventory ? playerInventory->current() : nullptr;
      // A shot is heard within listenRange, unless the player dropped within the last 2.5 seconds
      // or the soldier is after somebody else.
      if (t > walker->dropTime + 2.5 && d < listenRange &&
          (!target || isPlayerNode(target.get()) || isLeanPoint(target.get())) && gun) {
        playerWeapon = Ref<WeaponUnit>(gun);
        // A loud shot at 20 can be noticed until 22. Hearing it at 21 keeps the interest alive
        // until 27, and this look ends without deciding whether the player is visible.
        if (t < gun->shootStartTime + 2 && !gun->silentShots) {
          if (isLeanPoint(target.get())) {
            // The lean point is itself the spot to aim at, so no height is added to it.
            targetEyeHeight = 0;
            target = Ref<Node>(lean);
            pursueTarget = true;
          } else {
            targetEyeHeight = aim;
            target = playerNode;
          }
          timeout = t + kMemory;
          heardPlayer = true;
          return;
        }
      }
    }
    if (huntPlayer) {
      targetEyeHeight = aim;
      target = playerNode;
    }
    // Beyond 2 m a leaning player is aimed at by his lean point, if he was heard or has hit the
    // soldier in the last 6 seconds. Closer up, or once he straightens, the aim goes back to his
    // body.
    if (d < attackRangeAmt) {
      const float leanAmt = std::fabs(walker->leanAmt);
      if (d > 2 && leanAmt > 0.1f && isPlayerNode(target.get()) && lean &&
          (attackedTime + kMemory > t || heardPlayer)) {
        targetEyeHeight = 0;
        target = Ref<Node>(lean);
      }
      if ((d < 2 || leanAmt < 0.1f) && isLeanPoint(target.get())) {
        targetEyeHeight = aim;
        target = playerNode;
      }
    }
  }

  other = TargetAIComponent.get();
  Node* tgt = target.get();
  // What can be seen is the player, his lean point or an enabled soldier; any other target ends
  // the look as not visible.
  if (!(isPlayerNode(tgt) || isLeanPoint(tgt) || (other && other->enabled() && tgt))) {
    targetVisible = false;
    return;
  }

  targetPos = tgt->position() + tgt->up() * targetEyeHeight;
  targetDistance = distance(eye, targetPos);
  targetDirection = (targetPos - eye).normalized();
  // Out of range counts as blocked, and no ray is cast. The range used is the one guardChecks may
  // have widened.
  if (targetDistance > attackRangeAmt) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }

  // The walk below ends at the first hit off the soldier's own body, so nothing beyond it is
  // fetched.
  PhysicsSystem* physics = PhysicsSystem::of(world());
  hits = physics ? physics->raycastUntil(eye, targetDirection, targetDistance, searchMask,
                                         [this](const ColliderHit& h) { return offOwnBody(h); })
                 : std::vector<ColliderHit>{};
  sightBlocked = false;

  // A player can come up from behind unnoticed while the soldier has no fresh memory of him, has
  // heard nothing and was not hit lately, as long as he does not sprint.
  if (!huntPlayer && timeout < t && t > attackedTime + kMemory && isPlayerNode(tgt) &&
      !heardPlayer && !(walker && walker->sprinting)) {
    // Both vectors have length one, so the dot product is the cosine of the angle between them: a
    // player straight behind gives -1 and one at 120 degrees -0.5, both unseen; one directly to
    // the side gives 0 and goes on to the ray.
    if (dot(targetDirection, node().forward()) < kBehindDot) {
      sightBlocked = true;
      playerIsBehind = true;
      targetVisible = false;
      return;
    }
  }
  playerIsBehind = false;

  const Collider* body = walker ? walker->capsule.get() : nullptr;
  const Collider* leanCol = walker ? walker->leanCol.get() : nullptr;
  // His own colliders are passed over. The first foreign one decides: the target itself leaves the
  // view clear and is kept in attackHit, and anything else blocks it. No hit at all counts as
  // clear.
  for (const ColliderHit& h : hits) {
    const Collider* c = h.collider.get();
    if (!c) continue;
    const SceneObject& o = c->object();
    const bool onTarget = within(o, tgt->object());
    if (!onTarget && !within(o, object())) {
      sightBlocked = true;
      break;
    }
    // Keeps the player's body and lean collider from counting as a seen target for faction 1 while
    // he has not attacked them.
    if (factionNum == 1 && !playerAttacked && c && (c == body || c == leanCol)) {
      sightBlocked = true;
      break;
    }
    if (onTarget) {
      attackHit = h;
      break;
    }
  }

  if (!sightBlocked) {
    pursueTarget = isLeanPoint(tgt);
    targetVisible = true;
    return;
  }
  other = TargetAIComponent.get();
  // Shoot sets attackTime 2 seconds past the shot, so a value still ahead means a recent one: an
  // enemy who fires at 40 can be heard through a wall until 42.
  if (other && other->enabled() && !huntPlayer && other->attackTime > t &&
      distance(node().position(), tgt->position()) < listenRange) {
    timeout = t + kMemory;
    heardTarget = true;
  }
  targetVisible = false;
}

// Heads for where the target is now; the position handed in is not used. With no valid target it
// clears the timeout, so that AttackTarget gives up instead of waiting out its memory. A hunter is
// left alone, since AttackTarget sends him on itself.
void AI::SearchTarget(Vec3 /*position*/) {
  if (!attackFinished) return;
  SoldierContract* other = TargetAIComponent.get();
  Node* tgt = target.get();
  if (!isPlayerNode(tgt) && !isLeanPoint(tgt) && !(other && other->enabled())) {
    timeout = 0;
    damaged = false;
    return;
  }
  if (huntPlayer) return;
  speedAmt = runSpeed;
  if (tgt) TravelToPoint(tgt->position());
}

// ---------------------------------------------------------------- behaviour

void AI::guardChecks() {
  // Set before CanSeeTarget, which reads it. For 6 seconds after a hit the soldier sees six times
  // as far: a range of 20 becomes 120.
  attackRangeAmt = attackedTime + kMemory > now() ? attackRange * 6 : attackRange;
  PlayerWalker* walker = playerWalker.get();
  SceneObject* player = playerObj.get();
  // Runs once per enabling, at the first step that finds an active player with a capsule; until
  // then it is tried again each time.
  if (player && player->activeInHierarchy() && !collisionState && walker && walker->capsule) {
    if (PhysicsSystem* physics = PhysicsSystem::of(world()))
      for (const Ref<Collider>& c : colliders)
        if (Collider* mine = c.get()) physics->ignoreCollision(*mine, *walker->capsule);
    collisionState = true;
  }
  CanSeeTarget();
}

// A target alone is not enough: it has to be in sight, unless a noise gave it away.
bool AI::chaseWanted() const {
  return (target && targetVisible) || heardPlayer || heardTarget;
}

// Searches within the widened range too, so a soldier who was just hit looks farther for enemies.
void AI::searchRoster() {
  if (AgentRoster* r = roster.get())
    r->FindClosestTarget(object(), *this, node().position(), attackRangeAmt, factionNum);
}

// Holds startPosition or keeps near the player. A fight is awaited inside the loop, so the soldier
// takes up his post or his leader again once AttackTarget returns.
Routine AI::StandWatch() {
  while (true) {
    // Hunting may be switched on while he stands: SpawnNPC then sets it up from the beginning and
    // this loop ends, so that the two do not steer him together.
    if (huntPlayer) {
      startRoutine("SpawnNPC", SpawnNPC());
      co_return;
    }
    guardChecks();
    if (chaseWanted())
      co_await AttackTarget();
    else
      searchRoster();

    if (attackTime < now()) {
      Node* player = playerNode.get();
      const Vec3 here = node().position();
      if ((!followPlayer || orderedMove) && distance(startPosition, here) > pickNextDestDist) {
        speedAmt = orderedMove ? runSpeed : walkSpeed;
        InitializeAnim();
        TravelToPoint(startPosition);
      } else if (followPlayer && !orderedMove && player &&
                 distance(player->position(), here) > pickNextDestDist) {
        // With pickNextDestDist at 2.5 he runs beyond 5 m. Between 2.5 and 5 he keeps his pace for
        // 2 seconds after last running and then walks, which stops him from switching back and
        // forth at the border. Nearer than that he stands.
        if (distance(player->position(), here) > 2 * pickNextDestDist) {
          speedAmt = runSpeed;
          lastRunTime = now();
        } else if (now() > lastRunTime + 2) {
          speedAmt = walkSpeed;
        }
        InitializeAnim();
        TravelToPoint(player->position());
      } else {
        stand();
      }
    }
    if (animInit)
      co_await nextFrame();
    else
      co_await seconds(kStep);
  }
}

// Walks the route one waypoint at a time. It ends by handing over to StandWatch or SpawnNPC, and
// each handover is followed by co_return so that one behaviour loop remains.
Routine AI::Patrol() {
  while (true) {
    if (huntPlayer) {
      startRoutine("SpawnNPC", SpawnNPC());
      co_return;
    }
    WaypointRoute* route = waypointRoute.get();
    Node* way = curWayPoint.get();
    const int waypointNumber = route && way ? route->indexOf(way) : -1;
    // A missing route, or a waypoint that is not part of it, turns the patrol into a watch at
    // startPosition.
    if (!route || !way || waypointNumber < 0) {
      startRoutine("StandWatch", StandWatch());
      co_return;
    }
    const Vec3 waypointPosition = way->position();
    const float waypointDist = distance(waypointPosition, node().position());

    // On a route of 4 the last index is 3: reaching it ends a patrol that is walked once, and its
    // position becomes the post to guard.
    if (patrolOnce && waypointNumber == route->count() - 1) {
      if (waypointDist < pickNextDestDist) {
        speedAmt = 0;
        startPosition = waypointPosition;
        startRoutine("StandWatch", StandWatch());
        co_return;
      }
    } else if (waypointDist < pickNextDestDist) {
      // PickNextWaypoint needs a neighbour to go to, so a route of a single point is caught here.
      if (route->count() == 1) {
        speedAmt = 0;
        startPosition = waypointPosition;
        startRoutine("StandWatch", StandWatch());
        co_return;
      }
      // The new waypoint is used from the next step on; this step still works with the position
      // read above.
      curWayPoint = Ref<Node>(PickNextWaypoint(way, waypointNumber));
      if (spawned) walkOnPatrol = true;
    }

    guardChecks();
    if (chaseWanted()) {
      co_await AttackTarget();
      co_await seconds(kStep);
      // The positions above were read before the fight, so the loop starts over instead of using
      // them.
      continue;
    }
    searchRoster();

    if (attackTime < now()) {
      const Vec3 here = node().position();
      Node* player = playerNode.get();
      // An order takes the soldier off his route for good: he runs to the point and then stands
      // watch there.
      if (orderedMove && !followPlayer) {
        if (distance(startPosition, here) > pickNextDestDist) {
          speedAmt = runSpeed;
          TravelToPoint(startPosition);
        } else {
          stand();
          startRoutine("StandWatch", StandWatch());
          co_return;
        }
      } else if (!orderedMove && followPlayer) {
        if (player && distance(player->position(), here) > pickNextDestDist) {
          if (distance(player->position(), here) > 2 * pickNextDestDist) {
            speedAmt = runSpeed;
            lastRunTime = now();
          } else if (now() > lastRunTime + 2) {
            speedAmt = walkSpeed;
          }
          TravelToPoint(player->position());
        } else {
          stand();
        }
      } else {
        // Reached with neither an order nor a leader, and also with both at once. Spawned soldiers
        // run to their first waypoint and walk after it.
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(waypointPosition);
      }
    }
    co_await seconds(kStep);
  }
}

// Chases and shoots until the target is gone, too far away or forgotten. The guard loop that
// awaits it stands still meanwhile, so this loop does its own looking through CanSeeTarget.
Routine AI::AttackTarget() {
  while (true) {
    // Holds off fighting at the very start of a level.
    if (world().time().levelTime() < 1) co_await seconds(1);

    SoldierContract* other = TargetAIComponent.get();
    if (!target || (TargetAIComponent && !(other && other->enabled()) && !huntPlayer)) {
      timeout = 0;
      heardPlayer = heardTarget = damaged = false;
      TargetAIComponent.reset();
      co_return;
    }

    const double t = now();
    // A taunt needs its delay and a lucky draw. It also waits for the alert call below, unless
    // there are no alert clips.
    if (lastTauntTime + tauntDelay < t && world().random().value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
      playVoiceClip(tauntSnds.at(world().random().range(0, int(tauntSnds.size()))), tauntVol);
      lastTauntTime = t;
    }
    // Called once per encounter: alertTaunt is cleared when the target has been out of sight long
    // enough to be forgotten.
    if (!alertTaunt && !alertSnds.empty()) {
      playVoiceClip(alertSnds.at(world().random().range(0, int(alertSnds.size()))), alertVol);
      lastTauntTime = t;
      alertTaunt = true;
    }

    const float dist = distance(node().position(), target->position());
    if (huntPlayer) {
      InitializeAnim();
      target = playerNode;
      speedAmt = runSpeed;
      if (Node* p = target.get()) TravelToPoint(p->position());
    } else {
      if (heardPlayer && (isPlayerNode(target.get()) || isLeanPoint(target.get()))) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget(lastVisibleTargetPosition);
      }
      if (heardTarget) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget(lastVisibleTargetPosition);
      }
      // Measured from the soldier's position rather than from his eye. Hunters skip this and do
      // not lose the player by distance.
      if (dist > attackRangeAmt) {
        speedAmt = walkSpeed;
        target.reset();
        co_return;
      }
    }
    if (!target) co_return;  // the hunted player is gone

    PlayerWalker* walker = playerWalker.get();
    Node* lean = walker ? walker->leanObj.get() : nullptr;
    // Brought up to date before looking, since the turn, the angle test and the shot below all go
    // by this point.
    if (pursueTarget && lean)
      lastVisibleTargetPosition = lean->position();
    else
      lastVisibleTargetPosition = target->position() + target->up() * targetEyeHeight;

    CanSeeTarget();

    if (targetVisible) {
      // Each sighting starts the memory anew: last seen at 30, the target is searched for until
      // 36.
      timeout = now() + kMemory;
      if (dist > shootRange) {
        if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
      } else {
        // A turn already under way is left to finish, since it follows the target by itself;
        // starting one at every step would keep resetting it.
        if (!turning) startTurn(lastVisibleTargetPosition, 20, 2, true);
        speedAmt = 0;
        SetSpeed(0);
        if (NavAgent* nav = agent.get()) nav->setSpeed(0);
      }
      InitializeAnim();
      speedAmt = runSpeed;

      const Vec3 forward = node().forward();
      Vec3 toTarget = lastVisibleTargetPosition - (node().position() + upVec * eyeHeight);
      // Height is left out, so a target on a roof does not fail the angle test when the soldier
      // faces it.
      toTarget.y = 0;
      const float angle = angleBetween(forward, toTarget);
      if (dist < shootRange && angle < shootAngle) {
        if (attackFinished) {
          co_await Shoot();
        } else {
          speedAmt = 0;
          SetSpeed(0);
          stopAgent();
        }
      }
    } else if (!huntPlayer && attackFinished) {
      // Out of sight but still remembered, the target is run after. Once the memory is over,
      // everything heard is cleared and the guard loop takes over again.
      if (timeout > now()) {
        InitializeAnim();
        speedAmt = runSpeed;
        SetSpeed(runSpeed);
        SearchTarget(lastVisibleTargetPosition);
      } else {
        heardPlayer = heardTarget = alertTaunt = false;
        speedAmt = 0;
        SetSpeed(0);
        stopAgent();
        target.reset();
        co_return;
      }
    }

    if (animInit)
      co_await nextFrame();
    else
      co_await seconds(kStep);
  }
}

// One shot from raising the weapon to being ready again. Clearing attackFinished first keeps
// TravelToPoint and SearchTarget from moving the soldier through both waits, so it has to be set
// again at the end.
Routine AI::Shoot() {
  attackFinished = false;
  speedAmt = 0;
  SetSpeed(0);
  stopAgent();
  setAnimState(kAttack);
  if (Animator* a = animController.get()) a->SetTrigger("Attack");
  co_await seconds(delayShootTime);

  // Looked up after the wait, because the weapon may have gone in the meantime.
  if (AgentWeapon* gun = agentWeapon.get()) gun->Fire();
  if (cancelAttackTaunt) stopVoice();
  attackTime = now() + kBusyAfterShot;
  // With a delay of 0.2 and a duration of 1 the shot falls at 0.2, and the soldier is ready again
  // between 1.4 and 2.15 seconds after the start.
  co_await seconds(delayShootTime + world().random().range(shotDuration, shotDuration + 0.75f));

  attackFinished = true;
  setAnimState(kIdle);
}

// ---------------------------------------------------------------- locomotion and animation

void AI::TravelToPoint(Vec3 position) {
  // Does nothing during a shot. The destination is given first because SetSpeed asks the agent for
  // a path before it chooses walking or running.
  if (!attackFinished) return;
  if (NavAgent* nav = agent.get()) {
    nav->setDestination(position);
    nav->setStopped(false);
    nav->setSpeed(speedAmt);
  }
  SetSpeed(speedAmt);
}

// Chooses the animation and the step rhythm; the agent's own speed is set by the callers. With
// walkSpeed at 1, a speed of 4 runs and 1 walks, and without a path both count as standing. A
// stepInterval of -1 silences the footsteps and gives the model its idle yaw.
void AI::SetSpeed(float speed) {
  const NavAgent* nav = agent.get();
  const bool hasPath = nav && nav->hasPath();
  if (speed > walkSpeed && hasPath) {
    setAnimState(kRun);
    stepInterval = runStepTime;
  } else if (speed > 0 && hasPath) {
    setAnimState(kWalk);
    stepInterval = walkStepTime;
  } else {
    if (attackFinished && attackTime < now()) setAnimState(kIdle);
    stepInterval = -1;
  }
}

// The running turn is stopped first, so that two turns do not pull the body in different
// directions.
void AI::startTurn(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  stopRoutine("RotateTowards");
  startRoutine("RotateTowards", RotateTowards(position, rotationSpeed, turnTimer, attacking));
}

Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const double turnTime = now();
  SetSpeed(0);
  stopAgent();
  while (now() < turnTime + turnTimer && !cancelRotate) {
    turning = true;
    PlayerWalker* walker = playerWalker.get();
    Node* lean = walker ? walker->leanObj.get() : nullptr;
    Node* tgt = target.get();
    SoldierContract* other = TargetAIComponent.get();
    // The point is worked out anew each frame, so the turn follows a moving target. Without a
    // valid one it keeps to the position given.
    if (pursueTarget && lean) {
      position = lean->position();
    } else if (tgt && attacking && (isPlayerNode(tgt) || (other && other->enabled()))) {
      lastVisibleTargetPosition = tgt->position() + tgt->up() * targetEyeHeight;
    } else {
      lastVisibleTargetPosition = position;
    }
    Vec3 direction = lastVisibleTargetPosition - node().position();
    direction.y = 0;
    if (direction.x == 0 || direction.z == 0) break;
    // The share of the remaining angle turned this frame: a speed of 20 at 0.02 seconds turns 0.4
    // of it. The limit of 1 keeps a long frame from overshooting.
    const float step = std::min(1.0f, rotationSpeed * world().time().dt);
    const Quat turned = slerp(node().rotation(), Quat::lookRotation(direction, Vec3::up()), step);
    // Keeps the yaw alone, so the body stays upright.
    node().setRotation(Quat::euler(0, turned.eulerAngles().y, 0));
    co_await nextFrame();
  }
  // Cleared on the way out, so that a cancel ends this turn and AttackTarget may start another.
  cancelRotate = false;
  turning = false;
}

Routine AI::UpdateModelYaw() {
  // Nothing else turns the model, so it is turned again only when the yaw or the model change.
  Ref<Node> turned;
  // NaN is unequal to everything, itself included, so the first pass sets the rotation even at a
  // yaw of 0.
  float turnedYaw = NAN;
  while (true) {
    const float goal = stepInterval > 0 ? movingYaw : idleYaw;
    const float maxStep = world().time().dt * 180;
    // Moves toward the goal by at most 180 degrees a second: at 0.02 seconds a frame, 3.6 degrees.
    // Clamping the goal to that reach lands on it exactly.
    yawAmt = std::clamp(goal, yawAmt - maxStep, yawAmt + maxStep);
    Node* model = objectWithAnims.get();
    if (model && (model != turned.get() || yawAmt != turnedYaw)) {
      model->setLocalRotation(Quat::euler(0, yawAmt, 0));
      turned = objectWithAnims;
      turnedYaw = yawAmt;
    }
    co_await nextFrame();
  }
}

// Walks the route to and fro: four points are visited as 0, 1, 2, 3, 2, 1, 0, 1. It needs at least
// two, which Patrol makes sure of.
Node* AI::PickNextWaypoint(Node* /*currentWaypoint*/, int curWaypointNumber) {
  WaypointRoute* route = waypointRoute.get();
  if (!route) return nullptr;
  const int n = curWaypointNumber;
  if (countBackwards) {
    if (n > 0) return route->at(n - 1);
    countBackwards = false;
    return route->at(1);
  }
  if (n < route->count() - 1) return route->at(n + 1);
  countBackwards = true;
  return route->at(n - 1);
}

Routine AI::PlayFootSteps() {
  while (true) {
    if (!footSteps.empty() && stepInterval > 0) {
      if (SoundEmitter* steps = footstepsFx.get()) {
        steps->pitch = 1;
        steps->volume = footStepVol;
        steps->PlayOnce(footSteps.at(world().random().range(0, int(footSteps.size()))));
      }
    }
    // While standing it looks every frame, so the first step sounds as soon as he sets off;
    // moving, it waits out the interval.
    if (stepInterval > 0)
      co_await seconds(stepInterval);
    else
      co_await nextFrame();
  }
}

// Each use by the player switches between following and staying. Uses within half a second of the
// last command do not switch again, but they count toward the joke below.
void AI::CommandNPC() {
  const double t = now();
  if (factionNum == 1 && followOnUse && t > commandedTime + 0.5) {
    orderedMove = false;
    // A cancel left from an earlier order would end the turn toward the player before it began.
    cancelRotate = false;
    commandedTime = t;
    if (attackFinished && !turning)
      if (Node* p = playerNode.get()) startTurn(p->position(), 10, 2, false);
    const bool jokeOver = jokeFx.empty() || jokePlaying + jokeLength() < t;
    // Picks one of two clips by an even draw, and keeps quiet while a joke is still being told.
    auto reply = [&](const std::string& a, const std::string& b) {
      if ((a.empty() && b.empty()) || !jokeOver) return;
      playVoiceClip(world().random().value() > 0.5f ? a : b, -1);
    };
    if (followPlayer) {
      reply(stayFx1, stayFx2);
      // Staying makes the present spot the post, or StandWatch would walk him back to the old one.
      startPosition = node().position();
      followPlayer = false;
    } else {
      reply(followFx1, followFx2);
      followPlayer = true;
    }
  }

  if (!jokeFx.empty() && factionNum == 1 && followOnUse) {
    // Counts uses that follow each other within half a second. With jokeActivate at 3 the fourth
    // quick use tells the joke and starts over; a longer gap sets the count back to 0.
    if (jokeCount == 0) talkedTime = t;
    if (t < talkedTime + 0.5) {
      talkedTime = t;
      ++jokeCount;
      if (jokeCount > jokeActivate) {
        const std::string& clip =
            jokeFx2.empty() ? jokeFx : (world().random().value() > 0.5f ? jokeFx : jokeFx2);
        playVoiceClip(clip, -1);
        jokePlaying = t;
        jokeCount = 0;
      }
    } else {
      jokeCount = 0;
    }
  }
}

// ---------------------------------------------------------------- debug markers

void AI::drawDebugMarkers(DebugDraw& draw) const {
  if (!drawDebugGizmos) return;
  constexpr Color kMarker{1, 1, 1}, kFootprint{0.4f, 0.8f, 1}, kTargetLine{1, 0.85f, 0};
  constexpr Color kClear{0, 1, 0}, kBlocked{1, 0, 0};
  const Vec3 here = node().position();
  const Vec3 eye = here + upVec * eyeHeight;
  draw.sphere(here, 0.2f, kMarker);
  draw.sphere(eye, 0.2f, kMarker);

  // Clear when nothing but the soldier itself and the target is met on the way.
  bool clear = true;
  const Vec3 toTarget = lastVisibleTargetPosition - eye;
  // A line of no length has no direction to cast along and stays clear.
  if (PhysicsSystem* physics = world().system<PhysicsSystem>(); physics && toTarget.length() > 0) {
    const std::vector<ColliderHit> met =
        physics->raycastUntil(eye, toTarget, toTarget.length(), searchMask,
                              [this](const ColliderHit& h) { return offOwnBody(h); });
    const Node* tgt = target.get();
    // The walk stops at the first foreign hit, so the last one tells what ended it. If even that
    // is the soldier's own, nothing was in the way.
    if (!met.empty() && offOwnBody(met.back()))
      clear = tgt && within(met.back().collider->object(), tgt->object());
  }
  draw.line(eye, lastVisibleTargetPosition, clear ? kClear : kBlocked);
  if (const Node* tgt = target.get()) draw.line(here, tgt->position(), kTargetLine);

  const float reach = agent ? agent->radius() : 0.0f;
  draw.sphere(here + node().forward() * reach, 0.1f, kFootprint);
  draw.sphere(here + node().right() * reach, 0.1f, kFootprint);
  draw.sphere(here - node().right() * reach, 0.1f, kFootprint);
}

// ---------------------------------------------------------------- registration

void AI::describe(TypeBuilder<AI>& t) {
  // The registered names are plain strings, so renaming a member does not rename its entry. A
  // limit belongs to the field just before it: 0 to 1 applies to randomSpawnChance.
  t.inherit<SoldierContract>()
      .field("myNode", &AI::myNode)
      .field("upVec", &AI::upVec)
      .field("objectWithAnims", &AI::objectWithAnims)
      .field("animController", &AI::animController)
      .field("agent", &AI::agent)
      .field("colliders", &AI::colliders)
      .field("collisionState", &AI::collisionState)
      .field("agentWeapon", &AI::agentWeapon)
      .field("health", &AI::health)
      .field("NPCMgrObj", &AI::NPCMgrObj)
      .field("roster", &AI::roster)
      .field("playerObj", &AI::playerObj)
      .field("playerNode", &AI::playerNode)
      .field("playerWalker", &AI::playerWalker)
      .field("playerInventory", &AI::playerInventory)
      .field("playerWeapon", &AI::playerWeapon)
      .field("randomSpawnChance", &AI::randomSpawnChance)
      .limits(FieldRange::between(0, 1))
      .field("patrolOnce", &AI::patrolOnce)
      .field("curWayPoint", &AI::curWayPoint)
      .field("countBackwards", &AI::countBackwards)
      .field("pickNextDestDist", &AI::pickNextDestDist)
      .field("runSpeed", &AI::runSpeed)
      .field("walkSpeed", &AI::walkSpeed)
      .field("speedAmt", &AI::speedAmt)
      .field("lastRunTime", &AI::lastRunTime)
      .field("idleYaw", &AI::idleYaw)
      .field("movingYaw", &AI::movingYaw)
      .field("yawAmt", &AI::yawAmt)
      .field("stepInterval", &AI::stepInterval)
      .field("animInit", &AI::animInit)
      .field("animInitialized", &AI::animInitialized)
      .field("drawDebugGizmos", &AI::drawDebugGizmos)
      .field("shootRange", &AI::shootRange)
      .field("attackRange", &AI::attackRange)
      .field("attackRangeAmt", &AI::attackRangeAmt)
      .field("listenRange", &AI::listenRange)
      .readOnly("shootAngle", &AI::shootAngle)
      .field("delayShootTime", &AI::delayShootTime)
      .field("shotDuration", &AI::shotDuration)
      .field("attackFinished", &AI::attackFinished)
      .field("turning", &AI::turning)
      .field("cancelRotate", &AI::cancelRotate)
      .field("targetVisible", &AI::targetVisible)
      .field("pursueTarget", &AI::pursueTarget)
      .field("targetPos", &AI::targetPos)
      .field("targetDistance", &AI::targetDistance)
      .field("targetDirection", &AI::targetDirection)
      .field("sightBlocked", &AI::sightBlocked)
      .property<int>("searchMask", [](AI& a) { return int(a.searchMask); })
      .field("timeout", &AI::timeout)
      .field("heardTarget", &AI::heardTarget)
      .field("spawnTime", &AI::spawnTime)
      .field("footstepsFx", &AI::footstepsFx)
      .field("vocalVol", &AI::vocalVol)
      .field("footSteps", &AI::footSteps)
      .field("footStepVol", &AI::footStepVol)
      .field("walkStepTime", &AI::walkStepTime)
      .field("runStepTime", &AI::runStepTime)
      .field("tauntSnds", &AI::tauntSnds)
      .field("alertSnds", &AI::alertSnds)
      .field("tauntDelay", &AI::tauntDelay)
      .field("tauntChance", &AI::tauntChance)
      .field("tauntVol", &AI::tauntVol)
      .field("alertVol", &AI::alertVol)
      .field("lastTauntTime", &AI::lastTauntTime)
      .field("alertTaunt", &AI::alertTaunt)
      .field("cancelAttackTaunt", &AI::cancelAttackTaunt)
      .field("stayFx1", &AI::stayFx1)
      .field("stayFx2", &AI::stayFx2)
      .field("followFx1", &AI::followFx1)
      .field("followFx2", &AI::followFx2)
      .field("jokeFx", &AI::jokeFx)
      .field("jokeFx2", &AI::jokeFx2)
      .field("jokeActivate", &AI::jokeActivate)
      .field("jokePlaying", &AI::jokePlaying)
      .field("jokeCount", &AI::jokeCount)
      .field("commandedTime", &AI::commandedTime)
      .field("talkedTime", &AI::talkedTime)
      .field("walkAnimSpeed", &AI::walkAnimSpeed)
      .field("runAnimSpeed", &AI::runAnimSpeed)
      .field("attackAnimSpeed", &AI::attackAnimSpeed)
      .field("randomShotDelay", &AI::randomShotDelay)
      .field("recycleOnDeath", &AI::recycleOnDeath)
      .field("playerFollow", &AI::playerFollow)
      .field("followed", &AI::followed)
      .field("targetRadius", &AI::targetRadius)
      .method("SpawnNPC", &AI::SpawnNPC)
      .method("InitializeAnim", &AI::InitializeAnim)
      .method("ChangeFaction", &AI::ChangeFaction)
      .method("StandWatch", &AI::StandWatch)
      .method("Patrol", &AI::Patrol)
      .method("AttackTarget", &AI::AttackTarget)
      .method("Shoot", &AI::Shoot)
      .method("SetSpeed", &AI::SetSpeed)
      .method("UpdateModelYaw", &AI::UpdateModelYaw)
      .method("PlayFootSteps", &AI::PlayFootSteps)
      .method("CommandNPC", &AI::CommandNPC)
      .method("CanSeeTarget", &AI::CanSeeTarget);
}

OUTPOST_COMPONENT(AI);

}  // namespace outpost
