// The truck's wheels roll with it: as far round as the road it covers, back when it backs up.
#include <cmath>

#include "modes/VehicleRoute.h"
#include "modes/WheelSpin.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

class WheelSpinTest : public testing::EngineFixture {
 protected:
  WheelSpinTest() {
    SceneObject& far = world.createObject("Far");
    far.node().setPosition({0, 0, 500});
    route = car.addComponent<VehicleRoute>();
    route->waypoints = {Ref<Node>(&far.node())};
    route->speed = 5;
    wheel.node().setLocalPosition({1.1f, 0.5f, 1.5f});
    spin = wheel.addComponent<WheelSpin>();
    spin->radius = 0.5f;
  }
  // Degrees a wheel of the test's radius turns rolling `metres`, in [0, 360).
  static float turned(float metres) {
    const float a = std::fmod(metres / 0.5f * kRadToDeg, 360.0f);
    return a < 0 ? a + 360 : a;
  }

  SceneObject& car = world.createObject("Car");
  SceneObject& wheel = world.createObject("Wheel", &car);
  VehicleRoute* route;
  WheelSpin* spin;
};

TEST_F(WheelSpinTest, AWheelTurnsAsFarAsTheTruckRollsForwardsAndBackwards) {
  runFor(1.3);
  route->speed = 0;
  frames(1);  // the last metres counted, however the frame orders the two
  const float rolled = car.node().position().z;
  ASSERT_NEAR(rolled, 6.5f, 0.2f);
  EXPECT_NEAR(spin->angle, turned(rolled), 0.05f);
  // Rolling forwards the tread on top goes forwards: the wheel's up turns towards +z.
  const Vec3 up = wheel.node().localRotation() * Vec3::up();
  EXPECT_NEAR(std::atan2(up.z, up.y) * kRadToDeg, std::remainder(turned(rolled), 360.0f), 0.1f);

  car.node().setPosition(car.node().position() - Vec3{0, 0, 1});  // backs up a metre
  frames(1);
  EXPECT_NEAR(spin->angle, turned(rolled - 1), 0.05f);

  car.node().setPosition(car.node().position() + Vec3{3, 0, 0});  // pushed sideways: no roll
  frames(1);
  EXPECT_NEAR(spin->angle, turned(rolled - 1), 0.05f);
}

}  // namespace
}  // namespace outpost
