#include "localization/Localize.h"

#include <algorithm>

#include "localization/Localization.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"

namespace outpost {

OUTPOST_COMPONENT(Localize);

void Localize::describe(TypeBuilder<Localize>& t) {
  t.field("Key", &Localize::Key)
      .field("filePath", &Localize::filePath)
      .method("LoadKey", &Localize::LoadKey);
}

void Localize::onWake() {
  LoadKey();
  // Registered after the first fill, so that choosing the language during that fill does not
  // fill this element twice.
  Localization::localizeObjects.emplace_back(&object());
}

void Localize::onDestroyed() {
  auto& objects = Localization::localizeObjects;
  const SceneObject* self = &object();
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [self](const Ref<SceneObject>& o) { return !o || o.get() == self; }),
                objects.end());
}

void Localize::LoadKey() {}

}  // namespace outpost
