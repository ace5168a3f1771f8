// Which of our keys an SDL scancode or mouse button is. Scancodes are physical positions, so
// WASD stays under the left hand on AZERTY and Dvorak keyboards too.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>

#include "platform/engine/input/Key.h"

namespace outpost {

class SdlKeyMap {
 public:
  // Nothing for keys the game has no name for.
  static std::optional<Key> fromScancode(SDL_Scancode scancode);
  // SDL_BUTTON_LEFT.. SDL_BUTTON_X2 are Mouse0..Mouse4.
  static std::optional<Key> fromMouseButton(Uint8 button);
  // The position of a keyboard key; nothing for mouse, wheel and pad keys.
  static std::optional<SDL_Scancode> toScancode(Key key);
  // What the player's keyboard layout prints on the key at that position ("A" for Key::Q on an
  // AZERTY keyboard); empty for keys that are not on the keyboard.
  static std::string layoutName(Key key);
};

}  // namespace outpost
