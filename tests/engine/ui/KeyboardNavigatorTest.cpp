// The menus by keyboard: the focus moves over what a player can reach, Enter clicks, the back key
// goes back, and the game never hears the keys the navigation used.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/ui/UiInput.h"

namespace outpost {
namespace {

// Reads the keys as the game's components do, after the UI has had them.
class GameKeys : public WorldSystem {
 public:
  // A key the menu has used no longer reads as down at this point, so it stays out of `seen`.
  void afterFrame(World& world) override {
    const EngineInput& input = inputOf(world);
    for (Key key : {Key::Tab, Key::Enter, Key::Escape, Key::UpArrow, Key::DownArrow, Key::LeftArrow,
                    Key::RightArrow})
      if (input.keyDown(key)) seen.insert(key);
  }
  std::set<Key> seen;
};

class KeyboardNavigatorTest : public testing::UiFixture {
 protected:
  // The input reference has to be bound in the initialiser list, so the input system is installed
  // before the UI input and the key recorder.
  KeyboardNavigatorTest() : input(InputSystem::install(world)) {
    UiInput::install(world);
    game = &world.addSystem<GameKeys>();
  }

  // A key pressed and let go between two frames, then the frame that sees it.
  void tap(Key key) {
    // Cleared on each tap, so gameSaw() speaks only of the latest key.
    game->seen.clear();
    input.pressKey(key);
    // The key is already up when the frame runs, so the input system has to hold the press until
    // then.
    input.releaseKey(key);
    frames(1);
  }
  // Shift must stay down through the frame that tap() runs, so it is released only afterwards.
  void shiftTab() {
    input.pressKey(Key::LeftShift);
    tap(Key::Tab);
    input.releaseKey(Key::LeftShift);
  }
  bool gameSaw(Key key) const { return game->seen.count(key) > 0; }
  std::string focused() {
    // Null while no outline shows, so an empty name means a hidden focus, even if an object is
    // still selected.
    SceneObject* o = events().focusShown();
    return o ? o->name() : "";
  }
  // Buttons on the canvas "Menu", at reference offsets from its centre (y up), counting clicks.
  Button& place(const std::string& name, Vec2 at) {
    // The canvas is made on first use. A test that destroys it must also reset `menu`, or the next
    // button would be placed on a destroyed object.
    if (!menu) menu = &canvas("Menu").object();
    // The button keeps the address of its counter. Entries of a std::map do not move when others
    // are added, so earlier buttons stay valid as new names come in.
    return button(*menu, name, &clicks[name], at);
  }
  // Three buttons on top, three below, made in an order that is not the reading order; C sits a
  // little higher than its row, as hand-placed buttons do.
  void grid() {
    // C sits 12 units above A and B, and a plain sort by height would read it first; it must still
    // count as the third of its row.
    for (auto [name, at] : std::vector<std::pair<std::string, Vec2>>{{"E", {0, -100}},
                                                                     {"B", {0, 100}},
                                                                     {"F", {300, -100}},
                                                                     {"A", {-300, 100}},
                                                                     {"D", {-300, -100}},
                                                                     {"C", {300, 112}}})
      place(name, at);
  }

