// A soldier is dressed for his side, and changes when his side does.
#include "ai/SoldierLook.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/SoldierContract.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

class SoldierLookTest : public testing::EngineFixture {
 protected:
  SoldierLookTest() {
    soldier = body.addComponent<SoldierContract>();
    look = model.addComponent<SoldierLook>();
    for (const char* part : {"Torso", "Head", "Helmet"})
      world.createObject(part, &model).addComponent<MeshRenderer>();
    // The leg has no renderer itself and its shin sits a level deeper, so the uniform must reach
    // past the model's direct children.
    SceneObject& leg = world.createObject("LegL", &model);
    world.createObject("Shin", &leg).addComponent<MeshRenderer>();
  }
  // The path is relative to the model and must name an object with a renderer: "LegL/Shin" works,
  // "LegL" does not.
  MeshRenderer& part(const std::string& path) {
    return *at("Soldier/Model/" + path).getComponent<MeshRenderer>();
  }

  // Members initialise in declaration order, so the body must stay above the model, which takes it
  // as parent.
  SceneObject& body = world.createObject("Soldier");
  SceneObject& model = world.createObject("Model", &body);
  SoldierContract* soldier;
  SoldierLook* look;
};

TEST_F(SoldierLookTest, EnemiesWearKhakiAndAFaceClothAlliesOliveAndSwitchingSidesRedresses) {
  soldier->factionNum = 2;
  frames(1);
  EXPECT_EQ(part("Torso").colour, look->enemyUniform);
  EXPECT_EQ(part("LegL/Shin").colour, look->enemyUniform);
  EXPECT_EQ(part("Helmet").colour, look->enemyHelmet);
  EXPECT_EQ(part("Head").mesh, "soldier.head.scarf");

  soldier->factionNum = 1;
  frames(1);
  EXPECT_EQ(part("Torso").colour, look->allyUniform);
  EXPECT_EQ(part("Helmet").colour, look->allyHelmet);
  EXPECT_EQ(part("Head").mesh, "soldier.head");
  // Were the two uniforms equal, the torso checks would pass without any change of clothes.
  EXPECT_NE(look->allyUniform, look->enemyUniform);

  soldier->factionNum = 3;  // hostile to all: dressed as the enemy
  frames(1);
  // The torso was olive a frame ago, so this needs a fresh change, not a leftover from faction 2.
  EXPECT_EQ(part("Torso").colour, look->enemyUniform);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace outpost
