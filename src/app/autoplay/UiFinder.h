// Finds the on-screen control a player would press for a handler, by what its click is wired to.
#pragma once

#include <optional>
#include <string>

namespace outpost {

class SceneObject;
class World;

class UiFinder {
 public:
  // The first active button whose click listeners call `method` (with `arg`, when given).
  static SceneObject* buttonCalling(World& world, const std::string& method,
                                    std::optional<long long> arg = std::nullopt);
  // Presses it as a pointer would; false (and the reason logged) when a player could not.
  static bool press(World& world, const std::string& method,
                    std::optional<long long> arg = std::nullopt);
};

}  // namespace outpost
