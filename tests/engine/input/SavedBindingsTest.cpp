/*
 * Checks that key bindings written to a preference store load back equal, and that an empty store
 * or unreadable JSON gives the defaults.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/input/SavedBindings.h"

namespace outpost {
namespace {

TEST(SavedBindings, ARebindingSurvivesInTheStoreAndJunkFallsBackToDefaults) {
  LogSinks::get().setEcho(false);
  PreferenceStore store = PreferenceStore::openInMemory();
  EXPECT_EQ(SavedBindings::load(store), InputBindings::defaults());

  InputBindings rebound = InputBindings::defaults();
  rebound.setKeys(Action::Jump, {Key::J});
  SavedBindings::save(store, rebound);
  EXPECT_EQ(SavedBindings::load(store), rebound);

  store.writeText(SavedBindings::kKey, "{not json");
  EXPECT_EQ(SavedBindings::load(store), InputBindings::defaults());
  // Junk may have logged lines; take them so later tests don't count them.
  LogSinks::get().takeCaptured();
  LogSinks::get().setEcho(true);
}

}  // namespace
}  // namespace outpost
