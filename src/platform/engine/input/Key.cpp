/*
 * Translates between keys and their text names through one compile-time table, used in both
 * directions so that the two cannot drift apart. The build stops unless the table is complete, so
 * a new key in the enum needs its entry here at the matching position. These names are also the
 * saved format of the bindings: InputBindings writes them with keyName and reads them back with
 * parseKey.
 */
#include "platform/engine/input/Key.h"

#include "platform/engine/input/NameTable.h"

namespace outpost {

namespace {

// clang-format off
constexpr NameTable<Key, kKeyCount> kNames{{{
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
    {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
    {Key::Y, "Y"}, {Key::Z, "Z"}, {Key::Digit0, "0"}, {Key::Digit1, "1"}, {Key::Digit2, "2"},
    {Key::Digit3, "3"}, {Key::Digit4, "4"}, {Key::Digit5, "5"}, {Key::Digit6, "6"},
    {Key::Digit7, "7"}, {Key::Digit8, "8"}, {Key::Digit9, "9"}, {Key::F1, "F1"}, {Key::F2, "F2"},
    {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"}, {Key::F6, "F6"}, {Key::F7, "F7"},
    {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"},
    {Key::Space, "Space"}, {Key::Enter, "Enter"}, {Key::Escape, "Escape"}, {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"}, {Key::Delete, "Delete"}, {Key::Insert, "Insert"},
    {Key::Home, "Home"}, {Key::End, "End"}, {Key::PageUp, "PageUp"}, {Key::PageDown, "PageDown"},
    {Key::UpArrow, "UpArrow"}, {Key::DownArrow, "DownArrow"}, {Key::LeftArrow, "LeftArrow"},
    {Key::RightArrow, "RightArrow"}, {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
    {Key::LeftControl, "LeftControl"}, {Key::RightControl, "RightControl"},
    {Key::LeftAlt, "LeftAlt"}, {Key::RightAlt, "RightAlt"}, {Key::Minus, "Minus"},
    {Key::Equals, "Equals"}, {Key::LeftBracket, "LeftBracket"}, {Key::RightBracket, "RightBracket"},
    {Key::Backslash, "Backslash"}, {Key::Semicolon, "Semicolon"}, {Key::Quote, "Quote"},
    {Key::Comma, "Comma"}, {Key::Period, "Period"}, {Key::Slash, "Slash"},
    {Key::BackQuote, "BackQuote"}, {Key::Mouse0, "Mouse0"}, {Key::Mouse1, "Mouse1"},
    {Key::Mouse2, "Mouse2"}, {Key::Mouse3, "Mouse3"}, {Key::Mouse4, "Mouse4"},
    {Key::WheelUp, "WheelUp"}, {Key::WheelDown, "WheelDown"}, {Key::PadA, "PadA"},
    {Key::PadB, "PadB"}, {Key::PadX, "PadX"}, {Key::PadY, "PadY"}, {Key::PadBack, "PadBack"},
    {Key::PadStart, "PadStart"}, {Key::PadLeftStick, "PadLeftStick"},
    {Key::PadRightStick, "PadRightStick"}, {Key::PadLeftShoulder, "PadLeftShoulder"},
    {Key::PadRightShoulder, "PadRightShoulder"}, {Key::PadUp, "PadUp"},
    {Key::PadDown, "PadDown"}, {Key::PadLeft, "PadLeft"}, {Key::PadRight, "PadRight"},
    {Key::PadLeftTrigger, "PadLeftTrigger"}, {Key::PadRightTrigger, "PadRightTrigger"},
}}};
// clang-format on

static_assert(kNames.complete(), "the key name table must list every key once, in enum order");

}  // namespace

// The text can differ from the enumerator: Key::Digit1 is "1", not "Digit1". Renaming an entry
// affects saved bindings, since a file with the old name then loads with that key skipped and, if
// it was the only one in its list, the action left without a key.
std::string_view keyName(Key key) {
  return kNames.nameOf(key);
}

// Empty when no key has the name, which lets the bindings reader warn and carry on with the rest
// of the list.
std::optional<Key> parseKey(std::string_view name) {
  return kNames.find(name);
}

}  // namespace outpost
