/*
 * Passes the game's requests for adverts, payments and rankings to the host activity and hands the
 * host's answers back to the game's call-backs. A video or payment request first stores its
 * call-back in a slot and then calls the host by method name; the answer arrives later as a text
 * message, which is forwarded to the handler that runs the slot. There is one slot for each kind
 * of request, so a second request of the same kind replaces the call-back of the first. Without a
 * host activity the calls to it are dropped, while logging and the slots work as usual.
 */
#include "sdk/GameSdkBridge.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

// Set by Instance() and by onWake(), so a bridge that woke in a scene is found without a second
// one being created.
Ref<GameSdkBridge> GameSdkBridge::_instance;

OUTPOST_COMPONENT(GameSdkBridge);
// These numbers repeat the enum values in the header, which are what the host receives, so both
// lists have to change together.
[[maybe_unused]] static const bool outpost_enum_BannerAlignType =
    TypeRegistry::declareEnum<GameSdkBridge::BannerAlignType>("BannerAlignType",
                                                              {{"bannerAlignBottomMiddle", 0},
                                                               {"bannerAlignBottomLeft", 1},
                                                               {"bannerAlignBottomRight", 2},
                                                               {"bannerAlignTopMiddle", 3},
                                                               {"bannerAlignTopLeft", 4},
                                                               {"bannerAlignTopRight", 5}});

namespace {

// A goods id as the host sends it: decimal digits, an optional sign, blanks around them.
std::optional<std::int32_t> parseGoodsId(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(kBlanks);
  // Empty or all-blank text ends here, which is what makes the front() call below valid.
  if (first == std::string_view::npos) return std::nullopt;
  // For "  42 " the first non-blank is at 2 and the last at 3, so two characters are kept.
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  // from_chars takes a minus but no plus; take one sign ourselves so "+-3" stays refused.
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  // Refuses a lone sign, blanks between digits and trailing letters. "+-3" has become "-3" by now
  // and fails on its minus.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  // Wider than the result, so 2147483648 can be held before the sign is applied: with a minus it
  // is the smallest valid id, without one it fails the range check below.
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone can still overflow 64 bits; from_chars then reports an error instead of a value.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The host's text as it may appear inside one log line: short, and with no line breaks.
std::string loggable(std::string_view text) {
  // Compared with the output so far, before the next byte is added, so the result can run slightly
  // over: at 63 bytes an escaped line break still goes in and makes 67.
  constexpr std::size_t kMaxBytes = 64;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a byte of a multi-byte character could otherwise be negative and pass for
    // a control character below 0x20.
    auto u = static_cast<unsigned char>(text[i]);
    // Cut only before the first byte of a character, so the line stays valid UTF-8.
    if (out.size() >= kMaxBytes && (u & 0xC0) != 0x80) {
      out += "...";
      break;
    }
    if (u < 0x20 || u == 0x7f) {
      // An escape such as \x0a takes four characters and the terminator.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += text[i];
    }
  }
  return out;
}

void reportBadGoodsId(const char* handler, const std::string& goodsId) {
  log::error(std::string("GameSdkBridge.") + handler + ": goods id '" + loggable(goodsId) +
             "' is not a decimal integer");
}

}  // namespace

