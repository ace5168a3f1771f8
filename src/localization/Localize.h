// Fills the UI element it sits on (a text, an image's sprite or a raw image's texture) from the
// localization table, by its key, when the element is created and when the language changes.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"

namespace outpost {

class Localize : public Component {
 public:
  std::string Key;       // the key of this element
  std::string filePath;  // raw images: the folder of this language's textures, from "FilePath"

  void onWake() override;
  void onDestroyed() override;
  void LoadKey();

  static void describe(TypeBuilder<Localize>& t);
};

}  // namespace outpost