  EngineInput& input;
  GameKeys* game = nullptr;
  SceneObject* menu = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(KeyboardNavigatorTest, TabGoesInReadingOrderAndShiftTabBack) {
  grid();
  std::string order;
  // Six controls and seven tabs, so the last one shows the wrap.
  for (int i = 0; i < 7; ++i) {
    tap(Key::Tab);
    EXPECT_FALSE(gameSaw(Key::Tab)) << "the game never sees a Tab the menu used";
    order += focused();
  }
  EXPECT_EQ(order, "ABCDEFA") << "the first Tab shows the first control, the last wraps round";
  order.clear();
  // Starts from the A reached above: one step back wraps to F, then come E and D.
  for (int i = 0; i < 3; ++i) {
    shiftTab();
    order += focused();
  }
  EXPECT_EQ(order, "FED");
}

TEST_F(KeyboardNavigatorTest, ShiftTabFirstShowsTheLastControl) {
  grid();
  shiftTab();
  EXPECT_EQ(focused(), "F");
}

struct ArrowCase {
  const char* from;
  Key key;
  const char* to;
};

TEST_F(KeyboardNavigatorTest, ArrowsGoToTheNearestControlThatWay) {
  grid();
  // Spans x from -400 to 100, so it does not reach under F, whose left edge is at 200. It is still
  // the only control below F and must be found.
  place("Wide", {-150, -250}).object().getComponent<RectLayout>()->sizeDelta = {500, 80};
  const ArrowCase cases[] = {
      {"B", Key::RightArrow, "C"},
      {"B", Key::LeftArrow, "A"},
      {"B", Key::DownArrow, "E"},
      {"E", Key::UpArrow, "B"},
      {"A", Key::DownArrow, "D"},
      {"C", Key::DownArrow, "F"},
      {"D", Key::RightArrow, "E"},
      {"F", Key::DownArrow, "Wide"},
      // Nothing further that way: the focus stays, and the key is still the menu's.
      {"B", Key::UpArrow, "B"},
      {"C", Key::RightArrow, "C"},
      {"Wide", Key::DownArrow, "Wide"},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    // Sets the focus directly, so no row depends on where the previous one ended.
    events().focus(at(std::string("Menu/") + c.from));
    tap(c.key);
    EXPECT_EQ(focused(), c.to);
    EXPECT_FALSE(gameSaw(c.key));
  }

  // Straight on wins over a nearer control off to one side.
  menu->destroy();
  // Makes place() create a new canvas, while the frame below removes the old one so that
  // "Menu/From" can only mean the new button.
  menu = nullptr;
  frames(1);
  place("From", {0, -300}).object().getComponent<RectLayout>()->sizeDelta = {100, 40};
  place("Far", {0, 300});
  // Near is about 180 units from From and Far is 600. But Near starts at x 100, past From's right
  // edge at 50, so only Far lies straight above.
  place("Near", {150, -200}).object().getComponent<RectLayout>()->sizeDelta = {100, 40};
  events().focus(at("Menu/From"));
  tap(Key::UpArrow);
  EXPECT_EQ(focused(), "Far");
}

TEST_F(KeyboardNavigatorTest, EnterClicksTheFocusedButtonOnlyWhileItsOutlineShows) {
  grid();
  tap(Key::Tab);
  // Tab showed A, so this moves to B, the button Enter then clicks.
  tap(Key::RightArrow);
  tap(Key::Enter);
  EXPECT_EQ(clicks["B"], 1);
  EXPECT_FALSE(gameSaw(Key::Enter));
  EXPECT_EQ(focused(), "B") << "the focus stays on a button that is still there";

  // A mouse press anywhere hides the outline; Enter then presses nothing and is the game's.
  input.setPointerPosition({5, 5});
  input.pressPointer();
  input.releasePointer();
  frames(1);
  EXPECT_EQ(focused(), "");
  tap(Key::Enter);
  EXPECT_EQ(clicks["B"], 1);
  EXPECT_TRUE(gameSaw(Key::Enter));
}

TEST_F(KeyboardNavigatorTest, TheFirstKeyAfterAClickShowsTheFocusWhereThePointerPressed) {
  grid();
  // Sent to the event system directly. The press selects E without showing an outline, so the
  // first Tab only reveals it and the second moves on.
  events().pointerDown(centreOf(at("Menu/E")));
  events().pointerUp(centreOf(at("Menu/E")));
  EXPECT_EQ(clicks["E"], 1);
  tap(Key::Tab);
  EXPECT_EQ(focused(), "E");
  tap(Key::Tab);
  EXPECT_EQ(focused(), "F");
}

struct Unreachable {
  const char* what;
  // Gets the button "Other", which it must put out of reach, and the world for rows that add
  // objects of their own.
  std::function<void(World&, Button&)> arrange;
};

TEST_F(KeyboardNavigatorTest, TheFocusSkipsControlsAPlayerCannotReach) {
  const Unreachable cases[] = {
      {"not interactable", [](World&, Button& b) { b.interactable = false; }},
      {"inactive", [](World&, Button& b) { b.object().setActive(false); }},
      {"faded out by a group",
       [](World&, Button& b) { b.object().addComponent<CanvasGroup>()->setAlpha(0); }},
      {"under a group that lets the pointer through",
       [](World&, Button& b) { b.object().addComponent<CanvasGroup>()->blocksPointer = false; }},
      {"on a canvas that takes no pointer",
       [](World& w, Button& b) {
         SceneObject& own = w.createObject("Overlay");
         own.addComponent<Canvas>()->receivesPointer = false;
         // Moves the button itself to the canvas that takes no pointer, leaving "Open" on the
         // reachable menu.
         b.object().setParent(&own);
       }},
      {"covered by a popup",
       [](World& w, Button&) {
         Canvas* popup = w.createObject("Popup").addComponent<Canvas>();
         popup->sortingOrder = 10;
         RectLayout* card = w.createObject("Card", &popup->object()).addComponent<RectLayout>();
         card->anchoredPosition = {300, 0};  // over the other control only
         // Covers x from 100 to 500, which takes in "Other" at 200 to 400 and leaves "Open" at
         // -400 to -200 free.
         card->sizeDelta = {400, 200};
         card->object().addComponent<UiImage>();
       }},
      {"covered by a later sibling",
       [](World& w, Button& b) {
         RectLayout* cover =
             w.createObject("Cover", b.object().parent()).addComponent<RectLayout>();
         cover->anchoredPosition = {300, 0};
         // Covers only the middle of the 200 x 100 button, and that is enough to count as
         // unreachable.
         cover->sizeDelta = {50, 50};
         cover->object().addComponent<UiImage>();
       }},
  };
  for (const Unreachable& c : cases) {
    SCOPED_TRACE(c.what);
    place("Open", {-300, 0});
    // "Other" is made after "Open" and would be the next stop for both Tab and Right, so a focus
    // that stays on "Open" shows it was skipped.
    c.arrange(world, place("Other", {300, 0}));
    tap(Key::Tab);
    EXPECT_EQ(focused(), "Open");
    tap(Key::Tab);
    EXPECT_EQ(focused(), "Open") << "wrapped round past the unreachable one";
    tap(Key::RightArrow);
    EXPECT_EQ(focused(), "Open");
    // "Overlay" and "Popup" exist only in some rows, hence the lookup before destroying.
    for (const char* root : {"Menu", "Overlay", "Popup"})
      if (SceneObject* o = world.find(root)) o->destroy();
    // The canvas is being destroyed, so the next row has to make its own.
    menu = nullptr;
    frames(1);
  }
}

TEST_F(KeyboardNavigatorTest, TheOutlineGoesWithItsControlAndComesBackAtTheTop) {
  grid();
  tap(Key::Tab);
  tap(Key::DownArrow);
  ASSERT_EQ(focused(), "D");
  at("Menu/D").setActive(false);
  frames(1);
  EXPECT_EQ(focused(), "") << "no outline on what can no longer be reached";
  // With the outline gone, an arrow does not move from D's old place; it shows the first control
  // again.
  tap(Key::RightArrow);
  EXPECT_EQ(focused(), "A") << "the next key starts at the first control";

  // So does a popup that comes up over it.
  Canvas& popup = canvas("Popup", 5);
  // The full-screen image on a higher canvas covers A, so the outline goes although A itself did
  // not change.
  fullImage(popup.object(), "Backdrop");
  frames(1);
  EXPECT_EQ(focused(), "");
}

TEST_F(KeyboardNavigatorTest, TheBackKeyPressesTheFrontmostBackButton) {
  Button& back = place("Back", {-400, 250});
  back.backAction = true;
  place("Play", {0, 0});
  Canvas& popup = canvas("Popup", 10);
  fullImage(popup.object(), "Backdrop");
  Button& close = button(popup.object(), "Close", &clicks["Close"]);
  close.backAction = true;
  // Closing the popup uncovers the menu, so the second Escape can reach "Back".
  close.onClick.add([&popup] { popup.object().setActive(false); });

  tap(Key::Escape);
  EXPECT_EQ(clicks["Close"], 1) << "the popup covers the menu's back button";
  EXPECT_EQ(clicks["Back"], 0);
  EXPECT_FALSE(gameSaw(Key::Escape));
  EXPECT_FALSE(popup.object().activeSelf());

  tap(Key::Escape);
  EXPECT_EQ(clicks["Back"], 1);
  EXPECT_FALSE(gameSaw(Key::Escape));
  EXPECT_EQ(focused(), "") << "the back key moves no focus";

  // The popup is already closed, so this takes away the last back button within reach.
  back.object().setActive(false);
  tap(Key::Escape);
  EXPECT_TRUE(gameSaw(Key::Escape)) << "with no way back the key is the game's";
}

TEST_F(KeyboardNavigatorTest, InPlayTheKeysAreTheGamesAndNoOutlineShows) {
  grid();
  // Shows the outline on A before play starts, so the Enter below would click A if the menu still
  // listened.
  tap(Key::Tab);
  place("Back", {0, 250}).backAction = true;
  input.setInPlay(true);
  for (Key key : {Key::Tab, Key::DownArrow, Key::Enter, Key::Escape}) {
    tap(key);
    EXPECT_TRUE(gameSaw(key)) << keyName(key);
  }
  EXPECT_EQ(focused(), "");
  EXPECT_EQ(clicks["A"], 0);
  EXPECT_EQ(clicks["Back"], 0);
  input.setInPlay(false);
  tap(Key::Tab);
  // The focus begins again at the first control; had it been kept on A, this Tab would have moved
  // on.
  EXPECT_EQ(focused(), "A");
}

TEST_F(KeyboardNavigatorTest, WithNothingToReachTheKeysAreTheGames) {
  // No canvas exists in this test, so there is no control to focus and none to click.
  tap(Key::Tab);
  EXPECT_TRUE(gameSaw(Key::Tab));
  tap(Key::Enter);
  EXPECT_TRUE(gameSaw(Key::Enter));
}

struct SliderCase {
  float min, max;
  bool whole;
  float start;
  std::vector<Key> keys;
  float expected;
  // Counts calls of the change listener, not key presses.
  int changes;
};

TEST_F(KeyboardNavigatorTest, LeftAndRightStepAFocusedSliderAsADragWould) {
  // A step is a twentieth of the range: 5 for 0 to 100 and 0.05 for 0 to 1. For 0 to 10 it would
  // be 0.5, which whole numbers raise to 1. With the ends reversed the step is -5, so Right goes
  // from 50 to 45.
  const SliderCase cases[] = {
      {0, 100, true, 40, {Key::RightArrow}, 45, 1},
      {0, 100, true, 40, {Key::LeftArrow, Key::LeftArrow}, 30, 2},
      {0, 1, false, 0.5f, {Key::RightArrow}, 0.55f, 1},
      {0, 10, true, 3, {Key::RightArrow}, 4, 1},  // whole numbers step at least 1
      {0, 100, true, 98, {Key::RightArrow, Key::RightArrow}, 100, 1},  // stops at the end
      {100, 0, false, 50, {Key::RightArrow}, 45, 1},  // reversed ends: Right goes to the max end
  };
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " from " << c.start);
    Canvas& settings = canvas("Settings");
    RectLayout& track = box(settings.object(), "Volume", {0, 0}, {400, 40});
    track.object().addComponent<UiImage>();
    Slider* slider = track.object().addComponent<Slider>();
    slider->setMinValue(c.min);
    slider->setMaxValue(c.max);
    slider->setWholeNumbers(c.whole);
    // Set after the ends and the whole-number rule, so the start value is judged against the range
    // of this row.
    slider->setValue(c.start);
    int changes = 0;
    // Added once the slider is set up, so only changes made by the keys are counted.
    slider->onValueChanged.add([&changes](float) { ++changes; });
    tap(Key::Tab);
    for (Key key : c.keys) {
      tap(key);
      // Holds even for the second press at the end of the range, which changes nothing but is
      // still the menu's key.
      EXPECT_FALSE(gameSaw(key));
    }
    EXPECT_NEAR(slider->value(), c.expected, 1e-4f);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(focused(), "Volume");
    settings.object().destroy();
    frames(1);
  }
}

TEST_F(KeyboardNavigatorTest, UpAndDownLeaveASliderAndEnterDoesNothingOnIt) {
  Canvas& settings = canvas("Settings");
  RectLayout& track = box(settings.object(), "Volume", {0, 100}, {400, 40});
  track.object().addComponent<UiImage>();
  Slider* slider = track.object().addComponent<Slider>();
  slider->setMaxValue(100);
  // Lets place() put "Back" on the same canvas as the slider.
  menu = &settings.object();
  place("Back", {0, -100});
  tap(Key::Tab);
  tap(Key::Enter);
  EXPECT_EQ(slider->value(), 0);
  // Up and Down are not slider steps, so they move the focus while Left and Right change the
  // value.
  tap(Key::DownArrow);
  EXPECT_EQ(focused(), "Back");
  tap(Key::UpArrow);
  EXPECT_EQ(focused(), "Volume");
}

TEST_F(KeyboardNavigatorTest, TheOutlineIsDrawnOverTheControlAndUnderWhatCoversIt) {
  grid();
  SceneObject& label = world.createObject("Label", &at("Menu/B"));
  // The label fills the button, so it is what a hit at the button's centre must find, with or
  // without an outline.
  label.addComponent<RectLayout>()->stretchToParent();
  label.addComponent<Text>()->text = "Play";
  auto ringIn = [](const std::vector<UiDrawItem>& items) {
    std::vector<std::size_t> rings;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items.at(i).focusRing) rings.push_back(i);
    // Returns positions, not items, so that the neighbour in the draw order can be looked up.
    return rings;
  };
  EXPECT_TRUE(ringIn(UiDrawList::build(world)).empty()) << "no outline before a key is used";

  tap(Key::Tab);
  tap(Key::RightArrow);
  std::vector<UiDrawItem> items = UiDrawList::build(world);
  std::vector<std::size_t> rings = ringIn(items);
  // Must hold before the first index is read below.
  ASSERT_EQ(rings.size(), 1u);
  const UiDrawItem& ring = items.at(rings.at(0));
  EXPECT_EQ(ring.screenRect, at("Menu/B").getComponent<RectLayout>()->screenRect());
  EXPECT_FALSE(ring.hittable);
  // The item just before the ring is the last one drawn for the button. If the ring came first,
  // the index would wrap round and at() would throw.
  EXPECT_EQ(items.at(rings.at(0) - 1).graphic->object().name(), "Label")
      << "drawn after the button's own children";
  EXPECT_EQ(events().hitTest(centreOf(at("Menu/B")))->graphic->object().name(), "Label")
      << "the outline catches no pointer";
}

}  // namespace
}  // namespace outpost