// The call-back slots and the host pointer are exposed only as booleans telling whether they are
// filled. The name setBannerAlignType is bound to the variant that takes a plain number and checks
// its range.
void GameSdkBridge::describe(TypeBuilder<GameSdkBridge>& t) {
  t.property<bool>("_videoCallback", [](GameSdkBridge& b) { return bool(b._videoCallback); })
      .property<bool>("_payCallback", [](GameSdkBridge& b) { return bool(b._payCallback); })
      .property<bool>("_restoreCallback", [](GameSdkBridge& b) { return bool(b._restoreCallback); })
      .readOnly("_pTimeScale", &GameSdkBridge::_pTimeScale)
      .readOnly("_isInitSdk", &GameSdkBridge::_isInitSdk)
      .property<bool>("m_androidObj", [](GameSdkBridge& b) { return b.m_androidObj != nullptr; })
      .staticField("_instance", &GameSdkBridge::_instance, true)
      .method("WaitInitSdk", &GameSdkBridge::WaitInitSdk)
      .method("initGameSdk", &GameSdkBridge::initGameSdk)
      .method("showInterstitial", &GameSdkBridge::showInterstitial)
      .method("showBanner", &GameSdkBridge::showBanner)
      .method("hideBanner", &GameSdkBridge::hideBanner)
      .method("setBannerAlignType", &GameSdkBridge::setBannerAlignTypeValue)
      .method("setBannerFull", &GameSdkBridge::setBannerFull)
      .method("openRank", &GameSdkBridge::openRank)
      .method("openMoreGames", &GameSdkBridge::openMoreGames)
      .method("openReteGame", &GameSdkBridge::openReteGame)
      .method("openPrivacyUrl", &GameSdkBridge::openPrivacyUrl)
      .method("openShareGame", &GameSdkBridge::openShareGame)
      .method("openGameMenu", &GameSdkBridge::openGameMenu)
      .method("showGameMessage", &GameSdkBridge::showGameMessage)
      .method("showGameAlert", &GameSdkBridge::showGameAlert)
      .method("deviceIsIpad", &GameSdkBridge::deviceIsIpad)
      .method("deviceIsIphoneX", &GameSdkBridge::deviceIsIphoneX)
      .method("SdkCallPauseGame", &GameSdkBridge::SdkCallPauseGame)
      .method("SdkCallResumeGame", &GameSdkBridge::SdkCallResumeGame)
      .method("SdkCallVideoSuccess", &GameSdkBridge::SdkCallVideoSuccess)
      .method("SdkCallPaySuccess", &GameSdkBridge::SdkCallPaySuccess)
      .method("SdkCallRestoreSuccess", &GameSdkBridge::SdkCallRestoreSuccess)
      .method("SdkCallShareSuccess", &GameSdkBridge::SdkCallShareSuccess)
      .method("SdkCallShareFail", &GameSdkBridge::SdkCallShareFail)
      .method("PauseGame", &GameSdkBridge::PauseGame)
      .method("ResumeGame", &GameSdkBridge::ResumeGame)
      .method("VideoSuccess", &GameSdkBridge::VideoSuccess)
      .method("PaySuccess", &GameSdkBridge::PaySuccess)
      .method("RestoreSuccess", &GameSdkBridge::RestoreSuccess)
      .method("ShareSuccess", &GameSdkBridge::ShareSuccess)
      .method("ShareFail", &GameSdkBridge::ShareFail);
}

// ---------------------------------------------------------------- access and wake-up

GameSdkBridge& GameSdkBridge::Instance() {
  // A bridge whose object goes at the end of this frame would take a request's call-back with it.
  if (GameSdkBridge* live = _instance.get(); live && !live->object().isDestroying()) return *live;
  World& world = World::current();
  // The host addresses its answers to an object of this name, so it must not change.
  SceneObject& sdk = world.createObject("Sdk");
  world.keepAcrossLoads(sdk);
  GameSdkBridge* bridge = sdk.addComponent<GameSdkBridge>();
  // Stored here as well as in onWake(), so the next call finds this bridge whichever of the two
  // comes first.
  _instance = bridge;
  return *bridge;
}

// The bridge that wakes last becomes the shared one. Until the host pointer is fetched in the last
// step, callHost() does nothing; the five-second wait leaves that step ample time before initSdk
// is sent.
void GameSdkBridge::onWake() {
  _instance = this;
  startRoutine("WaitInitSdk", WaitInitSdk(5));
  m_androidObj = HostActivity::current(world());
}

// Initialisation may also be requested directly during the wait; the flag in initGameSdk() then
// turns this later call into a no-op.
Routine GameSdkBridge::WaitInitSdk(float t) {
  co_await seconds(t);
  initGameSdk();
}

// With no host the request is dropped silently and the caller is not told, so a stored call-back
// simply stays in its slot.
void GameSdkBridge::callHost(const char* method, std::vector<HostArg> args) {
  if (m_androidObj) m_androidObj->call(method, args);
}

