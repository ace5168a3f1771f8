#include "platform/engine/ui/KeyboardNavigator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/FocusMap.h"
#include "platform/engine/ui/Slider.h"

namespace outpost {

namespace {

bool pointerPressed(const EngineInput& input) {
  return std::any_of(input.pointerActions().begin(), input.pointerActions().end(),
                     [](const EngineInput::PointerAction& a) {
                       return a.kind == EngineInput::PointerAction::Kind::Press;
                     });
}

}  // namespace

void KeyboardNavigator::beginFrame(World& world) {
  EngineInput* input = world.service<EngineInput>();
  if (!input) return;
  EventSystem& events = EventSystem::of(world);
  if (pointerPressed(*input)) events.hideFocus();
  // In play the keys steer the player.
  if (input->inPlay()) {
    events.hideFocus();
    return;
  }
  // A controls screen is waiting for the key to bind: it reads the key; the game must not.
  if (input->keyCapture()) {
    for (std::size_t k = 0; k < kKeyCount; ++k)
      if (input->keyDownRaw(Key(k))) input->takeKey(Key(k));
    return;
  }
  world.guarded(nullptr, "the keyboard navigation", [&] {
    // A Shift let go in the same gap between frames as the Tab still counts.
    const bool shift = input->keyHeld(Key::LeftShift) || input->keyHeld(Key::RightShift) ||
                       input->keyDown(Key::LeftShift) || input->keyDown(Key::RightShift);
    if (input->keyDown(Key::Tab))
      steer(world, *input, shift ? Move::Previous : Move::Next, Key::Tab);
    // The gamepad's d-pad (and its left stick, which the pad feed turns into d-pad presses),
    // shoulders, A and B make the same moves as the keys.
    const std::pair<Key, Move> moves[] = {
        {Key::UpArrow, Move::Up},
        {Key::DownArrow, Move::Down},
        {Key::LeftArrow, Move::Left},
        {Key::RightArrow, Move::Right},
        {Key::PadUp, Move::Up},
        {Key::PadDown, Move::Down},
        {Key::PadLeft, Move::Left},
        {Key::PadRight, Move::Right},
        {Key::PadLeftShoulder, Move::Previous},
        {Key::PadRightShoulder, Move::Next},
    };
    for (const auto& [key, move] : moves)
      if (input->keyDown(key)) steer(world, *input, move, key);
    if (input->keyDown(Key::Enter)) pressFocused(world, *input, Key::Enter);
    if (input->keyDown(Key::PadA)) pressFocused(world, *input, Key::PadA);
    if (input->keyDown(Key::Escape)) goBack(world, *input, Key::Escape);
    if (input->keyDown(Key::PadB)) goBack(world, *input, Key::PadB);
  });
}

void KeyboardNavigator::afterLateFrame(World& world) {
  EventSystem* events = world.service<EventSystem>();
  SceneObject* focused = events ? events->focusShown() : nullptr;
  if (!focused) return;
  const EngineInput* input = world.service<EngineInput>();
  if ((input && input->inPlay()) || !FocusMap::reaches(world, *focused)) events->hideFocus();
}

void KeyboardNavigator::steer(World& world, EngineInput& input, Move move, Key key) {
  const FocusMap map = FocusMap::of(world);
  if (map.empty()) return;
  input.takeKey(key);
  EventSystem& events = EventSystem::of(world);
  const FocusTarget* current = map.find(events.selected());
  // The first key only shows where the focus is: on what the pointer last pressed if it is still
  // there, else at the start (Shift+Tab: the end).
  if (!events.focusShown() || !current) {
    if (!current)
      current =
          move == Move::Previous ? &map.inReadingOrder().back() : &map.inReadingOrder().front();
    events.focus(current->control->object());
    return;
  }
  Vec2 direction;
  switch (move) {
    case Move::Next:
    case Move::Previous:
      events.focus(map.after(*current, move == Move::Previous).control->object());
      return;
    case Move::Left:
    case Move::Right:
      if (auto* slider = dynamic_cast<Slider*>(current->control.get())) {
        step(*slider, move == Move::Left ? -1.0f : 1.0f);
        return;
      }
      direction = {move == Move::Left ? -1.0f : 1.0f, 0};
      break;
    case Move::Up:
      direction = {0, -1};
      break;
    case Move::Down:
      direction = {0, 1};
      break;
  }
  if (const FocusTarget* next = map.nearest(*current, direction))
    events.focus(next->control->object());
}

void KeyboardNavigator::pressFocused(World& world, EngineInput& input, Key key) {
  EventSystem& events = EventSystem::of(world);
  SceneObject* focused = events.focusShown();
  // Without the outline the player cannot see what Enter would press.
  if (!focused || !FocusMap::reaches(world, *focused)) return;
  input.takeKey(key);
  if (focused->getComponent<Button>()) events.pressByKey(*focused);
}

void KeyboardNavigator::goBack(World& world, EngineInput& input, Key key) {
  const FocusMap map = FocusMap::of(world);
  const FocusTarget* back = nullptr;
  for (const FocusTarget& t : map.inReadingOrder()) {
    const auto* button = dynamic_cast<const Button*>(t.control.get());
    if (button && button->backAction && (!back || t.depth > back->depth)) back = &t;
  }
  // No panel to leave: the key is the game's (on the menu, the way out of the app).
  if (!back) return;
  input.takeKey(key);
  EventSystem::of(world).pressByKey(back->control->object());
}

void KeyboardNavigator::step(Slider& slider, float sign) {
  float amount = (slider.maxValue() - slider.minValue()) * kSliderStep;
  if (slider.wholeNumbers())
    amount = std::copysign(std::max(1.0f, std::round(std::abs(amount))), amount);
  slider.setValueFromUser(slider.value() + sign * amount);
}

}  // namespace outpost
