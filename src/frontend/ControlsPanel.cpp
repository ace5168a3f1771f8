/*
 * Builds one row of text and buttons per binding slot, then lets a click rebind it in steps spread
 * over several frames. Capture remembers the row and turns on key capture, onFrame waits for a
 * press on the right device, and offer either binds the key or parks it in pending_ until
 * SwapBtnFun or CancelBtnFun answers. slots_ and rows_ share one index, which the buttons,
 * capture_ and pending_ use too, so their order must stay fixed once built. Each change to the
 * bindings ends in saveBindings, which redraws the cells.
 */
#include "frontend/ControlsPanel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "localization/Localization.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/KeyLabels.h"
#include "platform/engine/input/SavedBindings.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiImage.h"

namespace outpost {

OUTPOST_COMPONENT(ControlsPanel);

namespace {

// Rows in each of the two columns, in reference pixels of the Rows rectangle.
constexpr int kRowsPerColumn = 13;
constexpr float kRowHeight = 37;
// The columns are centred half of this to either side of the middle, at -300 and 300.
constexpr float kColumnWidth = 600;

// Fills only the first occurrence of the slot and returns the text unchanged when there is none,
// so a translation without the placeholder still shows.
std::string replaced(std::string text, const std::string& slot, const std::string& value) {
  if (auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
  return text;
}

// Equal anchors pin the rectangle to its parent's centre, so the positions used in build are
// offsets from there.
RectLayout& place(SceneObject& o, Vec2 centre, Vec2 size) {
  auto* rect = o.addComponent<RectLayout>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  rect->anchoredPosition = centre;
  rect->sizeDelta = size;
  return *rect;
}

Text& label(World& world, SceneObject& parent, const std::string& name, std::string words,
            Vec2 centre, Vec2 size, int fontSize, Text::Alignment alignment, Color colour) {
  SceneObject& o = world.createObject(name, &parent);
  place(o, centre, size);
  auto* text = o.addComponent<Text>();
  text->text = std::move(words);
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->color = colour;
  // Captions lie on top of their cell, so they must let the pointer through to the Button beneath.
  text->catchesPointer = false;
  return *text;
}

}  // namespace

void ControlsPanel::describe(TypeBuilder<ControlsPanel>& t) {
  t.field("Rows", &ControlsPanel::Rows)
      .field("Prompt", &ControlsPanel::Prompt)
      .field("PromptText", &ControlsPanel::PromptText)
      .field("Conflict", &ControlsPanel::Conflict)
      .field("ConflictText", &ControlsPanel::ConflictText)
      .field("DeadZoneSlider", &ControlsPanel::DeadZoneSlider)
      .field("DeadZoneText", &ControlsPanel::DeadZoneText)
      .method("DeadZoneListenerValue", &ControlsPanel::DeadZoneListenerValue)
      .method("CaptureKeyFun", &ControlsPanel::CaptureKeyFun)
      .method("CapturePadFun", &ControlsPanel::CapturePadFun)
      .method("ResetBtnFun", &ControlsPanel::ResetBtnFun)
      .method("SwapBtnFun", &ControlsPanel::SwapBtnFun)
      .method("CancelBtnFun", &ControlsPanel::CancelBtnFun);
}

// Indices 0 to 3 are forward, back, left and right, and Action(0) is index 4. CaptureKeyFun,
// CapturePadFun, keyCell and padCell all take these indices.
std::vector<BindingSlot> ControlsPanel::slots() {
  std::vector<BindingSlot> all = {
      BindingSlot::positive(kAxisVertical), BindingSlot::negative(kAxisVertical),
      BindingSlot::negative(kAxisHorizontal), BindingSlot::positive(kAxisHorizontal)};
  for (std::size_t i = 0; i < kActionCount; ++i) all.push_back(BindingSlot::of(Action(i)));
  return all;
}

// The action table is indexed by the action's number, so a new action needs its name at the
// matching place. An entry left out would be a null pointer, which cannot become a string.
std::string ControlsPanel::slotNameKey(const BindingSlot& slot) {
  if (slot.kind != BindingSlot::Kind::Action) {
    const bool positive = slot.kind == BindingSlot::Kind::AxisPositive;
    if (slot.axis == kAxisVertical) return positive ? "前进" : "后退";
    return positive ? "右移" : "左移";
  }
  // By action, in the order of the enum.
  static constexpr std::array<const char*, kActionCount> kNames = {
      "开火",     "瞄准",   "跳跃",     "蹲下",       "卧倒",       "冲刺",     "向左探身",
      "向右探身", "换弹",   "投掷手雷", "近战",       "使用",       "武器 1",   "武器 2",
      "武器 3",   "武器 4", "武器 5",   "下一把武器", "上一把武器", "切换视角", "暂停游戏"};
  if (std::size_t(slot.action) < kNames.size()) return kNames[std::size_t(slot.action)];
  return std::string(actionName(slot.action));
}

std::string ControlsPanel::text(const std::string& key) {
  return Localization::Get(&object(), key);
}

// Looks in kWords first and asks the keyboard layout only about keys not listed there, so a new
// mouse or pad key needs an entry.
std::string ControlsPanel::keyLabel(Key key) {
  // The mouse's and the pad's keys in words: localization keys where the words differ by
  // language, the pad's own printed names where they do not.
  struct Word {
    Key key;
    const char* text;
    bool localized;
  };
  static constexpr Word kWords[] = {
      {Key::Mouse0, "鼠标左键", true},
      {Key::Mouse1, "鼠标右键", true},
      {Key::Mouse2, "鼠标中键", true},
      {Key::Mouse3, "鼠标侧键 1", true},
      {Key::Mouse4, "鼠标侧键 2", true},
      {Key::WheelUp, "滚轮向上", true},
      {Key::WheelDown, "滚轮向下", true},
      {Key::PadA, "A", false},
      {Key::PadB, "B", false},
      {Key::PadX, "X", false},
      {Key::PadY, "Y", false},
      {Key::PadBack, "Back", false},
      {Key::PadStart, "Start", false},
      {Key::PadLeftStick, "LS", false},
      {Key::PadRightStick, "RS", false},
      {Key::PadLeftShoulder, "LB", false},
      {Key::PadRightShoulder, "RB", false},
      {Key::PadUp, "十字键上", true},
      {Key::PadDown, "十字键下", true},
      {Key::PadLeft, "十字键左", true},
      {Key::PadRight, "十字键右", true},
      {Key::PadLeftTrigger, "LT", false},
      {Key::PadRightTrigger, "RT", false},
  };
  for (const Word& w : kWords)
    if (w.key == key) return w.localized ? text(w.text) : std::string(w.text);
  return KeyLabels::of(world()).keyboardName(key);
}

// Several keys may work one slot: the labels "W" and "Up" come out as "W / Up", and an empty list
// as the localized word for unset.
std::string ControlsPanel::cellText(const std::vector<Key>& keys) {
  if (keys.empty()) return text("未设置");
  std::string out;
  for (Key key : keys) {
    if (!out.empty()) out += " / ";
    out += keyLabel(key);
  }
  return out;
}

// Does its work once: existing rows end it at once, so reopening the screen adds no second set.
// With no Rows object slots_ stays empty, and Capture then refuses every index.
void ControlsPanel::build() {
  if (!rows_.empty() || !Rows) return;
  World& w = world();
  slots_ = slots();
  const Color ink{1, 1, 1, 1}, gold{0.78f, 0.64f, 0.38f, 1};
  for (int column = 0; column < 2; ++column) {
    const float x = (float(column) - 0.5f) * kColumnWidth;
    // Half the height of 13 rows is 240.5, which puts the headers at 256.5, above the first row at
    // 210.
    const float top = kRowsPerColumn * kRowHeight * 0.5f + 16;
    label(w, *Rows, "KeysHeader" + std::to_string(column), text("键盘 / 鼠标"), {x + 55, top},
          {200, 30}, 22, Text::Alignment::Center, gold);
    label(w, *Rows, "PadHeader" + std::to_string(column), text("手柄"), {x + 226, top}, {120, 30},
          22, Text::Alignment::Center, gold);
  }
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Index 12 ends the left column and index 13 becomes column 1, row 0. From index 26 on the
    // rows would fall into a third column that has no headers.
    const int column = int(i) / kRowsPerColumn, row = int(i) % kRowsPerColumn;
    const float x = (float(column) - 0.5f) * kColumnWidth;
    // Row 0 is centred at (6.5 - 0.5) * 37 - 12 = 210 and row 12 at -234.
    const float y = (kRowsPerColumn * 0.5f - 0.5f - float(row)) * kRowHeight - 12;
    SceneObject& line = w.createObject("Row" + std::to_string(i), Rows.get());
    place(line, {x, y}, {kColumnWidth - 10, kRowHeight - 3});
    auto* stripe = line.addComponent<UiImage>();
    stripe->color = row % 2 ? Color{0.08f, 0.1f, 0.09f, 0.55f} : Color{0.14f, 0.16f, 0.14f, 0.55f};
    stripe->catchesPointer = false;
    label(w, line, "Name", text(slotNameKey(slots_[i])), {-165, 0}, {250, 32}, 21,
          Text::Alignment::Left, ink);
    Row cells;
    for (bool pad : {false, true}) {
      SceneObject& cell = w.createObject(pad ? "Pad" : "Keys", &line);
      place(cell, {pad ? 226.0f : 55.0f, 0}, {pad ? 124.0f : 190.0f, kRowHeight - 7});
      auto* face = cell.addComponent<UiImage>();
      face->color = {0.32f, 0.34f, 0.35f, 1};
      auto* button = cell.addComponent<Button>();
      const int index = int(i);
      // The callback keeps the row number, not the slot, and calls through this, so the buttons
      // must not outlive the panel.
      button->onClick.add([this, index, pad] { Capture(index, pad); });
      // Captions start empty and get their words from refresh, which has to run after build.
      Text& caption = label(w, cell, "Label", "", {0, 0}, {pad ? 120.0f : 186.0f, 30}, 19,
                            Text::Alignment::Center, ink);
      (pad ? cells.pad : cells.keys) = Ref<Text>(&caption);
      // A move axis has no pad button: the stick walks.
      if (pad && slots_[i].kind != BindingSlot::Kind::Action) {
        button->interactable = false;
        face->color = {0.2f, 0.21f, 0.22f, 1};
      }
    }
    rows_.push_back(cells);
  }
}

// Rounds to whole hundredths, so the stored value agrees with the percentage shown: 0.1234 becomes
// 0.12 and reads 12%.
void ControlsPanel::DeadZoneListenerValue() {
  if (!DeadZoneSlider) return;
  PlayerSettings::of(world()).padDeadZone = std::round(DeadZoneSlider->value() * 100) / 100;
  PlayerSettings::saved(world(), PlayerSettings::kPadDeadZone);
  refresh();
}

// Takes everything from the settings and the bindings and keeps no copy, so it can run after any
// change to either.
void ControlsPanel::refresh() {
  const float zone = PlayerSettings::of(world()).padDeadZone;
  // This also runs from the slider's own listener; a setter that raised the listener would lead
  // back into DeadZoneListenerValue.
  if (Slider* s = DeadZoneSlider.get()) s->setValueQuietly(zone);
  // Rounded and not merely cast, as a product just under 29 would otherwise be cut to 28.
  if (Text* t = DeadZoneText.get()) t->text = std::to_string(int(std::lround(zone * 100))) + "%";
  const InputBindings& b = inputOf(world()).bindings();
  for (std::size_t i = 0; i < rows_.size() && i < slots_.size(); ++i) {
    if (Text* keys = rows_[i].keys.get()) keys->text = cellText(b.keysOf(slots_[i], false));
    if (Text* pad = rows_[i].pad.get())
      pad->text = slots_[i].kind == BindingSlot::Kind::Action ? cellText(b.keysOf(slots_[i], true))
                                                              : text("摇杆");
  }
}

// An index outside the rows, or a label that no longer exists, gives an empty string.
std::string ControlsPanel::keyCell(int index) const {
  const Text* t =
      index >= 0 && std::size_t(index) < rows_.size() ? rows_[index].keys.get() : nullptr;
  return t ? t->text : std::string();
}

std::string ControlsPanel::padCell(int index) const {
  const Text* t =
      index >= 0 && std::size_t(index) < rows_.size() ? rows_[index].pad.get() : nullptr;
  return t ? t->text : std::string();
}

// The cells must exist before refresh can fill them, so build comes first. Each opening starts
// with no capture and no question.
void ControlsPanel::onEnabled() {
  build();
  refresh();
  capture_.reset();
  pending_.reset();
  if (Prompt) Prompt->setActive(false);
  if (Conflict) Conflict->setActive(false);
}

// Closing the screen in the middle of a capture has to give the keys back, which stopCapture does.
void ControlsPanel::onDisabled() {
  stopCapture();
  pending_.reset();
}

void ControlsPanel::Capture(int index, bool pad) {
  if (index < 0 || std::size_t(index) >= slots_.size()) {
    log::error("ControlsPanel: no row " + std::to_string(index));
    return;
  }
  // The pad button of a walking row is disabled in build, but CapturePadFun can be called without
  // it, so the rule is kept here as well.
  if (pad && slots_[std::size_t(index)].kind != BindingSlot::Kind::Action) return;
  // An open question is dropped before a capture starts, so capture_ and pending_ are not set
  // together.
  pending_.reset();
  if (Conflict) Conflict->setActive(false);
  capture_ = Capturing{index, pad, world().time().frame};
  // Stays on until stopCapture, which a chosen key, Escape, the cancel button and closing the
  // screen all go through.
  inputOf(world()).setKeyCapture(true);
  if (Text* t = PromptText.get()) {
    const std::string name = text(slotNameKey(slots_[std::size_t(index)]));
    t->text = replaced(text(pad ? "按下要用于“{0}”的手柄按钮（Esc 取消）"
                                : "按下要用于“{0}”的按键或鼠标按钮（Esc 取消）"),
                       "{0}", name);
  }
  if (Prompt) Prompt->setActive(true);
}

void ControlsPanel::stopCapture() {
  capture_.reset();
  // Looked up with a null check, so that closing the screen works without an input service.
  if (EngineInput* in = world().service<EngineInput>()) in->setKeyCapture(false);
  if (Prompt) Prompt->setActive(false);
}

void ControlsPanel::onFrame() {
  if (!capture_) return;
  const EngineInput& in = inputOf(world());
  // The press that chose the cell (Enter, the pad's A) is not the key to bind.
  if (world().time().frame == capture_->since) return;
  // Tested before the scan, so Escape cancels in both modes and cannot be bound from this screen.
  if (in.keyDownRaw(Key::Escape)) {
    stopCapture();
    return;
  }
  for (std::size_t k = 0; k < kKeyCount; ++k) {
    const Key key = Key(k);
    // A pad button pressed during a key capture is passed over and the wait goes on, and the same
    // the other way round. Of several keys pressed in one frame, the lowest key number wins.
    if (!in.keyDownRaw(key) || isPadKey(key) != capture_->pad) continue;
    offer(key);
    return;
  }
}

void ControlsPanel::offer(Key key) {
  // Copied first, because stopCapture empties capture_.
  const int index = capture_->index;
  stopCapture();
  const BindingSlot& slot = slots_.at(std::size_t(index));
  InputBindings& bindings = inputOf(world()).bindings();
  if (std::optional<BindingSlot> other = bindings.slotUsing(key, slots_, slot)) {
    // Nothing is bound yet: both slots keep their keys until SwapBtnFun is called.
    pending_ = Pending{index, key, *other};
    if (Text* t = ConflictText.get())
      t->text = replaced(replaced(text("“{0}”已用于“{1}”。要交换吗？"), "{0}", keyLabel(key)),
                         "{1}", text(slotNameKey(*other)));
    if (Conflict) Conflict->setActive(true);
    return;
  }
  bindings.bind(slot, key);
  saveBindings();
}

void ControlsPanel::SwapBtnFun() {
  if (!pending_) return;
  const Pending p = *pending_;
  pending_.reset();
  if (Conflict) Conflict->setActive(false);
  // Naming the other slot makes this an exchange, unlike the plain bind in offer.
  inputOf(world()).bindings().bind(slots_.at(std::size_t(p.index)), p.key, p.other);
  saveBindings();
}

// Works whether the question, the prompt or neither is open, so ResetBtnFun can call it without
// checking.
void ControlsPanel::CancelBtnFun() {
  pending_.reset();
  if (Conflict) Conflict->setActive(false);
  stopCapture();
}

// An open question is about bindings that are being replaced, so it is dropped before the defaults
// go in.
void ControlsPanel::ResetBtnFun() {
  CancelBtnFun();
  inputOf(world()).setBindings(InputBindings::defaults());
  saveBindings();
}

// Without a preference store the new bindings still hold for this run and only the saving is
// skipped; the cells are redrawn either way.
void ControlsPanel::saveBindings() {
  if (world().hasPreferences()) SavedBindings::save(world().prefs(), inputOf(world()).bindings());
  refresh();
}

}  // namespace outpost
