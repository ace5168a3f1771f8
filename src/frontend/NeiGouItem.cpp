/*
 * Fills one store row and wires its buy button. The click looks up the panel that woke last at the
 * moment of the click, so the row keeps no panel of its own.
 */
#include "frontend/NeiGouItem.h"

#include "frontend/NeiGouPanel.h"
#include "localization/Localization.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace outpost {

OUTPOST_COMPONENT(NeiGouItem);

void NeiGouItem::describe(TypeBuilder<NeiGouItem>& t) {
  t.field("id", &NeiGouItem::id)
      .field("coin", &NeiGouItem::coin)
      .field("rmb", &NeiGouItem::rmb)
      .field("Buy", &NeiGouItem::Buy);
}

void NeiGouItem::SetItem(const std::string& coinText, const std::string& rmbText,
                         std::int32_t offerId) {
  coin->text = "X " + coinText;
  rmb->text = Localization::Get(&object(), "¥ " + rmbText);
  id = offerId;
  // Captures the offer id by value and not the row, so the click needs nothing from the row
  // itself.
  Buy->onClick.add([offerId] {
    if (!NeiGouPanel::_ins || !NeiGouPanel::_ins->a) {
      log::warning("NeiGouItem: no coin store panel to buy offer " + std::to_string(offerId));
      return;
    }
    NeiGouPanel::_ins->a(offerId);
  });
}

}  // namespace outpost
