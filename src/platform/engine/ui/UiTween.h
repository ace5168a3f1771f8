// A small animation of a piece of UI each time it is shown: after a delay it fades from one
// alpha to another and drifts up, then hides itself. The "-200" that floats off the coin
// counter after a purchase is one; any label can use it.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class UiTween : public Component {
 public:
  float delay = 0.3f;      // seconds of game time shown still before it moves, >= 0
  float duration = 1.2f;   // seconds of game time the fade takes, >= 0
  float fromAlpha = 1;     // 0..1
  float toAlpha = 0;       // 0..1
  float rise = 40;         // reference pixels it drifts up over the fade
  bool hideAtEnd = true;   // deactivates its object when done
  bool playOnShow = true;  // starts each time the object is shown

  bool playing() const { return playing_; }
  // Starts again from the beginning.
  void Play();
  Routine Run();

  void onEnabled() override;
  void onDisabled() override;
  static void describe(TypeBuilder<UiTween>& type);

 private:
  void setProgress(float t);

  Vec2 start_{};  // anchored position when it started
  bool playing_ = false;
  bool moved_ = false;
};

}  // namespace outpost
