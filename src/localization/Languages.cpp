#include "localization/Languages.h"

#include "localization/Localization.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

namespace outpost {

bool Languages::isInitLanguages = false;

OUTPOST_COMPONENT(Languages);

void Languages::describe(TypeBuilder<Languages>& t) {
  t.staticField("isInitLanguages", &Languages::isInitLanguages);
}

std::string Languages::tableFor(const std::string& systemLanguage) {
  if (systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified" ||
      systemLanguage == "ChineseTraditional")
    return "ChineseSimplified";
  return "DefaultLanguage";
}

void Languages::Init() {
  if (isInitLanguages) return;
  log::info("[Languages] Init called.");
  World* world = World::currentOrNull();
  const std::string systemLanguage = world ? world->services().language : "Unknown";
  // Marked before the language is set: filling registered elements looks keys up, and a look-up
  // before this flag is set would choose the language again, without end.
  isInitLanguages = true;
  Localization::setLanguage(tableFor(systemLanguage));
  log::info("[Languages] Language set to: " + Localization::language());
  log::info("[Languages] systemLanguage is: " + systemLanguage);
}

void Languages::onWake() {
  Init();
}

}  // namespace outpost
