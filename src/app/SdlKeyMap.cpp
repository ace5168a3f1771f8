/*
 * Translates between SDL's codes and the engine's Key values. For the keyboard, fromScancode is
 * the one source: toScancode fills its reverse table by running it over the whole scancode range,
 * so a mapping added there works backwards too. layoutName takes a position from that table and
 * asks SDL for its name. Mouse buttons have a separate mapping that the reverse table leaves out.
 */
#include "app/SdlKeyMap.h"

#include <array>

namespace outpost {

// Within a run the offset carries over, so SDL_SCANCODE_C, 2 past A, gives Key::A + 2. Reordering
// Key's letters, Digit1 to Digit9 or F1 to F12 would break this.
std::optional<Key> SdlKeyMap::fromScancode(SDL_Scancode s) {
  // SDL numbers letters, digits 1..0 and F1..F12 in runs, as our enum does (digits differ: SDL
  // puts 0 after 9).
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return Key(int(Key::A) + (int(s) - int(SDL_SCANCODE_A)));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return Key(int(Key::Digit1) + (int(s) - int(SDL_SCANCODE_1)));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return Key(int(Key::F1) + (int(s) - int(SDL_SCANCODE_F1)));
  switch (s) {
    case SDL_SCANCODE_0:
      return Key::Digit0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    // Both Enter keys give the same Key, so callers cannot tell them apart.
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_AC_BACK:  // Android's back key is the game's back, as Escape is
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_INSERT:
      return Key::Insert;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
      return Key::Minus;
    case SDL_SCANCODE_EQUALS:
      return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
      return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
      return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
      return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return Key::Quote;
    case SDL_SCANCODE_COMMA:
      return Key::Comma;
    case SDL_SCANCODE_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_SLASH:
      return Key::Slash;
    case SDL_SCANCODE_GRAVE:
      return Key::BackQuote;
    default:
      return std::nullopt;
  }
}

std::optional<SDL_Scancode> SdlKeyMap::toScancode(Key key) {
  // Built once, on the first call. Going down from the highest scancode lets lower ones overwrite:
  // the keypad's Enter (88) is stored first, then Return (40) replaces it. Escape wins over
  // AC_BACK in the same way.
  static const std::array<int, kKeyCount> positions = [] {
    std::array<int, kKeyCount> table;
    // Marks keys that no scancode leads to; 0 would not do, as it is a scancode value itself.
    table.fill(-1);
    // The first scancode of a key wins: Return before the keypad's Enter.
    for (int s = SDL_NUM_SCANCODES - 1; s >= 0; --s)
      if (auto k = fromScancode(SDL_Scancode(s))) table.at(std::size_t(*k)) = s;
    return table;
  }();
  const std::size_t i = std::size_t(key);
  // The range check must come before the lookup; a negative key turns into a huge index and fails
  // it too.
  if (i >= positions.size() || positions[i] < 0) return std::nullopt;
  return SDL_Scancode(positions[i]);
}

std::string SdlKeyMap::layoutName(Key key) {
  const std::optional<SDL_Scancode> position = toScancode(key);
  if (!position) return {};
  // Asked afresh on each call, so the name follows the layout SDL currently reports. Where the key
  // has no name there, the scancode's own name is used.
  const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(*position));
  if (!name || !*name) name = SDL_GetScancodeName(*position);
  return name ? name : "";
}

// SDL numbers the middle button 2 and the right one 3, the reverse of Mouse1 and Mouse2, so an
// offset would swap them.
std::optional<Key> SdlKeyMap::fromMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return Key::Mouse0;
    case SDL_BUTTON_RIGHT:
      return Key::Mouse1;
    case SDL_BUTTON_MIDDLE:
      return Key::Mouse2;
    case SDL_BUTTON_X1:
      return Key::Mouse3;
    case SDL_BUTTON_X2:
      return Key::Mouse4;
    default:
      return std::nullopt;
  }
}

}  // namespace outpost
