// The pointer and fingers reach the UI before the game: what lands on a button presses it and is
// hidden from the game's controls; what lands elsewhere is the game's.
#include "platform/engine/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/PointerPanel.h"
#include "platform/engine/ui/UiInput.h"

namespace outpost::testing {

// Counts the frames in which the game saw the fire button go down.
class TriggerProbe : public Component {
 public:
  int pulled = 0;
  void onFrame() override { pulled += inputOf(world()).keyDown(Key::Mouse0) ? 1 : 0; }
  static void describe(TypeBuilder<TriggerProbe>&) {}
};
OUTPOST_COMPONENT(TriggerProbe);

namespace {

class PointerRouterTest : public UiFixture {
 protected:
  void SetUp() override {
    input = &InputSystem::install(world);
    UiInput::install(world);
    SceneObject& root = canvas("Hud").object();
    fire = &button(root, "Button", &clicks).object();
    SceneObject& track = box(root, "Volume", {0, -200}, {400, 40}).object();
    track.addComponent<UiImage>();
    slider = track.addComponent<Slider>();
    slider->setMaxValue(100);
  }
  Vec2 onButton() { return centreOf(*fire); }
  Vec2 offUi() { return {40, 40}; }

  EngineInput* input = nullptr;
  SceneObject* fire = nullptr;
  Slider* slider = nullptr;
  int clicks = 0;
};

TEST_F(PointerRouterTest, AMouseClickOnAButtonPressesItAndIsNoShot) {
  TriggerProbe* trigger = world.createObject("Gun").addComponent<TriggerProbe>();
  struct Case {
    const char* what;
    bool onUi;
    bool sameGap;  // press and release between the same two frames
  };
  for (Case c : {Case{"on the button", true, false}, Case{"quick, on the button", true, true},
                 Case{"off the UI", false, false}, Case{"quick, off the UI", false, true}}) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    trigger->pulled = 0;
    input->setPointerPosition(c.onUi ? onButton() : offUi());
    input->pressKey(Key::Mouse0);
    input->pressPointer();
    if (!c.sameGap) world.step(kDt);
    input->releaseKey(Key::Mouse0);
    input->releasePointer();
    world.step(kDt);
    EXPECT_EQ(clicks, c.onUi ? 1 : 0);
    EXPECT_EQ(trigger->pulled, c.onUi ? 0 : 1) << "the game sees the press only off the UI";
    EXPECT_FALSE(events().isPressingUi());
  }
}

TEST_F(PointerRouterTest, TheGameDoesNotSeeAPressThatBeganOnTheUi) {
  input->setPointerPosition(onButton());
  input->pressKey(Key::Mouse0);
  input->pressPointer();
  world.step(kDt);
  EXPECT_FALSE(input->keyHeld(Key::Mouse0));
  EXPECT_TRUE(events().isPressingUi());
  // Dragged off the button and let go over the open view: still the UI's, and no click.
  input->setPointerPosition(offUi());
  world.step(kDt);
  input->releaseKey(Key::Mouse0);
  input->releasePointer();
  world.step(kDt);
  EXPECT_FALSE(input->keyUp(Key::Mouse0)) << "the release of a UI press is no trigger release";
  EXPECT_EQ(clicks, 0);
  // The next press on the open view is the game's again.
  input->pressKey(Key::Mouse0);
  input->pressPointer();
  world.step(kDt);
  EXPECT_TRUE(input->keyHeld(Key::Mouse0));
}

TEST_F(PointerRouterTest, DraggingASliderFollowsThePointer) {
  const LayoutRect r = slider->object().getComponent<RectLayout>()->screenRect();
  input->setPointerPosition({r.x + r.width * 0.9f, r.center().y});
  input->pressPointer();
  world.step(kDt);
  EXPECT_NEAR(slider->value(), 90, 1);
  input->setPointerPosition({r.x + r.width * 0.3f, r.center().y});
  world.step(kDt);
  EXPECT_NEAR(slider->value(), 30, 1);
  input->releasePointer();
  world.step(kDt);
  EXPECT_NEAR(slider->value(), 30, 1);
}

TEST_F(PointerRouterTest, AFingerOnAButtonPressesItAndIsTakenFromTheGame) {
  input->beginTouch(7, onButton());
  world.step(kDt);
  ASSERT_EQ(input->touches().size(), 1u);
  EXPECT_TRUE(input->touches()[0].takenByUi);
  input->moveTouch(7, onButton() + Vec2{5, 0});
  world.step(kDt);
  EXPECT_TRUE(input->touches()[0].takenByUi) << "taken for the finger's whole life";
  input->endTouch(7, onButton());
  world.step(kDt);
  EXPECT_EQ(clicks, 1);
  // A finger on the open view is the game's.
  input->beginTouch(8, offUi());
  world.step(kDt);
  ASSERT_EQ(input->touches().size(), 1u);
  EXPECT_FALSE(input->touches()[0].takenByUi);
}

TEST_F(PointerRouterTest, ACancelledPressClicksNothing) {
  input->setPointerPosition(onButton());
  input->pressPointer();
  world.step(kDt);
  input->cancelPointer();  // the window went to the background, or the mouse was captured
  world.step(kDt);
  EXPECT_FALSE(events().isPressingUi());
  EXPECT_EQ(clicks, 0);
  input->beginTouch(3, onButton());
  world.step(kDt);
  input->cancelTouch(3);
  world.step(kDt);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRouterTest, PanelsThatWantThePointerCountWhileTheyAreShown) {
  SceneObject& pause = world.createObject("Pause");
  PointerPanel* panel = pause.addComponent<PointerPanel>();
  EXPECT_TRUE(PointerPanel::anyShown(world));
  pause.setActive(false);
  EXPECT_FALSE(PointerPanel::anyShown(world));
  pause.setActive(true);
  panel->setEnabled(false);
  EXPECT_FALSE(PointerPanel::anyShown(world));
  panel->setEnabled(true);
  world.destroy(pause);
  frames(1);
  EXPECT_FALSE(PointerPanel::anyShown(world)) << "a destroyed panel wants nothing";
}

}  // namespace
}  // namespace outpost::testing
