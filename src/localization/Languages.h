// Chooses the game's language once, from the device's system language, and loads its table.
// Placed on an object of the first scene, it does so when it wakes.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"

namespace outpost {

class Languages : public Component {
 public:
  // False until the language has been chosen.
  static bool isInitLanguages;

  static void Init();
  // The table name for a system language: Chinese of any script reads the Chinese table.
  static std::string tableFor(const std::string& systemLanguage);

  void onWake() override;

  static void describe(TypeBuilder<Languages>& t);
};

}  // namespace outpost
