// A soldier's gun fires from its eyes at the last place it saw its target, at its own rate.
#include "KitScene.h"
#include "platform/kit/PlayerVitals.h"

namespace outpost {
namespace {

class AgentWeaponTest : public testing::KitFixture {};

TEST_F(AgentWeaponTest, ItShootsThePlayerAtItsRateOfFire) {
  PlayerRig rig = player({0, 0, 10});
  TestSoldier& s = soldier({0, 0, 0});
  auto& gun = *s.object().getComponent<AgentWeapon>();
  // Without spread the shot goes straight to the aimed point, so the hit does not depend on
  // chance.
  gun.spread = 0;
  gun.damage = 10;
  gun.fireRate = 0.5f;
  gun.fireSound = "ak.wav";
  // The gun aims at this remembered point. No search runs here, so the test fills it in.
  s.lastVisibleTargetPosition = rig.player->node().position();

  EXPECT_TRUE(gun.Fire());
  // A refused shot costs the player nothing: health goes from 100 to 90 and reaches 80 only with
  // the shot half a second later.
  EXPECT_FALSE(gun.Fire());  // within its rate of fire
  EXPECT_FLOAT_EQ(rig.vitals->hitPoints(), 90);
  EXPECT_EQ(sounds().back(), "ak.wav");
  runFor(0.5);
  EXPECT_TRUE(gun.Fire());
  EXPECT_FLOAT_EQ(rig.vitals->hitPoints(), 80);
}

TEST_F(AgentWeaponTest, ShotsPassComradesButNotWallsAndHurtTheTargetSoldier) {
  TestSoldier& shooter = soldier({0, 0, 0}, 2, "Shooter");
  soldier({0, 0, 4}, 2, "Comrade");
  TestSoldier& enemy = soldier({0, 0, 8}, 1, "Enemy");
  auto& gun = *shooter.object().getComponent<AgentWeapon>();
  gun.spread = 0;
  // A rate of 0 lets the second shot follow without waiting.
  gun.fireRate = 0;
  shooter.TargetAIComponent = Ref<SoldierContract>(&enemy);
  shooter.lastVisibleTargetPosition = enemy.eyePoint();
  CharacterHealth& comrade = *world.findByName("Comrade")->getComponent<CharacterHealth>();
  CharacterHealth& target = *enemy.object().getComponent<CharacterHealth>();

  // The comrade at z = 4 stands in the line of fire to the enemy at z = 8, so unchanged health
  // shows that the shot passed through.
  ASSERT_TRUE(gun.Fire());
  EXPECT_FLOAT_EQ(comrade.hitPoints, 100);
  EXPECT_FLOAT_EQ(target.hitPoints, 100 - gun.damage);
  EXPECT_DOUBLE_EQ(enemy.attackedTime, world.time().now);

  box("Wall", {0, 1, 6}, {3, 3, 0.3f});
  // Makes the new wall known to physics before the shot is traced.
  physics.syncTransforms();
  frames(1);
  // Fire still reports a shot when the wall at z = 6 stops it; the enemy's health stays where the
  // first hit left it.
  ASSERT_TRUE(gun.Fire());
  EXPECT_FLOAT_EQ(target.hitPoints, 100 - gun.damage);
}

}  // namespace
}  // namespace outpost
