// One row of the coin store: its coin and price labels and the buy button that starts the
// purchase of its offer through the store panel.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Text;
class Button;

class NeiGouItem : public Component {
 public:
  std::int32_t id = 0;  // offer id of this row; 999 is the free video offer
  Ref<Text> coin;       // coin amount label
  Ref<Text> rmb;        // price label
  Ref<Button> Buy;      // the buy button

  void SetItem(const std::string& coinText, const std::string& rmbText, std::int32_t offerId);

  static void describe(TypeBuilder<NeiGouItem>& t);
};

}  // namespace outpost
