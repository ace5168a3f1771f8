// The keys and buttons the game can read, with the names used for them in settings files and on
// the console. Keys are physical positions: W is the key where W sits on a US layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace outpost {

// clang-format off
enum class Key : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
  BackQuote,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,  // left, right, middle, back, forward
  WheelUp, WheelDown,  // one tap per wheel step, so the wheel can be bound like a key
  // A gamepad's buttons by position (A is the bottom face button), the d-pad, and the triggers
  // pulled past half way.
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftStick, PadRightStick,
  PadLeftShoulder, PadRightShoulder, PadUp, PadDown, PadLeft, PadRight,
  PadLeftTrigger, PadRightTrigger,
};
// clang-format on

inline constexpr std::size_t kKeyCount = std::size_t(Key::PadRightTrigger) + 1;

// A gamepad's button rather than a key of the keyboard or a mouse button.
constexpr bool isPadKey(Key key) {
  return key >= Key::PadA && key <= Key::PadRightTrigger;
}

// "A", "1", "Space", "LeftShift", "Mouse0"...; empty for a value outside the enum.
std::string_view keyName(Key key);
// The key of a name, ignoring case; nothing for an unknown name.
std::optional<Key> parseKey(std::string_view name);

}  // namespace outpost
