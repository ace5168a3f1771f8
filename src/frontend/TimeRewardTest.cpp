/*
 * Pays a ladder of gifts by the time since the last one, keeping its state in the preferences: a
 * first-run flag, the moment of the last gift and the count of gifts taken. Start-up measures the
 * days since that moment once into result, then schedules two checks by name. One pays the next
 * gift if result covers it and restarts the wait, the other turns on the icons of the gifts taken.
 * The text helpers serve the log.
 */
#include "frontend/TimeRewardTest.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "modes/SavedProgress.h"
#include "modes/TickStamp.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

Ref<TimeRewardTest> TimeRewardTest::instance;

OUTPOST_COMPONENT(TimeRewardTest);

void TimeRewardTest::describe(TypeBuilder<TimeRewardTest>& t) {
  // onStart schedules unlockReward and rewardPanelFunc by these same strings, so a rename has to
  // change both places.
  t.field("rewardPanel", &TimeRewardTest::rewardPanel)
      .staticField("instance", &TimeRewardTest::instance, true)
      .readOnly("result", &TimeRewardTest::result)
      .field("rewardIcon", &TimeRewardTest::rewardIcon)
      .field("checkDelay", &TimeRewardTest::checkDelay)
      .method("unlockReward", &TimeRewardTest::unlockReward)
      .method("rewardPanelFunc", &TimeRewardTest::rewardPanelFunc)
      .method("closeReward", &TimeRewardTest::closeReward);
}

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::seconds;

// "2026-12-23 06:12:12", to the second.
std::string dateText(DeviceClock::LocalTime t) {
  auto day = floor<days>(t);
  std::chrono::year_month_day ymd{day};
  std::chrono::hh_mm_ss hms{floor<seconds>(t - day)};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), (long long)hms.hours().count(),
                (long long)hms.minutes().count(), (long long)hms.seconds().count());
  return buf;
}

// "1.02:30:00" for a day, two and a half hours; "-00:10:00" ten minutes back.
std::string durationText(DeviceClock::Ticks d) {
  const bool negative = d < DeviceClock::Ticks::zero();
  // The sign is taken off before rounding down, because floor on a negative span would move it a
  // second further from zero. 95400 seconds then split into 1 day and a rest of 9000, printed as
  // 1.02:30:00.
  if (negative) d = -d;
  auto whole = floor<seconds>(d);
  long long total = whole.count();
  long long dayCount = total / 86400, rest = total % 86400;
  char buf[64];
  if (dayCount > 0)
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld", negative ? "-" : "", dayCount,
                  rest / 3600, rest / 60 % 60, rest % 60);
  else
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", negative ? "-" : "", rest / 3600,
                  rest / 60 % 60, rest % 60);
  return buf;
}

// The shortest text that reads back as the same number: "1", "0.9583333333333334".
std::string numberText(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

const DeviceClock& TimeRewardTest::clockOf(const World& world) {
  // Static because the function returns a reference, which must outlive the call.
  static const DeviceClock deviceOwn;
  const DeviceClock* set = world.service<DeviceClock>();
  return set ? *set : deviceOwn;
}

void TimeRewardTest::onWake() {
  instance = Ref<TimeRewardTest>(this);
}

void TimeRewardTest::onStart() {
  PreferenceStore& prefs = world().prefs();
  const DeviceClock& clock = clockOf(world());

  // The first start has no earlier gift, so the wait begins now. The gap is then close to zero,
  // which already meets the zero days that gift 0 asks for. Flag and moment are written together
  // so that the flag never stands without a moment to decode.
  if (prefs.readInt(SavedProgress::oneTimeTime) == 0) {
    prefs.writeTogether([&] {
      prefs.writeText(SavedProgress::sysString, TickStamp::encode(clock.utcNow()));
      prefs.writeInt(SavedProgress::oneTimeTime, 1);
    });
  }
  currentDate = clock.localNow();

  const std::string saved = prefs.readText(SavedProgress::sysString);
  DeviceClock::LocalTime oldDate;
  try {
    oldDate = TickStamp::decode(saved, clock);
  } catch (const std::exception& e) {
    // No gift can be measured from a moment we cannot read; nothing is scheduled.
    log::error("TimeRewardTest: saved moment 'sysString' is not a number (" +
               std::string(e.what()) + "); no timed reward this start");
    return;
  }
  log::info("oldDate: " + dateText(oldDate));
  log::info("Difference: " + durationText(currentDate - oldDate));

  // The fraction counts: 23 hours give about 0.958, still short of one day. A device clock set
  // back behind the saved moment gives a negative number, which not even gift 0 accepts.
  result = DeviceClock::daysBetween(oldDate, currentDate);
  log::info("REsult: " + numberText(result));

  schedule("unlockReward", checkDelay);
  schedule("rewardPanelFunc", checkDelay);
}

void TimeRewardTest::unlockReward() {
  PreferenceStore& prefs = world().prefs();
  const int count = prefs.readInt(SavedProgress::totalRewardGet);
  // The count is also the index into the seven kRewardCoins, so 0 to 6 are valid and 7 means the
  // ladder is finished.
  if (count < 0 || count > 6) return;
  // Gift n needs n days: exactly 1.0 days qualifies for the second gift.
  if (result < double(count)) return;

  // One transaction: a crash between the count and the coins would lose the gift for good.
  prefs.writeTogether([&] {
    prefs.writeInt(SavedProgress::totalRewardGet, count + 1);
    // The next wait runs from this payment. With a count of 1 and a result of 1.0, 600 coins are
    // paid, the count becomes 2 and the following gift needs two days from now.
    prefs.writeText(SavedProgress::sysString, TickStamp::encode(clockOf(world()).utcNow()));
    SavedProgress::addCash(prefs, kRewardCoins[count]);
  });
  if (rewardPanel) rewardPanel->setActive(true);
}

void TimeRewardTest::rewardPanelFunc() {
  PreferenceStore& prefs = world().prefs();
  // Stops at the end of the list too, so a corrupted huge count costs no long loop.
  for (std::size_t i = 0;
       i < rewardIcon.size() && std::int64_t(i) < prefs.readInt(SavedProgress::totalRewardGet);
       ++i) {
    if (rewardIcon.at(i)) rewardIcon.at(i)->setActive(true);
  }
}

void TimeRewardTest::closeReward() {
  if (rewardPanel) rewardPanel->setActive(false);
}

}  // namespace outpost
