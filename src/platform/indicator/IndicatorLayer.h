// The HUD layer that draws the off-screen indicators: for each target out of view an arrow on
// the screen edge pointing the way to turn, and, for targets that ask for it, a mark over the
// target while it is in view. Sits on a UI object that covers the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class IndicatorLayer : public Component {
 public:
  float margin = 56;    ///< Reference pixels kept free between an arrow and the screen edge.
  float markSize = 48;  ///< Reference pixels across one mark.
  int fontSize = 40;    ///< Glyph height of a mark, reference pixels.

  // The arrow glyph for a direction on screen: `angle` in degrees, 0 up, 90 right, clockwise.
  static std::string arrowFor(float angle);
  // Marks now shown, in target order; for tests and the console.
  std::vector<SceneObject*> shownMarks() const;

  void onLateFrame() override;
  void onDisabled() override;
  static void describe(TypeBuilder<IndicatorLayer>& t);

 private:
  SceneObject& mark(std::size_t index);
  void hideFrom(std::size_t index);

  std::vector<Ref<SceneObject>> marks_;
};

}  // namespace outpost
