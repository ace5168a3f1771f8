/*
 * Checks the table that ties keys to actions and axes: names that read back, the default layout,
 * the JSON form and rebinding. Loading starts from the defaults and overrides what the text names,
 * skipping unknown names with a warning but refusing the whole text when its shape is wrong. Each
 * action has two separate key lists, one for keyboard and mouse and one for the gamepad, and
 * rebinding touches only the list the new key belongs to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputBindings.h"

using namespace outpost;

namespace {

// Takes the captured log lines out of the sink and keeps the warnings. Called for its effect
// alone, it clears what came before, so the next call sees only new lines.
std::vector<std::string> takeWarnings() {
  std::vector<std::string> out;
  for (LogLine& line : LogSinks::get().takeCaptured()) {
    if (line.level == LogLevel::Warning) out.push_back(std::move(line.text));
  }
  return out;
}

}  // namespace

TEST(KeyNames, EveryKeyAndActionNameReadsBack) {
  // Walks the raw values from 0, which needs the enum to run without gaps up to kKeyCount; two
  // keys sharing a name would also fail here.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const Key key = Key(i);
    EXPECT_EQ(parseKey(keyName(key)), key) << keyName(key);
  }
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const Action action = Action(i);
    EXPECT_EQ(parseAction(actionName(action)), action) << actionName(action);
  }
}

TEST(KeyNames, ParsingIgnoresCaseAndRefusesUnknownNames) {
  EXPECT_EQ(parseKey("escape"), Key::Escape);
  EXPECT_EQ(parseKey("LEFTSHIFT"), Key::LeftShift);
  // The key's name is "1", not the enumerator's Digit1, which is why "Digit1" is among the refused
  // names below.
  EXPECT_EQ(parseKey("1"), Key::Digit1);
  EXPECT_EQ(parseAction("leanleft"), Action::LeanLeft);
  for (const char* bad : {"", "Digit1", "Mouse9", "Left Shift", "Esc"}) {
    EXPECT_EQ(parseKey(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(parseAction("Move"), std::nullopt);
  // A value past the last key has an empty name, and an empty name does not parse back to a key.
  EXPECT_EQ(keyName(Key(250)), "");
}

TEST(InputBindings, DefaultsAreTheDesktopLayout) {
  const InputBindings b = InputBindings::defaults();
  const std::pair<Action, Key> expected[] = {
      {Action::Fire, Key::Mouse0},
      {Action::Aim, Key::Mouse1},
      {Action::Jump, Key::Space},
      {Action::Sprint, Key::LeftShift},
      {Action::Crouch, Key::C},
      {Action::Prone, Key::Z},
      {Action::LeanLeft, Key::Q},
      {Action::LeanRight, Key::E},
      {Action::Reload, Key::R},
      {Action::Grenade, Key::G},
      {Action::Melee, Key::V},
      {Action::Use, Key::F},
      {Action::Weapon1, Key::Digit1},
      {Action::Weapon5, Key::Digit5},
      {Action::NextWeapon, Key::WheelDown},
      {Action::PreviousWeapon, Key::WheelUp},
      {Action::CameraToggle, Key::T},
      {Action::Pause, Key::Escape},
  };
  for (const auto& [action, key] : expected) {
    // The whole list is compared, so an additional default key would fail too.
    EXPECT_EQ(b.keys(action), std::vector<Key>{key}) << actionName(action);
  }
  for (std::size_t i = 0; i < kActionCount; ++i) {
    // Covers the actions that the table above leaves out, such as the remaining weapon slots.
    EXPECT_FALSE(b.keys(Action(i)).empty()) << actionName(Action(i)) << " has no default";
  }
  ASSERT_NE(b.axisKeys(kAxisHorizontal), nullptr);
  EXPECT_EQ(*b.axisKeys(kAxisHorizontal), (InputBindings::AxisKeys{{Key::A}, {Key::D}}));
  ASSERT_NE(b.axisKeys(kAxisVertical), nullptr);
  EXPECT_EQ(*b.axisKeys(kAxisVertical), (InputBindings::AxisKeys{{Key::S}, {Key::W}}));
}

TEST(InputBindings, JsonRoundTripKeepsEveryChange) {
  takeWarnings();  // what earlier tests in this process left behind
  InputBindings b = InputBindings::defaults();
  b.setKeys(Action::Fire, {Key::Mouse0, Key::Enter});
  // An action emptied on purpose has to be written out as empty; if it were left out of the text,
  // loading would give it its default key again.
  b.setKeys(Action::Melee, {});
  b.setAxisKeys(kAxisHorizontal, {{Key::LeftArrow}, {Key::RightArrow, Key::D}});
  // An axis the defaults do not know must survive the trip as well.
  b.setAxisKeys("Zoom", {{Key::Minus}, {Key::Equals}});
  const std::string text = b.toJson();
  std::optional<InputBindings> back = InputBindings::fromJson(text);
  ASSERT_TRUE(back.has_value()) << text;
  EXPECT_EQ(*back, b);
  // Writing the loaded bindings again gives the same text, so saving repeatedly does not change
  // the file.
  EXPECT_EQ(back->toJson(), text);
  EXPECT_TRUE(takeWarnings().empty());
}

TEST(InputBindings, MissingEntriesKeepTheirDefaults) {
  // The lower-case "reload" shows that action names in the text ignore case, as parseAction does.
  std::optional<InputBindings> b = InputBindings::fromJson(R"({"actions": {"reload": ["F5"]}})");
  ASSERT_TRUE(b.has_value());
  InputBindings expected = InputBindings::defaults();
  expected.setKeys(Action::Reload, {Key::F5});
  EXPECT_EQ(*b, expected);
}

TEST(InputBindings, UnknownNamesAreSkippedAndTheRestLoads) {
  takeWarnings();
  // Jump loses its default Space and keeps only the readable "Enter". The unknown top-level entry
  // "future" is passed over without a warning.
  std::optional<InputBindings> b = InputBindings::fromJson(R"({
    "actions": {"Jump": ["Mouse9", "Enter"], "Dance": ["P"]},
    "future": true
  })");
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->keys(Action::Jump), std::vector<Key>{Key::Enter});
  // The order matters in this comparison: Dance is reported before Jump although the text lists
  // Jump first.
  EXPECT_EQ(takeWarnings(), (std::vector<std::string>{
                                "Input bindings: /actions/Dance: unknown action skipped",
                                "Input bindings: /actions/Jump/0: unknown key \"Mouse9\" skipped",
                            }));
}

TEST(InputBindings, MalformedTextIsRefusedWithOneWarning) {
  // The first three are no complete JSON; the others are valid JSON with a wrong type somewhere,
  // such as a number for a key or a bare string for a list.
  const char* cases[] = {
      "",
      "{\"actions\": {\"Fire\": [\"Mouse0\"]",
      "not json",
      "[]",
      R"({"actions": 3})",
      R"({"actions": {"Fire": "Mouse0"}})",
      R"({"actions": {"Fire": [0]}})",
      R"({"axes": {"Horizontal": ["A", "D"]}})",
      R"({"axes": {"Horizontal": {"negative": "A"}}})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Drops earlier lines, so the count below belongs to this case alone.
    takeWarnings();
    EXPECT_EQ(InputBindings::fromJson(text), std::nullopt);
    std::vector<std::string> warnings = takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    // Finding the prefix at position 0 is a test that the warning starts with it.
    EXPECT_EQ(warnings[0].rfind("Input bindings: refused, ", 0), 0u) << warnings[0];
  }
}

namespace {

TEST(InputBindings, TheGamepadHasItsOwnColumnAndAFileFromBeforeKeepsItsDefaults) {
  const InputBindings b = InputBindings::defaults();
  EXPECT_EQ(b.padKeys(Action::Fire), std::vector<Key>{Key::PadRightTrigger});
  EXPECT_EQ(b.padKeys(Action::Aim), std::vector<Key>{Key::PadLeftTrigger});
  EXPECT_EQ(b.padKeys(Action::Jump), std::vector<Key>{Key::PadA});
  EXPECT_EQ(b.padKeys(Action::Pause), std::vector<Key>{Key::PadStart});
  for (std::size_t i = 0; i < kActionCount; ++i)
    for (Key key : b.padKeys(Action(i))) EXPECT_TRUE(isPadKey(key)) << keyName(key);
  // A file saved before the gamepad existed names only the keyboard's keys.
  std::optional<InputBindings> old = InputBindings::fromJson(R"({"actions": {"Fire": ["F"]}})");
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->keys(Action::Fire), std::vector<Key>{Key::F});
  // Naming keyboard keys for Fire replaces only that column; the gamepad column still comes from
  // the defaults.
  EXPECT_EQ(old->padKeys(Action::Fire), std::vector<Key>{Key::PadRightTrigger});
  // A rebound pad button reads back.
  InputBindings changed = b;
  changed.setPadKeys(Action::Jump, {Key::PadY});
  std::optional<InputBindings> back = InputBindings::fromJson(changed.toJson());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, changed);
}

TEST(InputBindings, BindingAKeyReplacesTheSlotsKeyAndASwapGivesTheOtherTheOldOne) {
  InputBindings b = InputBindings::defaults();
  const std::vector<BindingSlot> slots = {BindingSlot::positive(kAxisVertical),
                                          BindingSlot::of(Action::Jump),
                                          BindingSlot::of(Action::Crouch)};
  // The last argument is the slot about to be rebound, which is left out of the search, so the
  // answer is another slot that would clash.
  EXPECT_EQ(b.slotUsing(Key::Space, slots, BindingSlot::of(Action::Crouch)),
            BindingSlot::of(Action::Jump));
  EXPECT_EQ(b.slotUsing(Key::W, slots, BindingSlot::of(Action::Jump)),
            BindingSlot::positive(kAxisVertical));
  EXPECT_EQ(b.slotUsing(Key::K, slots, BindingSlot::of(Action::Jump)), std::nullopt);
  // The same key on another device's column is no conflict.
  EXPECT_EQ(b.slotUsing(Key::PadA, slots, BindingSlot::of(Action::Crouch)),
            BindingSlot::of(Action::Jump));
  // Jump is the only one of these slots on PadA and it is the one left out, so there is nothing to
  // clash with.
  EXPECT_EQ(b.slotUsing(Key::PadA, slots, BindingSlot::of(Action::Jump)), std::nullopt);

  // The third argument names the slot that held the key: Crouch takes Space and Jump receives C,
  // the key Crouch gives up.
  b.bind(BindingSlot::of(Action::Crouch), Key::Space, BindingSlot::of(Action::Jump));
  EXPECT_EQ(b.keys(Action::Crouch), std::vector<Key>{Key::Space});
  EXPECT_EQ(b.keys(Action::Jump), std::vector<Key>{Key::C});
  EXPECT_EQ(b.padKeys(Action::Crouch), std::vector<Key>{Key::PadB}) << "the pad column stays";

  // Without a slot to swap with, the old key W is simply replaced, and the negative side of the
  // axis is left alone.
  b.bind(BindingSlot::positive(kAxisVertical), Key::UpArrow);
  EXPECT_EQ(b.axisKeys(kAxisVertical)->positive, std::vector<Key>{Key::UpArrow});
  EXPECT_EQ(b.axisKeys(kAxisVertical)->negative, std::vector<Key>{Key::S});
  // The kind of key chooses the column: PadX goes to the gamepad list, and Jump keeps C on the
  // keyboard.
  b.bind(BindingSlot::of(Action::Jump), Key::PadX);
  EXPECT_EQ(b.padKeys(Action::Jump), std::vector<Key>{Key::PadX});
  EXPECT_EQ(b.keys(Action::Jump), std::vector<Key>{Key::C});
}

}  // namespace
