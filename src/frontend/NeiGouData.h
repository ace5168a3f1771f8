// One paid coin pack of the coin store, in display order: the goods id the host's payment
// service knows, the coins it grants and its price for display.
#pragma once

#include <cstdint>

#include "platform/engine/core/TypeRegistry.h"

namespace outpost {

struct NeiGouData {
  std::int32_t id = 0;    // goods id sent to the host; 1, 2, 3 ... in list order
  std::int32_t coin = 0;  // coins granted
  float rmb = 0;          // price in yuan, for display only

  static void describe(RecordBuilder<NeiGouData>& r);
};

}  // namespace outpost
