// Checks that a flow saves all of its changes or none: its k-th write fails (as the game dying
// at that moment would leave it) for each k in turn, and every key must then hold what it held
// before; the first run with no write left to fail must leave what the flow saves.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/PreferenceStore.h"

namespace outpost::testing {

// The game ending at a chosen write.
struct SimulatedCrash : std::runtime_error {
  SimulatedCrash() : std::runtime_error("simulated crash") {}
};

// Keys by name; a text key is read as text, every other as an int.
using SavedValues = std::map<std::string, std::string>;

inline SavedValues savedValues(const PreferenceStore& store, const std::vector<std::string>& ints,
                               const std::vector<std::string>& texts = {}) {
  SavedValues out;
  for (const std::string& key : ints) out[key] = std::to_string(store.readInt(key));
  for (const std::string& key : texts) out[key] = store.readText(key);
  return out;
}

// Runs `flow` with a fault at each of its writes, then once with none. `read` reads the keys the
// flow may change; `after` says what they hold once it has saved. The number of writes the flow
// makes, or -1 when a failed run changed a key.
inline int writesOfAllOrNothing(PreferenceStore& store, const std::function<void()>& flow,
                                const std::function<SavedValues()>& read,
                                const SavedValues& after) {
  const SavedValues before = read();
  for (int failAt = 1; failAt < 100; ++failAt) {
    int writes = 0;
    store.setFaultHook([&](std::string_view) {
      if (++writes == failAt) throw SimulatedCrash();
    });
    bool crashed = false;
    try {
      flow();
    } catch (const SimulatedCrash&) {
      crashed = true;
    }
    store.setFaultHook({});
    if (!crashed) {
      EXPECT_EQ(read(), after) << "with every write saved";
      return failAt - 1;
    }
    if (read() != before) {
      ADD_FAILURE() << "a crash at write " << failAt << " kept part of the changes";
      return -1;
    }
  }
  ADD_FAILURE() << "the flow never ended";
  return -1;
}

}  // namespace outpost::testing
