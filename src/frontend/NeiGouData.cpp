/*
 * Registers the coin pack's three fields by name with the type registry.
 */
#include "frontend/NeiGouData.h"

namespace outpost {

void NeiGouData::describe(RecordBuilder<NeiGouData>& r) {
  r.field("id", &NeiGouData::id).field("coin", &NeiGouData::coin).field("rmb", &NeiGouData::rmb);
}
OUTPOST_RECORD(NeiGouData);

}  // namespace outpost
