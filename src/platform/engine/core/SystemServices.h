// What the game asks of the device: its language, screen size, quitting and opening addresses.
// The desktop runtime fills these in; tests and the console set them directly.
#pragma once

#include <string>
#include <vector>

namespace outpost {

struct SystemServices {
  std::string language =
      "English";           // the device language by name (English, ChineseSimplified, ...)
  int screenWidth = 1280;  // pixels
  int screenHeight = 720;  // pixels
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  // Opens an address in the platform's browser; records it either way.
  void (*urlOpener)(const std::string&) = nullptr;

  void quit() { quitRequested = true; }
  void openUrl(const std::string& url) {
    openedUrls.push_back(url);
    if (urlOpener) urlOpener(url);
  }
};

// Maps a locale name such as "zh_CN.UTF-8" to the language names the game uses.
std::string languageFromLocale(const std::string& locale);

}  // namespace outpost