// ---------------------------------------------------------------- requests

void GameSdkBridge::initGameSdk() {
  // The flag belongs to this bridge and is set whether or not a host is present, so initSdk is
  // sent at most once from it.
  if (_isInitSdk) return;
  _isInitSdk = true;
  callHost("initSdk");
  log::info("initGameSdk");
}

void GameSdkBridge::payGoods(std::int32_t goodsId, GoodsCallback payCallback) {
  // The slot is filled before the host is called, so an answer that comes back during the call
  // already finds it.
  _payCallback = std::move(payCallback);
  log::info("购买物品:" + std::to_string(goodsId) + "=========");
  callHost("payGoods", {goodsId});
}

// Answers from the caller's own list without asking the host. Each id is turned into text and
// takes the same path as a host message: the list {3, 7} runs the call-back with 3 and then with
// 7. An empty list only stores the call-back, which later host messages can still use.
void GameSdkBridge::restoreGoods(GoodsCallback restoreCallback,
                                 const std::vector<std::int32_t>& restoreIdList) {
  _restoreCallback = std::move(restoreCallback);
  log::info("恢复内购");
  for (std::int32_t id : restoreIdList) RestoreSuccess(std::to_string(id));
}

// The key goes only into the log; the host gets the request without it.
void GameSdkBridge::showVideoAds(const std::string& key, VideoCallback videoCallback) {
  _videoCallback = std::move(videoCallback);
  log::info("观看视频插页广告" + key);
  callHost("showRewardVideo");
}

void GameSdkBridge::showInterstitial(std::int32_t randomNum) {
  log::info("显示插页广告");
  callHost("showInterstitial", {randomNum});
}

void GameSdkBridge::showBanner() {
  log::info("showBanner");
  callHost("showBanner");
}

void GameSdkBridge::hideBanner() {
  log::info("hideBanner");
  callHost("hideBanner");
}

void GameSdkBridge::setBannerAlignType(BannerAlignType alignType) {
  callHost("setBannerAlignType", {static_cast<std::int32_t>(alignType)});
}

void GameSdkBridge::setBannerAlignTypeValue(std::int32_t alignType) {
  // Checked before the cast, because a plain number from a scene button can be anything: 5 passes
  // as top right, while -1 and 6 are logged and never reach the host.
  if (alignType < 0 || alignType > 5) {
    log::error("GameSdkBridge.setBannerAlignType: no banner alignment " +
               std::to_string(alignType));
    return;
  }
  setBannerAlignType(static_cast<BannerAlignType>(alignType));
}

void GameSdkBridge::setBannerFull(bool isFull) {
  log::info(isFull ? "设置横幅全屏" : "取消横幅全屏");
}

void GameSdkBridge::openRank() {
  log::info("游戏排行榜");
  callHost("openRank");
}

void GameSdkBridge::submitScoreToRank(std::int32_t rankId, std::int32_t score) {
  log::info("提交数据到游戏排行榜 分数:" + std::to_string(score));
  callHost("submitScoreToRank", {rankId, score});
}

void GameSdkBridge::openMoreGames() {
  log::info("更多游戏");
  callHost("openMoreGames");
}

void GameSdkBridge::openReteGame() {
  log::info("游戏评价");
  callHost("openReteGame");
}

void GameSdkBridge::openPrivacyUrl() {
  log::info("打开隐私政策");
}

void GameSdkBridge::openShareGame() {
  log::info("打开分享游戏");
}

void GameSdkBridge::openGameMenu() {
  log::info("打开游戏菜单");
}

void GameSdkBridge::showGameMessage(const std::string& msg) {
  log::info("提示信息:" + msg);
  callHost("showToastMsg", {msg});
}

void GameSdkBridge::showGameAlert(const std::string&) {
  log::info("弹窗提示信息");
}

// ---------------------------------------------------------------- device queries

