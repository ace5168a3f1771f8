/*
 * Keeps a number within a range and moves the fill and handle to match. The setters store what
 * they are given and then go through settle, which constrains the value, updates the visuals and
 * notifies; before onWake it leaves the stored value raw and fires nothing. Changes made as a
 * player are checked with whyUnusable first, then take the same path.
 */
#include "platform/engine/ui/Slider.h"

#include <cmath>

namespace outpost {

OUTPOST_COMPONENT(Slider);

void Slider::describe(TypeBuilder<Slider>& type) {
  type.inherit<Control>()
      .property<float>(
          "minValue", [](Slider& s) { return s.minValue(); },
          [](Slider& s, float v) { s.setMinValue(v); })
      .property<float>(
          "maxValue", [](Slider& s) { return s.maxValue(); },
          [](Slider& s, float v) { s.setMaxValue(v); })
      .property<bool>(
          "wholeNumbers", [](Slider& s) { return s.wholeNumbers(); },
          [](Slider& s, bool w) { s.setWholeNumbers(w); })
      .property<float>(
          "value", [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.setValue(v); })
      .property<float>(
          "valueFraction", [](Slider& s) { return s.valueFraction(); },
          [](Slider& s, float t) { s.setValueFraction(t); })
      .field("onValueChanged", &Slider::onValueChangedListeners)
      .field("fill", &Slider::fill)
      .field("handle", &Slider::handle);
}

float Slider::constrain(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = v < lo ? lo : (v > hi ? hi : v);
  if (whole_) {
    v = std::nearbyint(v);
    // Rounding can step outside fractional ends: in 0.2..3 the value 0.2 rounds to 0, so it
    // becomes 1; in 0..2.7 the value 2.7 rounds to 3, so it becomes 2.
    if (v < lo) v = std::ceil(lo);
    if (v > hi) v = std::floor(hi);
    // A range such as 0.2..0.8 holds no whole number at all.
    if (v < lo || v > hi) v = lo;
  }
  return v;
}

void Slider::set(float v, bool notify) {
  if (std::isnan(v)) return;
  float before = value();
  value_ = v;
  settle(before, notify);
}

void Slider::settle(float before, bool notify) {
  if (settled_) value_ = constrain(value_);
  float after = value();
  updateVisuals();
  if (notify && settled_ && after != before) {
    onValueChangedListeners.fire(after);
    onValueChanged.invoke(*this, "onValueChanged", after);
  }
}

void Slider::setValue(float v) {
  set(v, true);
}

// Still constrains the value and moves the visuals; only the listeners are skipped.
void Slider::setValueQuietly(float v) {
  set(v, false);
}

void Slider::setMinValue(float v) {
  if (std::isnan(v) || v == min_) return;
  float before = value();
  min_ = v;
  settle(before, true);
}

void Slider::setMaxValue(float v) {
  if (std::isnan(v) || v == max_) return;
  // Read before the limit changes, because value() constrains against the current range. With
  // value 8 in 0..10, a new maximum of 5 gives 8 before and 5 after, so the change is reported.
  float before = value();
  max_ = v;
  settle(before, true);
}

void Slider::setWholeNumbers(bool whole) {
  if (whole == whole_) return;
  float before = value();
  whole_ = whole;
  settle(before, true);
}

float Slider::valueFraction() const {
  // A reversed range works too: from 10 to 0, value 5 gives -5 / -10 = 0.5. Equal ends give 0 / 0,
  // which is not finite and becomes 0.
  float t = (value() - min_) / (max_ - min_);
  return std::isfinite(t) ? t : 0.0f;
}

void Slider::setValueFraction(float t) {
  if (std::isnan(t)) return;
  setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

UiOutcome Slider::setValueFromUser(float v) {
  if (std::string why = whyUnusable(); !why.empty()) return UiOutcome::refused(why);
  setValue(v);
  return UiOutcome::ok();
}

UiOutcome Slider::setValueFractionFromUser(float t) {
  if (std::string why = whyUnusable(); !why.empty()) return UiOutcome::refused(why);
  setValueFraction(t);
  return UiOutcome::ok();
}

void Slider::onWake() {
  // Calls constrain directly instead of settle, so the starting value fires no change.
  settled_ = true;
  value_ = constrain(value_);
  updateVisuals();
}

void Slider::updateVisuals() {
  float t = valueFraction();
  if (RectLayout* f = fill.get()) {
    f->anchorMin.x = 0;
    f->anchorMax.x = t;
  }
  if (RectLayout* h = handle.get()) h->anchorMin.x = h->anchorMax.x = t;
}

}  // namespace outpost
