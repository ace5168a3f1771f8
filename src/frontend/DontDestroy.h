// Makes sure one analytics object exists: the first start creates it from its template and keeps
// it across scene loads; later starts find it by its tag.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;
struct PointerEvent;

class DontDestroy : public Component {
 public:
  static constexpr const char* kAnalyticsTag = "analytics";

  Ref<SceneObject> AnalyticsObj;  // template of the analytics object, tagged "analytics"

  void onStart() override;

  // Writes the selected object of a UI event to the log.
  void OnButtonPressed(const PointerEvent& eventData);

  static void describe(TypeBuilder<DontDestroy>& t);
};

}  // namespace outpost
