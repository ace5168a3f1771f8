// The controls screen: every action of the input bindings, and the four ways to walk, with the
// keys (keyboard and mouse) and the gamepad buttons that work it. Clicking a key cell waits for
// the next key or mouse button (a pad cell: pad button) and binds it; a key already used by
// another action is named in a question that swaps the two or cancels. Reset brings back the
// defaults. Keys are positions, shown by the names the player's keyboard layout gives them.
// The sticks' dead zone is set here too. Every change is saved in the preference store at once
// and works at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/input/InputBindings.h"

namespace outpost {

class Slider;
class Text;

class ControlsPanel : public Component {
 public:
  Ref<SceneObject> Rows;    // the rows are built in here, in two columns
  Ref<SceneObject> Prompt;  // "press a key", over the screen while waiting
  Ref<Text> PromptText;
  Ref<SceneObject> Conflict;  // the swap-or-cancel question
  Ref<Text> ConflictText;
  Ref<Slider> DeadZoneSlider;  // the sticks' dead zone, a share of their travel
  Ref<Text> DeadZoneText;

  // The slots in the order the screen lists them: walking, then the actions.
  static std::vector<BindingSlot> slots();
  // The localization key of a slot's name ("开火" for Fire).
  static std::string slotNameKey(const BindingSlot& slot);

  void onEnabled() override;
  void onDisabled() override;
  void onFrame() override;

  // Waits for the key of slot `index` (into slots()); `pad`: a gamepad button.
  void Capture(int index, bool pad);
  void CaptureKeyFun(int index) { Capture(index, false); }
  void CapturePadFun(int index) { Capture(index, true); }
  void ResetBtnFun();
  void SwapBtnFun();
  void CancelBtnFun();
  void DeadZoneListenerValue();

  // What the cells show now, for tests and the console: the key cell's and the pad cell's text.
  std::string keyCell(int index) const;
  std::string padCell(int index) const;
  bool capturing() const { return capture_.has_value(); }
  bool asking() const { return pending_.has_value(); }

  // What the screen calls a key: the layout's name of a keyboard key, words for the mouse's.
  std::string keyLabel(Key key);

  static void describe(TypeBuilder<ControlsPanel>& t);

 private:
  struct Row {
    Ref<Text> keys, pad;
  };
  struct Capturing {
    int index;
    bool pad;
    std::uint64_t since;  // frame: keys of that frame (the press that chose the cell) don't count
  };
  struct Pending {
    int index;
    Key key;
    BindingSlot other;
  };
  void build();
  void refresh();
  void offer(Key key);
  void stopCapture();
  void saveBindings();
  std::string text(const std::string& key);
  std::string cellText(const std::vector<Key>& keys);

  std::vector<BindingSlot> slots_;
  std::vector<Row> rows_;
  std::optional<Capturing> capture_;
  std::optional<Pending> pending_;
};

}  // namespace outpost
