// The colours the game's models share, so a gun's steel, a crate's wood and a window's glass
// match from one model to the next. Parts that take the material have none: their renderer's
// colour is theirs.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost::palette {

inline constexpr Color kBlack{0.1f, 0.1f, 0.11f};
inline constexpr Color kGunmetal{0.2f, 0.21f, 0.23f};
inline constexpr Color kSteel{0.3f, 0.31f, 0.32f};
inline constexpr Color kBrightSteel{0.6f, 0.62f, 0.64f};
inline constexpr Color kWood{0.45f, 0.3f, 0.17f};
inline constexpr Color kOlive{0.33f, 0.36f, 0.22f};
inline constexpr Color kTan{0.6f, 0.5f, 0.34f};
inline constexpr Color kSkin{0.78f, 0.6f, 0.46f};
inline constexpr Color kGlass{0.17f, 0.23f, 0.29f};
inline constexpr Color kLamp{0.95f, 0.9f, 0.7f};
inline constexpr Color kRed{0.7f, 0.13f, 0.09f};
inline constexpr Color kWebbing{0.2f, 0.19f, 0.15f};

}  // namespace outpost::palette
