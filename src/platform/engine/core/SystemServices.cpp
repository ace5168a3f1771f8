/*
 * Picks a language name from the start of the lower-cased locale, with English for anything
 * unmatched.
 */
#include "platform/engine/core/SystemServices.h"

#include <cctype>

namespace outpost {

std::string languageFromLocale(const std::string& locale) {
  std::string l;
  // tolower is undefined for negative values other than EOF, hence the unsigned char cast.
  for (char c : locale) l += char(std::tolower(static_cast<unsigned char>(c)));
  auto starts = [&](const char* p) { return l.rfind(p, 0) == 0; };
  if (starts("zh")) {
    // Region or script decides: "zh_TW" becomes "zh_tw" and gives Traditional, while "zh_CN" gives
    // Simplified.
    if (l.find("tw") != std::string::npos || l.find("hk") != std::string::npos ||
        l.find("hant") != std::string::npos)
      return "ChineseTraditional";
    return "ChineseSimplified";
  }
  static const std::pair<const char*, const char*> table[] = {
      {"en", "English"},    {"fr", "French"},   {"de", "German"}, {"es", "Spanish"},
      {"it", "Italian"},    {"ja", "Japanese"}, {"ko", "Korean"}, {"ru", "Russian"},
      {"pt", "Portuguese"}, {"ar", "Arabic"},   {"nl", "Dutch"},  {"tr", "Turkish"}};
  for (auto [prefix, name] : table)
    if (starts(prefix)) return name;
  return "English";
}

}  // namespace outpost
