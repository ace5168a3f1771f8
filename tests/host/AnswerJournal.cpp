/*
 * Registers the answer journal as a component and binds its three methods by name, so that
 * messages posted by a host can reach them.
 */
#include "host/AnswerJournal.h"

#include "platform/engine/core/TypeRegistry.h"

namespace outpost::testing {

OUTPOST_COMPONENT(AnswerJournal);

void AnswerJournal::describe(TypeBuilder<AnswerJournal>& t) {
  t.method("SdkCallVideoSuccess", &AnswerJournal::SdkCallVideoSuccess)
      .method("SdkCallPaySuccess", &AnswerJournal::SdkCallPaySuccess)
      .method("SdkCallRestoreSuccess", &AnswerJournal::SdkCallRestoreSuccess);
}

}  // namespace outpost::testing
