#include "platform/host/DesktopHost.h"

#include "platform/engine/core/Log.h"
#include "platform/host/HostArgs.h"

namespace outpost {

void DesktopHost::call(const std::string& method, const std::vector<HostArg>& args) {
  if (method == "showRewardVideo") {
    // There is no advert to watch offline, so the reward is the player's at once.
    loop_.answerAfter(0, "SdkCallVideoSuccess");
  } else if (method == "payGoods") {
    // No payment service: no SdkCallPaySuccess ever, so no coins come without a payment.
    const std::int32_t* goodsId = HostArgs::intAt(args, 0);
    log::info("desktop host: payment refused, goods " +
              (goodsId ? std::to_string(*goodsId) : std::string("?")));
    loop_.showToast(kNotAvailable);
  } else if (method == "showToastMsg") {
    if (const std::string* text = HostArgs::textAt(args, 0)) loop_.showToast(*text);
  }
  // Adverts, rankings and store pages do not exist offline: the other requests do nothing.
}

}  // namespace outpost
