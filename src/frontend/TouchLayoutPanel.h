// The touch layout editor: the on-screen buttons and stick as play shows them, over the parts of
// the HUD they must leave clear. Drag one to move it; the size slider resizes the one last
// touched; the opacity slider sets how strongly all of them show; Reset brings the shipped
// layout back. A control let go over the HUD goes back where it was. Every change is saved
// (the preference keys "TouchLayout" and "TouchOpacity") and shows in play at once.
#pragma once

#include <array>
#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/touch/TouchLayout.h"

namespace outpost {

class RectLayout;
class Slider;
class Text;
class UiImage;

class TouchLayoutPanel : public Component {
 public:
  Ref<SceneObject> Area;  // the controls are built in here; it fills the screen
  Ref<Slider> SizeSlider;
  Ref<Text> SizeText;
  Ref<Slider> OpacitySlider;
  Ref<Text> OpacityText;
  Ref<Text> HintText;

  void onEnabled() override;
  void onDisabled() override;
  void onFrame() override;

  void SizeListenerValue();
  void OpacityListenerValue();
  void ResetBtnFun();

  int selected() const { return selected_; }
  // Where control `index` (the buttons, then the stick) is drawn on the screen now.
  LayoutRect screenRectOf(int index) const;

  static void describe(TypeBuilder<TouchLayoutPanel>& t);

 private:
  struct Widget {
    Ref<RectLayout> rect;
    Ref<UiImage> face;
  };
  struct Drag {
    std::int64_t pointer;
    Vec2 grab;  // reference pixels from the control's corner to the pointer
    TouchLayout before;
  };
  void build();
  void refresh();
  void select(int index);
  void moveTo(int index, Vec2 corner);
  Vec2 canvasSize() const;
  std::optional<Vec2> toReference(Vec2 screen) const;
  void hint(const char* key);

  std::array<Widget, TouchLayout::kControls> widgets_;
  std::array<Ref<RectLayout>, 3> zones_;
  bool built_ = false;
  int selected_ = 0;
  std::optional<Drag> drag_;
};

}  // namespace outpost
