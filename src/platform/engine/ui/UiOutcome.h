// The result of a UI action a player or the console asked for: done, or why not.
#pragma once

#include <string>
#include <utility>

namespace outpost {

struct UiOutcome {
  bool done = false;
  std::string reason;  // one line naming the object and what stopped the action; empty when done

  static UiOutcome ok() { return {true, {}}; }
  static UiOutcome refused(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return done; }
};

}  // namespace outpost