bool GameSdkBridge::deviceIsIpad() const {
  // Divides the longer side by the shorter one, so turning the device does not change the answer.
  // A 2048 by 1536 screen gives 1.333 and counts as a tablet; 1920 by 1080 gives 1.778 and does
  // not.
  const SystemServices& screen = world().services();
  const int width = screen.screenWidth;
  const int height = screen.screenHeight;
  float longSide = 0;
  float shortSide = 0;
  if (width > height) {
    longSide = float(width);
    shortSide = float(height);
  } else {
    longSide = float(height);
    shortSide = float(width);
  }
  // A screen with no size yet has no shape.
  if (shortSide <= 0) return false;
  const float ratio = longSide / shortSide;
  // The band is 4:3 plus or minus 0.05, bounds excluded, which admits screens slightly off the
  // exact shape but keeps out 5:4 (1.25) and 3:2 (1.5).
  return double(ratio) > 1.2833333333333332 && double(ratio) < 1.3833333333333333;
}

bool GameSdkBridge::deviceIsIphoneX() const {
  return false;
}

// ---------------------------------------------------------------- answers from the host

void GameSdkBridge::SdkCallPauseGame(std::string) {
  PauseGame();
}

void GameSdkBridge::SdkCallResumeGame(std::string) {
  ResumeGame();
}

// The message text is dropped: the stored call-back is all that links this answer to its request.
void GameSdkBridge::SdkCallVideoSuccess(std::string) {
  VideoSuccess();
}

void GameSdkBridge::SdkCallPaySuccess(std::string goodsId) {
  PaySuccess(goodsId);
}

void GameSdkBridge::SdkCallRestoreSuccess(std::string goodsId) {
  RestoreSuccess(goodsId);
}

void GameSdkBridge::SdkCallShareSuccess(std::string) {
  ShareSuccess();
}

void GameSdkBridge::SdkCallShareFail(std::string) {
  ShareFail();
}

void GameSdkBridge::PauseGame() {
  log::info("SDK 调用暂停游戏!!!!!");
}

void GameSdkBridge::ResumeGame() {
  log::info("SDK 调用继续游戏!!!!!");
}

void GameSdkBridge::VideoSuccess() {
  log::info("观看成功!!!!!");
  // A repeated or unrequested answer finds the slot empty and ends here, so one request pays out
  // at most once.
  if (!_videoCallback) return;
  // Emptied before it runs: a new request made by the call-back keeps its own call-back, and a
  // call-back that fails cannot be paid out a second time.
  VideoCallback callback = std::exchange(_videoCallback, nullptr);
  callback();
}

// Runs the payment call-back once for the request that stored it. The id is parsed before the slot
// is emptied: "12 " pays out 12 and clears the slot, while "abc" is logged as an error and leaves
// it filled.
void GameSdkBridge::PaySuccess(const std::string& goodsId) {
  log::info("内购成功!!!!!");
  if (!_payCallback) return;
  std::optional<std::int32_t> id = parseGoodsId(goodsId);
  // The call-back stays for a later, well-formed answer.
  if (!id) return reportBadGoodsId("PaySuccess", goodsId);
  // Emptied before the call for the same reason as in VideoSuccess(): a purchase started inside
  // the call-back keeps its own slot.
  GoodsCallback callback = std::exchange(_payCallback, nullptr);
  callback(*id);
}

// Unlike a payment, a restore can bring several ids, so the slot is not emptied: each valid answer
// runs the call-back again until another restoreGoods() replaces it. A malformed id is skipped
// without affecting those that follow.
void GameSdkBridge::RestoreSuccess(const std::string& goodsId) {
  log::info("恢复内购成功!!!!! == " + goodsId);
  if (!_restoreCallback) return;
  std::optional<std::int32_t> id = parseGoodsId(goodsId);
  if (!id) return reportBadGoodsId("RestoreSuccess", goodsId);
  // A copy, so that a call-back replacing the slot does not end its own life while it runs.
  GoodsCallback callback = _restoreCallback;
  callback(*id);
}

void GameSdkBridge::ShareSuccess() {
  log::info("分享成功!!!!!");
}

void GameSdkBridge::ShareFail() {
  log::info("分享失败!!!!!");
}

}  // namespace outpost
