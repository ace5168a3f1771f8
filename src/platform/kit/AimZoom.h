// Narrows the view while the player aims a gun that zooms, as the vitals' zoomed state says:
// the camera's field of view is multiplied by the gun's zoom factor, look sensitivity by its
// look scale, and a scoped gun hides itself behind the scope. Lives on the main camera.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneCamera;

class AimZoom : public Component {
 public:
  float zoomTime = 0.15f;  ///< Seconds to go fully in or out. [>= 0]
  // Past this share of the way in, a scoped gun shows the scope instead of itself. [0..1]
  float scopeAt = 0.85f;

  float amount() const { return amount_; }  ///< How far in the zoom is, 0..1.
  bool scoped() const { return scoped_; }   ///< Looking through a scope now.

  void onLateFrame() override;
  void onDisabled() override;
  static void describe(TypeBuilder<AimZoom>& t);

 private:
  void apply(float fovScale, float lookScale, bool scoped);

  float amount_ = 0;
  float factor_ = 1, lookScale_ = 1;  // of the gun last aimed, kept while the zoom eases out
  bool scopeGun_ = false;
  bool scoped_ = false;
  Ref<SceneCamera> camera_;
};

}  // namespace outpost
