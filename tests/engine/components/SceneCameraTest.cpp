/*
 * Checks how SceneCamera::main picks one camera from a world: the first in scene order that is
 * enabled, on an active object and either tagged or marked main. The persistent scene is searched
 * before the rest. The choice is worked out from the world's present state, so changing a tag or
 * disabling a camera shows in the next call.
 */
#include "platform/engine/render/SceneCamera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/World.h"

namespace outpost {
namespace {

// The table below fills this by position, so the order of the fields matters; the defaults
// describe a live camera that is not main.
struct CameraSetup {
  std::string name;
  bool tagged = false;
  bool isMain = false;
  bool enabled = true;
  bool objectActive = true;
  bool parentActive = true;
  bool persistent = false;
};

TEST(SceneCamera, MainIsTheFirstLiveCameraTaggedOrMarkedMain) {
  struct Case {
    const char* what;
    std::vector<CameraSetup> cameras;  // in scene order
    const char* expected;              // name of the main camera; "" for none
  } cases[] = {
      {"no cameras", {}, ""},
      {"only untagged cameras", {{"A"}, {"B"}}, ""},
      {"the tagged one, not the first", {{"A"}, {"B", true}}, "B"},
      {"marked main without the tag", {{"A"}, {"B", false, true}}, "B"},
      {"the first of two tagged", {{"A", true}, {"B", true}}, "A"},
      {"a disabled camera does not count", {{"A", true, false, false}, {"B", true}}, "B"},
      {"an inactive object does not count", {{"A", true, false, true, false}, {"B", true}}, "B"},
      {"nor one under an inactive parent",
       {{"A", true, false, true, true, false}, {"B", false, true}},
       "B"},
      {"the persistent scene comes first",
       {{"A", true}, {"B", true, false, true, true, true, true}},
       "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    for (const CameraSetup& s : c.cameras) {
      // Every camera gets a parent of its own, so that one can sit under an inactive parent
      // without affecting the others.
      SceneObject& parent = w.createObject(s.name + " rig");
      if (s.persistent) w.keepAcrossLoads(parent);
      SceneObject& o = w.createObject(s.name, &parent);
      if (s.tagged) o.setTag(SceneCamera::kMainTag);
      auto* camera = o.addComponent<SceneCamera>();
      camera->isMain = s.isMain;
      camera->setEnabled(s.enabled);
      o.setActive(s.objectActive);
      parent.setActive(s.parentActive);
    }
    SceneCamera* main = SceneCamera::main(w);
    EXPECT_EQ(main ? main->object().name() : "", c.expected);
  }
}

TEST(SceneCamera, RetaggingOrDisablingMovesMainAtOnce) {
  World world;
  SceneObject& a = world.createObject("A");
  SceneObject& b = world.createObject("B");
  a.addComponent<SceneCamera>();
  auto* cb = b.addComponent<SceneCamera>();
  b.setTag(SceneCamera::kMainTag);
  EXPECT_EQ(SceneCamera::main(world), cb);
  a.setTag(SceneCamera::kMainTag);
  // The tag was given to this object last, yet it wins because it was created first.
  EXPECT_EQ(&SceneCamera::main(world)->object(), &a);
  world.destroy(a);
  // A frame runs between the destroy and the next look, so the test does not depend on when within
  // it the object goes.
  world.step(0.025f);
  EXPECT_EQ(SceneCamera::main(world), cb);
  cb->setEnabled(false);
  EXPECT_EQ(SceneCamera::main(world), nullptr);
}

}  // namespace
}  // namespace outpost
