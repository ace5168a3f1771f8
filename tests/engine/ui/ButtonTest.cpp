/*
 * Builds a small pause menu and tries its button by three routes: a click addressed to the object,
 * a direct press on the control, and a tap at a screen point. The button's own listener raises a
 * counter in the fixture, so the tests can tell which routes reached it. The refusal table
 * separates conditions the control itself checks from those that only stop the pointer. The
 * remaining tests follow a press through its release, listeners that throw or change the button
 * while it fires, and the event data a click trigger receives.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/ui/ClickTrigger.h"

namespace outpost {
namespace {

// Each scene: canvas "HUD" / full-screen "Panel" / 200 x 100 button "Pause" at the centre.
struct PauseScene {
  Canvas* hud;
  SceneObject* panel;
  Button* pause;
};

class ButtonTest : public testing::UiFixture {
 protected:
  // Every scene's button counts into the same member, so a test that builds several must reset it.
  // The returned pointers refer to objects in the world and go stale once the canvas is destroyed.
  PauseScene build() {
    Canvas& hud = canvas("HUD");
    SceneObject& panel = world.createObject("Panel", &hud.object());
    return {&hud, &panel, &button(panel, "Pause", &clicks)};
  }
  int clicks = 0;
};

struct Blocked {
  const char* what;
  std::function<void(PauseScene&)> arrange;
  const char* reason;   // part of the refusal the console prints
  bool controlRefuses;  // the button itself says no, not only the pointer's way to it
};

TEST_F(ButtonTest, DoesNotClickWhileAPlayerCouldNotUseIt) {
  const Blocked cases[] = {
      {"not interactable", [](PauseScene& s) { s.pause->interactable = false; },
       "'HUD/Panel/Pause' is not interactable", true},
      {"inactive", [](PauseScene& s) { s.pause->object().setActive(false); },
       "'HUD/Panel/Pause' is inactive", true},
      {"parent inactive", [](PauseScene& s) { s.panel->setActive(false); }, "is inactive", true},
      {"button disabled", [](PauseScene& s) { s.pause->setEnabled(false); },
       "its Button is disabled", true},
      {"group not interactable",
       [](PauseScene& s) { s.panel->addComponent<CanvasGroup>()->interactable = false; },
       "under the non-interactable group on 'HUD/Panel'", true},
      {"group on the canvas not interactable",
       [](PauseScene& s) { s.hud->object().addComponent<CanvasGroup>()->interactable = false; },
       "under the non-interactable group on 'HUD'", true},
      {"group faded out", [](PauseScene& s) { s.panel->addComponent<CanvasGroup>()->setAlpha(0); },
       "hidden by a group (alpha 0)", false},
      {"group lets the pointer through",
       [](PauseScene& s) { s.panel->addComponent<CanvasGroup>()->blocksPointer = false; },
       "lets the pointer through", false},
      {"canvas takes no pointer", [](PauseScene& s) { s.hud->receivesPointer = false; },
       "takes no pointer input", false},
      {"canvas disabled", [](PauseScene& s) { s.hud->setEnabled(false); }, "on no canvas", false},
  };
  for (const Blocked& c : cases) {
    SCOPED_TRACE(c.what);
    PauseScene scene = build();
    // Measured before the arrangement, which may switch off the button or its canvas.
    Vec2 centre = centreOf(scene.pause->object());
    c.arrange(scene);

    UiOutcome console = events().click(scene.pause->object());
    EXPECT_FALSE(console);
    EXPECT_NE(console.reason.find(c.reason), std::string::npos) << console.reason;
    // Pressing the control directly skips the pointer's checks. Under a group with alpha 0 it
    // therefore succeeds, although the click before it and the tap after it are refused.
    EXPECT_EQ(scene.pause->press(), !c.controlRefuses);
    EXPECT_FALSE(events().tap(centre));
    // The single click allowed here comes from the direct press; the other two routes are refused
    // in each row.
    EXPECT_EQ(clicks, c.controlRefuses ? 0 : 1);

    // The counter outlives the scene, so a click from this row would otherwise count against the
    // next.
    clicks = 0;
    scene.hud->object().destroy();
    // Destroyed objects leave on the next frame, and the following row builds another "HUD" with
    // the same paths.
    frames(1);
  }
}

TEST_F(ButtonTest, ClicksWhenPressedAndReleasedOverIt) {
  PauseScene s = build();
  Vec2 centre = centreOf(s.pause->object());  // 640, 360 on the default 1280 x 720 screen
  EXPECT_EQ(centre, (Vec2{640, 360}));

  events().pointerDown(centre);
  EXPECT_EQ(s.pause->visualState(), Control::VisualState::Pressed);
  EXPECT_EQ(clicks, 0);                                    // a click needs the release
  EXPECT_TRUE(events().pointerUp(centre + Vec2{90, 40}));  // still inside the 200 x 100 box
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s.pause->visualState(), Control::VisualState::Normal);
  EXPECT_EQ(events().selected(), &s.pause->object());

  // Sliding off before letting go cancels the click, as players expect.
  events().pointerDown(centre);
  // The box spans 540 to 740 across and 310 to 410 down, so (10, 10) is well outside it. The
  // release still ends the pressed state.
  UiOutcome off = events().pointerUp({10, 10});
  EXPECT_FALSE(off);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s.pause->visualState(), Control::VisualState::Normal);

  EXPECT_TRUE(events().click(s.pause->object()));
  EXPECT_TRUE(events().tap(centre));
  // One click from the first press and release, none from the slide, then one each from the object
  // click and the tap.
  EXPECT_EQ(clicks, 3);
}

// The label is the graphic that gets hit but has no click handler, so the click climbs to its
// parent, whether it came by screen point or was addressed to the label.
TEST_F(ButtonTest, AClickOnTheLabelReachesTheButtonBelowIt) {
  PauseScene s = build();
  Text* label = world.createObject("Label", &s.pause->object()).addComponent<Text>();
  label->text = "II";
  EXPECT_EQ(hitAt({640, 360}), &label->object());
  EXPECT_TRUE(events().tap({640, 360}));
  EXPECT_TRUE(events().click(label->object()));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, AThrowingListenerLogsOneErrorAndTheOthersStillRun) {
  PauseScene s = build();
  int after = 0;
  // The counting listener was added in build(), so it runs before this one and `after` is raised
  // behind it: the two counts cover both sides of the exception.
  s.pause->onClick.add([] { throw std::runtime_error("listener broke"); });
  s.pause->onClick.add([&] { ++after; });
  EXPECT_TRUE(events().tap({640, 360}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(after, 1);
  // The total and the count by message are both 1, which shows that the listener's failure is the
  // only error logged.
  EXPECT_EQ(countLog(LogLevel::Error), 1);
  EXPECT_EQ(countLog(LogLevel::Error, "Button.onClick on 'HUD/Panel/Pause': listener broke"), 1);
}

TEST_F(ButtonTest, ListenersMayRewireOrDestroyTheButtonTheyRunFrom) {
  PauseScene s = build();
  int added = 0;
  s.pause->onClick.add([&] { s.pause->onClick.add([&] { ++added; }); });
  // Destroying the button inside its own event must leave it usable until the event has finished;
  // it disappears from the world with the next frame.
  s.pause->onClick.add([&] { s.pause->object().destroy(); });
  EXPECT_TRUE(events().click(s.pause->object()));
  EXPECT_EQ(added, 0);  // added during the click: runs from the next one
  EXPECT_EQ(clicks, 1);
  frames(1);
  EXPECT_EQ(world.find("HUD/Panel/Pause"), nullptr);
  EXPECT_FALSE(events().tap({640, 360}));
}

TEST_F(ButtonTest, AClickTriggerHearsWhatWasUnderThePointerAndWhatIsSelected) {
  PauseScene s = build();
  Text* label = world.createObject("Label", &s.pause->object()).addComponent<Text>();
  ClickTrigger* trigger = s.pause->object().addComponent<ClickTrigger>();
  std::vector<PointerEvent> heard;
  trigger->onClicked.add([&](const PointerEvent& e) { heard.push_back(e); });

  EXPECT_TRUE(events().tap({640, 360}));
  ASSERT_EQ(heard.size(), 1u);
  // `hit` is the topmost graphic under the pointer, while `press` is the object that took the
  // press, here the label's parent.
  EXPECT_EQ(heard[0].hit.get(), &label->object());
  EXPECT_EQ(heard[0].press.get(), &s.pause->object());
  EXPECT_EQ(heard[0].selected.get(), &s.pause->object());
  EXPECT_EQ(clicks, 1);  // the button on the same object clicks too

  // A trigger is no control: it hears clicks even where buttons are switched off.
  s.pause->interactable = false;
  EXPECT_TRUE(events().tap({640, 360}));
  EXPECT_EQ(heard.size(), 2u);
  // The button can no longer take the selection, and the tap also clears the one left by the first
  // tap.
  EXPECT_EQ(heard[1].selected.get(), nullptr);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ObjectsWithoutAClickHandlerAreNotClickable) {
  PauseScene s = build();
  // The panel has no graphic yet, so it is addressed directly to get its refusal.
  UiOutcome panel = events().click(*s.panel);
  EXPECT_NE(panel.reason.find("'HUD/Panel' is not clickable"), std::string::npos) << panel.reason;
  // The image gives the pointer something to hit at (20, 20), outside the button's box, so the tap
  // is refused by the panel and not for want of a target.
  s.panel->addComponent<UiImage>();  // a backdrop behind the button
  UiOutcome tap = events().tap({20, 20});
  EXPECT_NE(tap.reason.find("'HUD/Panel' is not clickable"), std::string::npos) << tap.reason;
  // A point off the screen hits nothing, which has its own reason that repeats the point.
  UiOutcome empty = events().tap({-50, -50});
  EXPECT_NE(empty.reason.find("nothing on the UI at (-50, -50)"), std::string::npos)
      << empty.reason;
}

}  // namespace
}  // namespace outpost
