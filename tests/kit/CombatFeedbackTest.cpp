// What the player sees of the fight: the flash, tracer and strike of each shot by what it hit,
// soldiers' shots from their own guns, the hit and kill markers, where a hurt came from, the
// grenade in flight and its blast, and the aim zoom.
#include "KitScene.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/engine/render/WorldEffects.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/kit/AimZoom.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/CombatFeedback.h"
#include "platform/kit/DamageIndicator.h"
#include "platform/kit/Grenade.h"
#include "platform/kit/HitMarker.h"
#include "platform/kit/ImpactSurface.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponSway.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {
namespace {

// Fires weapons in a small scene and checks what the player would see of it: the effects recorded
// by WorldEffects, the HUD marker and arrow, the shaken view and the zoomed camera. The fixture
// builds the player rig and takes spread and recoil out of the pistol, so a shot runs straight
// along the view and its strike can be checked to centimetres. The effect record has to exist
// before a shot, so fire() asks for it first, and tests that fire a soldier's weapon directly do
// the same. Frames are run between a change and its check so that the components can react.
class CombatFeedbackTest : public testing::KitFixture {
 protected:
  CombatFeedbackTest() : rig(player()) {
    pistol().spread = pistol().zoomSpread = 0;
    pistol().recoil = 0;
    pistol().fireRate = 0;
  }
  WeaponUnit& pistol() { return *rig.inventory->unitAt(PlayerRig::kPistol); }
  WeaponUnit& rifle() { return *rig.inventory->unitAt(PlayerRig::kRifle); }
  const std::deque<Effect>& started() { return WorldEffects::of(world).started(); }
  // Returns copies, so a test can keep the list while later shots add to the record. The filter
  // runs over the whole record, not just the last shot.
  std::vector<Effect> startedOf(EffectKind kind) {
    std::vector<Effect> out;
    for (const Effect& e : started())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  // Fires the weapon in hand once, straight ahead from the eyes.
  void fire(WeaponUnit& weapon) {
    WorldEffects::of(world);  // so the record starts before the shot
    // ASSERT needs a function returning void, and when it fails it leaves only fire(); the calling
    // test goes on.
    ASSERT_TRUE(weapon.Fire());
  }
  HitMarker& marker() {
    SceneObject& hud = world.createObject("Hud");
    hud.addComponent<Canvas>();
    SceneObject& m = world.createObject("HitMarker", &hud);
    // This is the resting size that the kill marker must outgrow.
    m.addComponent<RectLayout>()->sizeDelta = {40, 40};
    m.addComponent<CanvasGroup>();
    world.createObject("Tick", &m).addComponent<UiImage>();
    // HitMarker goes on last, when the layout, the group and the tick image it shows are already
    // in place.
    return *m.addComponent<HitMarker>();
  }

  PlayerRig rig;
};

TEST_F(CombatFeedbackTest, AShotThatHitsThrowsUpWhatTheSurfaceIsMadeOfWhereItStruck) {
  struct Case {
    const char* what;
    SurfaceKind surface;  // of the wall; a soldier is flesh by itself
    bool soldier;
    EffectKind expected;
  };
  // A concrete wall and a soldier both give a puff, so the kind alone cannot tell them apart; the
  // colour check below does.
  const Case cases[] = {{"a concrete wall", SurfaceKind::Dust, false, EffectKind::Puff},
                        {"a container", SurfaceKind::Metal, false, EffectKind::HitSpark},
                        {"a soldier", SurfaceKind::Flesh, true, EffectKind::Puff}};
  const Vec3 eye = rig.camera->node().position();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* thing = nullptr;
    if (c.soldier) {
      thing = &soldier({0, 0, 8}).object();
      // Far more than one pistol shot takes, so the soldier outlives the round.
      thing->getComponent<CharacterHealth>()->hitPoints = 1000;
    } else {
      // The wall is 1 deep and centred at 8.5, so its near face is at z = 8, and it is centred on
      // the eye height so the shot meets it squarely.
      thing = &box("Wall", {0, eye.y, 8.5f}, {4, 4, 1}).object();
      thing->addComponent<ImpactSurface>()->surface = c.surface;
    }
    frames(1);
    WorldEffects::of(world);
    // Strikes of earlier rounds stay in the record, so the search starts from its size before this
    // shot.
    const std::size_t before = started().size();
    fire(pistol());
    const Effect* found = nullptr;
    // The shot records other effects too, such as its muzzle flash, so the search looks for the
    // two strike kinds only.
    for (std::size_t i = before; i < started().size(); ++i)
      if (started()[i].kind == EffectKind::Puff || started()[i].kind == EffectKind::HitSpark)
        found = &started()[i];
    ASSERT_TRUE(found);
    const Effect& strike = *found;
    EXPECT_EQ(strike.kind, c.expected);
    EXPECT_NEAR(strike.position.x, eye.x, 0.05f);
    EXPECT_NEAR(strike.position.y, eye.y, 0.05f);
    // The soldier's capsule has a radius of 0.35 around z = 8, so the shot meets it at 7.65; the
    // walls' faces are at 8.
    EXPECT_NEAR(strike.position.z, c.soldier ? 8 - 0.35f : 8, 0.05f) << "on the near face";
    // The shot flies along +z, so an effect thrown back at the shooter points nearly along -z.
    EXPECT_LT(strike.direction.z, -0.9f) << "thrown back towards the shooter";
    if (c.expected == EffectKind::Puff) {
      const bool red = strike.colour.r > 2 * strike.colour.g;
      EXPECT_EQ(red, c.soldier) << "red off a body, dust off a wall";
    }
    // What was hit has to go before the next round, or it would stop the next shot as well.
    thing->destroy();
    frames(1);
  }
}

TEST_F(CombatFeedbackTest, EachShotFlashesOnTheHeldGunAndKicksItAndAutomaticsDrawATracer) {
  box("Wall", {0, 1.6f, 20}, {10, 10, 1});
  // The fixture sets recoil to 0; this brings it back for the kick check below.
  pistol().recoil = 1;
  frames(1);
  fire(pistol());
  auto flashes = startedOf(EffectKind::MuzzleFlash);
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_TRUE(flashes[0].onViewModel);
  EXPECT_GT(flashes[0].position.z, 0.3f) << "out in front of the eye, at the muzzle";
  EXPECT_GT(flashes[0].position.x, 0.05f) << "on the right, where the gun is held";
  EXPECT_GT(rig.weapons->getComponent<WeaponSway>()->kick, 0) << "the gun jumps back";
  EXPECT_TRUE(startedOf(EffectKind::Tracer).empty()) << "a pistol shows no tracer";

  // The rifle must be owned before the switch, and the second that follows lets the change of
  // weapon finish before it fires.
  rifle().haveWeapon = true;
  rig.inventory->SwitchWeapon(PlayerRig::kRifle);
  runFor(1);
  // The fixture steadies only the pistol, so the rifle needs its own spread cleared for the end
  // point to be exact.
  rifle().spread = rifle().zoomSpread = 0;
  fire(rifle());
  auto tracers = startedOf(EffectKind::Tracer);
  ASSERT_EQ(tracers.size(), 1u);
  // The wall is centred at z = 20 and 1 deep, so its near face is at 19.5.
  EXPECT_NEAR(tracers[0].end.z, 19.5f, 0.05f) << "to where the bullet struck";
  const Vec3 eye = rig.camera->node().position();
  EXPECT_LT(distance(tracers[0].position, eye), 4.0f) << "from just in front of the gun in hand";
  EXPECT_GT(distance(tracers[0].position, eye), 2.0f) << "not from inside the player's eye";
}

TEST_F(CombatFeedbackTest, ASoldiersShotFlashesAndTracesFromItsOwnGun) {
  TestSoldier& s = soldier({0, 0, 15});
  // The gun is a child of the soldier, so its position below is relative to the soldier's feet.
  SceneObject& gun = world.createObject("Gun", &s.object());
  gun.node().setLocalPosition({0.3f, 1.4f, 0.3f});
  auto* weapon = s.object().getComponent<AgentWeapon>();
  weapon->gun = Ref<Node>(&gun.node());
  weapon->spread = 0;
  s.lastVisibleTargetPosition = rig.player->node().position();
  frames(1);
  // The weapon is fired directly here and not through fire(), so the record has to be started
  // first.
  WorldEffects::of(world);
  ASSERT_TRUE(weapon->Fire());
  auto flashes = startedOf(EffectKind::MuzzleFlash);
  auto tracers = startedOf(EffectKind::Tracer);
  ASSERT_EQ(flashes.size(), 1u);
  ASSERT_EQ(tracers.size(), 1u);
  // The muzzle is a point in the gun's own space; it must be taken through the gun's node to
  // compare with the world positions of the effects.
  const Vec3 muzzle = gun.node().transformPoint(weapon->muzzle);
  EXPECT_LT(distance(flashes[0].position, muzzle), 1e-3f);
  EXPECT_FALSE(flashes[0].onViewModel);
  EXPECT_LT(distance(tracers[0].position, muzzle), 1e-3f);
  const float shortOf = distance(tracers[0].end, rig.player->node().position());
  EXPECT_GT(shortOf, 1.5f) << "it ends short of the player's eyes";
  EXPECT_LT(shortOf, 3.5f) << "close by, where it found the player";
  EXPECT_TRUE(startedOf(EffectKind::Puff).empty()) << "no puff in the player's face";
}

TEST_F(CombatFeedbackTest, AHitFlicksTheMarkerAndAKillShowsTheStrongerOne) {
  HitMarker& m = marker();
  TestSoldier& s = soldier({0, 0, 8});
  CharacterHealth& health = *s.object().getComponent<CharacterHealth>();
  // Two pistol shots are needed: 30 - 20 = 10 leaves the soldier alive and gives the hit marker,
  // 10 - 20 = -10 kills and gives the stronger one.
  health.hitPoints = 30;
  frames(2);
  EXPECT_EQ(m.showing(), HitMarker::Showing::Nothing);
  fire(pistol());  // 20 of 30
  frames(1);
  EXPECT_EQ(m.showing(), HitMarker::Showing::Hit);
  runFor(0.5);
  EXPECT_EQ(m.showing(), HitMarker::Showing::Nothing) << "a hit flicks and is gone";
  fire(pistol());
  frames(1);
  ASSERT_TRUE(health.isDead());
  EXPECT_EQ(m.showing(), HitMarker::Showing::Kill);
  EXPECT_GT(m.object().getComponent<RectLayout>()->sizeDelta.x, 40) << "larger for a kill";
  const UiImage* tick = m.object().find("Tick")->getComponent<UiImage>();
  EXPECT_GT(tick->color.r, 2 * tick->color.g) << "and red";
  EXPECT_EQ(CombatFeedback::of(world).kills, 1);

  // Soldiers hurting each other are none of the player's business.
  TestSoldier& other = soldier({5, 0, 8}, 3, "Other");
  // Gives the kill marker time to go, so that anything shown afterwards could only come from the
  // next hit.
  runFor(1);
  // The damage names a soldier as its source, which is what sets it apart from the player's shots.
  // The soldier named is already dead, but its body is still in the scene.
  other.object().getComponent<CharacterHealth>()->ApplyDamage(
      10, DamageSource::fromSoldier(Ref<SoldierContract>(&s), {}));
  frames(1);
  EXPECT_EQ(m.showing(), HitMarker::Showing::Nothing);
}

TEST_F(CombatFeedbackTest, AHurtPlayersArrowPointsAtTheShooterAsThePlayerTurns) {
  SceneObject& hud = world.createObject("Hud");
  hud.addComponent<Canvas>();
  SceneObject& edges = world.createObject("Edges", &hud);
  edges.addComponent<CanvasGroup>();
  SceneObject& arrow = world.createObject("Arrow", &hud);
  arrow.addComponent<CanvasGroup>();
  arrow.addComponent<UiImage>()->shape = UiImage::Shape::Triangle;
  DamageIndicator* indicator = hud.addComponent<DamageIndicator>();
  // The indicator gets its parts by reference, so both are wired before the first frame runs.
  indicator->edges = Ref<CanvasGroup>(edges.getComponent<CanvasGroup>());
  indicator->arrow = Ref<RectLayout>(arrow.addComponent<RectLayout>());

  // A shooter off to the player's right.
  TestSoldier& s = soldier({10, 0, 0});
  auto* weapon = s.object().getComponent<AgentWeapon>();
  weapon->spread = 0;
  s.lastVisibleTargetPosition = rig.player->node().position();
  frames(1);
  ASSERT_TRUE(weapon->Fire());
  frames(1);
  EXPECT_LT(rig.vitals->hitPoints(), 100);
  // The player looks along +z and the shooter stands on +x, a quarter turn to the right.
  EXPECT_NEAR(indicator->arrowAngle(), 90, 3) << "right of straight ahead";
  EXPECT_GT(edges.getComponent<CanvasGroup>()->alpha(), 0.5f) << "the edges flash red";
  // The arrow sits on a circle around the middle of the screen, so at 90 degrees nearly all of the
  // radius is in x.
  const Vec2 at = arrow.getComponent<RectLayout>()->anchoredPosition;
  EXPECT_GT(at.x, 0.9f * indicator->radius);
  EXPECT_NEAR(arrow.getComponent<UiImage>()->rotation, 90, 3);

  rig.look->yaw = 90;  // the player turns to face the shooter
  frames(2);
  // No new shot is fired: the angle follows the player's turn, 90 - 90 = 0.
  EXPECT_NEAR(indicator->arrowAngle(), 0, 3) << "now straight ahead";
  runFor(2);
  EXPECT_NEAR(arrow.getComponent<CanvasGroup>()->alpha(), 0, 1e-3f) << "faded";
  EXPECT_NEAR(edges.getComponent<CanvasGroup>()->alpha(), 0, 1e-3f);
}

TEST_F(CombatFeedbackTest, AGrenadeCanBeSeenInFlightAndBlowsUpInFireAndSmokeThatShakesTheView) {
  WeaponUnit& grenades = *rig.inventory->unitAt(PlayerRig::kGrenades);
  grenades.fuseTime = 1;
  grenades.throwSpeed = 4;  // a short lob that lands near
  ASSERT_TRUE(grenades.throwGrenade());
  frames(1);
  Grenade* flying = world.findFirst<Grenade>();
  ASSERT_TRUE(flying);
  std::vector<MeshRenderer*> looks;
  // Children are searched too, so the grenade's look may be on the object itself or below it.
  flying->object().getComponentsInChildren(looks);
  EXPECT_FALSE(looks.empty()) << "it has a body to see";
  // Stops as soon as the grenade is gone; the limit keeps a grenade that never goes off from
  // hanging the test, and the check after the loop then fails.
  for (int i = 0; i < 100 && world.findFirst<Grenade>(); ++i) frames(1);
  EXPECT_EQ(world.findFirst<Grenade>(), nullptr);
  EXPECT_EQ(startedOf(EffectKind::Fireball).size(), 1u);
  EXPECT_EQ(startedOf(EffectKind::Smoke).size(), 1u);
  auto* offsets = rig.pivot->getComponent<AnimOffsets>();
  EXPECT_GT(offsets->shaking(), 0) << "a blast this near shakes the view";
  runFor(1.5);
  EXPECT_EQ(offsets->shaking(), 0);
  // The smoke must outlast the shake, which has already ended at this point.
  EXPECT_GT(WorldEffects::of(world).live().liveParticles(), 0u) << "the smoke hangs on";
}

TEST_F(CombatFeedbackTest, AimingAZoomingGunNarrowsTheViewAndSlowsTheLookAndLettingGoUndoesIt) {
  auto* camera = rig.camera->addComponent<SceneCamera>();
  camera->fieldOfView = 65;
  AimZoom* zoom = rig.camera->addComponent<AimZoom>();
  WeaponUnit& gun = pistol();
  gun.zoomFactor = 0.3f;
  gun.zoomLookScale = 0.4f;
  gun.scopeOverlay = true;
  rig.input->setEnabled(false);  // the test holds the aim itself
  frames(1);
  // Writes the aim again before each frame, and runs 20 of them so that the change of view has
  // time to finish before it is checked.
  auto hold = [&](bool aim) {
    for (int i = 0; i < 20; ++i) {
      rig.input->zoomHold = aim;
      frames(1);
    }
  };
  hold(true);
  EXPECT_TRUE(rig.vitals->zoomed);
  // 65 × 0.3 = 19.5 degrees. The zoom shows in the view's own value, while the base it is worked
  // out from stays at 65.
  EXPECT_NEAR(camera->viewFieldOfView(), 65 * 0.3f, 0.1f);
  EXPECT_NEAR(camera->fieldOfView, 65, 1e-3f) << "the base is the player's, untouched";
  EXPECT_NEAR(rig.look->sensitivityScale, 0.4f, 1e-3f);
  EXPECT_TRUE(zoom->scoped());
  EXPECT_TRUE(rig.inventory->scoped) << "the gun hides behind the scope";
  hold(false);
  EXPECT_NEAR(camera->viewFieldOfView(), 65, 0.1f);
  EXPECT_NEAR(rig.look->sensitivityScale, 1, 1e-3f);
  EXPECT_FALSE(zoom->scoped());

  // With both factors at 1 the player still counts as zoomed, but 65 × 1 leaves the view as it
  // was.
  gun.zoomFactor = 1;  // a gun that does not zoom
  gun.zoomLookScale = 1;
  hold(true);
  EXPECT_TRUE(rig.vitals->zoomed);
  EXPECT_NEAR(camera->viewFieldOfView(), 65, 0.1f);
}

}  // namespace
}  // namespace outpost
