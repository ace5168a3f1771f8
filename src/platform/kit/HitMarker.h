// The marks round the crosshair that tell the player a shot struck home: a brief white flick
// when the player's attack hurts a soldier, a larger red one that lingers for a kill. Lives on
// the marker's UI object, which carries a CanvasGroup; its children are the marks.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class HitMarker : public Component {
 public:
  enum class Showing { Nothing, Hit, Kill };

  Color hitColour{1, 1, 1, 1};
  Color killColour{0.95f, 0.15f, 0.1f, 1};
  float hitTime = 0.25f;  ///< Seconds a hit shows.
  float killTime = 0.6f;  ///< Seconds a kill shows.
  float killGrow = 1.5f;  ///< How much larger the kill marker is. [>= 1]

  Showing showing() const { return showing_; }

  void onWake() override;
  void onLateFrame() override;
  static void describe(TypeBuilder<HitMarker>& t);

 private:
  void show(Showing what, float alpha);

  Showing showing_ = Showing::Nothing;
  Vec2 size_{};  // the layout's size as authored
  bool sized_ = false;
};

}  // namespace outpost
