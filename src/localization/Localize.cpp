#include "localization/Localize.h"

#include <algorithm>

#include "localization/Localization.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"

namespace outpost {

OUTPOST_COMPONENT(Localize);

namespace {

// The asset a table names as a picture, or empty when there is none. Table values may leave out
// the file's extension; nothing outside the asset root is ever named.
std::string findPicture(const Resources& resources, const std::string& path) {
  if (resources.exists(path)) return path;
  if (resources.exists(path + ".png")) return path + ".png";
  return {};
}

}  // namespace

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

void Localize::LoadKey() {
  SceneObject& element = object();
  if (Text* text = element.getComponent<Text>()) {
    std::string localized = Localization::Get(&element, Key);
    log::info(localized);
    text->text = std::move(localized);
  } else if (UiImage* image = element.getComponent<UiImage>()) {
    image->sprite = findPicture(world().resources(), Localization::Get(&element, Key));
  } else if (RawImage* rawImage = element.getComponent<RawImage>()) {
    filePath = Localization::Get(&element, "FilePath");
    const std::string name = Localization::Get(&element, Key);
    rawImage->texture = findPicture(world().resources(), filePath + name);
  }
}

}  // namespace outpost
