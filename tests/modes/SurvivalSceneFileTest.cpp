#include <gtest/gtest.h>

#include <string>

#include "modes/SavedProgress.h"
#include "modes/SurvivalModeManager.h"
#include "modes/VehicleRoute.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/host/SimulatedHostSystem.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerVitals.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

// The survival scene as it ships, with a simulated host that answers videos.
class SurvivalSceneFile : public testing::EngineFixture {
 protected:
  SurvivalSceneFile() {
    world.setPreferences(&store);
    world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
    PhysicsSystem::install(world);
    InputSystem::install(world);
    host = SimulatedHostSystem::install(world, {.videoDelay = 0.5});
    SceneFileSource::install(world);
    world.loadSceneNow(2);
    manager = world.findFirst<SurvivalModeManager>();
  }
  SceneObject& at(const std::string& path) {
    SceneObject* o = world.find(path);
    if (!o) throw std::runtime_error("no " + path);
    return *o;
  }
  void click(const std::string& path) { ASSERT_TRUE(at(path).getComponent<Button>()->press()); }
  void killAll() {
    for (CharacterHealth* h : world.findAll<CharacterHealth>())
      if (!h->isDead()) h->Damage(1000);
  }

  PreferenceStore store = PreferenceStore::openInMemory();
  std::shared_ptr<SimulatedHost> host;
  SurvivalModeManager* manager = nullptr;
};

TEST_F(SurvivalSceneFile, TheVehicleDrivesTheLoopWithThePlayerOnBoard) {
  ASSERT_NE(manager, nullptr);
  const Vec3 start = at("Car").node().position();
  runFor(12);
  EXPECT_GT(distance(at("Car").node().position(), start), 5);
  EXPECT_EQ(at("Car/Player").parent(), &at("Car"));
  EXPECT_NEAR(distance(at("Car/Player").node().position(), at("Car").node().position()), 3, 0.01);
  EXPECT_GE(world.findAll<CharacterHealth>().size(), 1u) << "the first wave is coming";
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(SurvivalSceneFile, ADeathIsRevivedThroughTheHostAndTheSecondEndsTheRun) {
  ASSERT_NE(manager, nullptr);
  auto& vitals = *world.findFirst<PlayerVitals>();
  runFor(9);
  killAll();
  const int kills = manager->TotalKilled;
  ASSERT_GT(kills, 0);
  vitals.ApplyDamage(1000);
  frames(1);
  ASSERT_TRUE(at("HUD/RevivePanel").activeSelf());

  // Buttons are not wired from scene files yet; the revive button calls this.
  at("Manager").getComponent("AplovinAd")->call("Adbutton");
  runFor(1);
  EXPECT_EQ(vitals.hitPoints(), 100);
  EXPECT_FALSE(at("HUD/RevivePanel").activeSelf());
  EXPECT_EQ(world.timeScale(), 1);

  vitals.ApplyDamage(1000);
  frames(1);
  EXPECT_TRUE(at("HUD/GameOver").activeSelf());
  EXPECT_EQ(manager->TotalCash->text, std::to_string(10 * kills));
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 10 * kills);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace outpost
