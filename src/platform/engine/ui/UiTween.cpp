/*
 * Plays a fade and a rise as one routine, writing alpha to a CanvasGroup and position to a
 * RectLayout. Play stops a running routine, rewinds to progress 0 and starts afresh; Run waits out
 * the delay, then advances once per frame. Both go through setProgress, which also undoes the
 * movement at progress 0.
 */
#include "platform/engine/ui/UiTween.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectLayout.h"

namespace outpost {

OUTPOST_COMPONENT(UiTween);

void UiTween::describe(TypeBuilder<UiTween>& type) {
  type.field("delay", &UiTween::delay)
      .field("duration", &UiTween::duration)
      .field("fromAlpha", &UiTween::fromAlpha)
      .field("toAlpha", &UiTween::toAlpha)
      .field("rise", &UiTween::rise)
      .field("hideAtEnd", &UiTween::hideAtEnd)
      .field("playOnShow", &UiTween::playOnShow)
      .property<bool>("playing", [](UiTween& t) { return t.playing(); })
      .method("Play", &UiTween::Play)
      .method("Run", &UiTween::Run);
}

void UiTween::onEnabled() {
  if (playOnShow) Play();
}

void UiTween::onDisabled() {
  // Put back as it was, so the next showing plays the whole tween again.
  playing_ = false;
  setProgress(0);
}

void UiTween::Play() {
  if (!isActiveAndEnabled()) return;
  stopRoutine("Run");
  setProgress(0);
  startRoutine("Run");
}

void UiTween::setProgress(float t) {
  const float k = std::clamp(t, 0.0f, 1.0f);
  CanvasGroup* group = object().getComponent<CanvasGroup>();
  if (!group && object().activeInHierarchy()) group = object().addComponent<CanvasGroup>();
  if (group) group->setAlpha(fromAlpha + (toAlpha - fromAlpha) * k);
  if (RectLayout* layout = object().getComponent<RectLayout>()) {
    // The base position is read only while unmoved, so a replay midway returns to it instead of
    // rising from a raised spot. With rise 40, k 0.5 adds 20.
    if (!moved_) start_ = layout->anchoredPosition;
    moved_ = k > 0;
    layout->anchoredPosition = start_ + Vec2{0, rise * k};
  }
}

Routine UiTween::Run() {
  playing_ = true;
  if (delay > 0) co_await seconds(delay);
  const double begin = world().time().now;
  while (duration > 0 && world().time().now < begin + duration) {
    setProgress(float((world().time().now - begin) / duration));
    co_await nextFrame();
  }
  // The loop stops without writing the final value, and a zero duration skips it entirely, so the
  // end state is set here.
  setProgress(1);
  playing_ = false;
  if (hideAtEnd) object().setActive(false);
}

}  // namespace outpost
