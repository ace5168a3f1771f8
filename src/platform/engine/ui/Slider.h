// A control that holds a number in a range, set by dragging along it or by code.
#pragma once

#include "platform/engine/core/Event.h"
#include "platform/engine/ui/Control.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/UiEvent.h"
#include "platform/engine/ui/UiOutcome.h"

namespace outpost {

class Slider : public Control {
 public:
  // Fired with the new value each time the value changes, whoever changed it.
  UiEvent<float> onValueChanged;
  // Listeners a scene file wires, under the field name "onValueChanged"; they run first.
  Event<float> onValueChangedListeners;
  Ref<RectLayout> fill;    // stretched from the left end to the value; may be empty
  Ref<RectLayout> handle;  // pinned at the value; may be empty

  // The range. Its ends may come in either order; a value is kept between them.
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  // On: the value is rounded to a whole number (halves to the even one) inside the range.
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool whole);

  float value() const { return constrain(value_); }
  // Sets the value, kept in range; fires onValueChanged if it changed. NaN is ignored.
  void setValue(float v);
  void setValueQuietly(float v);
  // The value's place in the range: 0 at minValue, 1 at maxValue.
  float valueFraction() const;
  void setValueFraction(float t);

  // As a player would: refused, with the reason, when the slider cannot be used now.
  UiOutcome setValueFromUser(float v);
  UiOutcome setValueFractionFromUser(float t);

  void onWake() override;

  static void describe(TypeBuilder<Slider>& type);

 private:
  float constrain(float v) const;
  void set(float v, bool notify);
  // Keeps the value in range after a change and reports it if it differs from `before`.
  void settle(float before, bool notify);
  void updateVisuals();

  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
  // Until the slider wakes, its fields arrive one by one from a scene file in any order: keep
  // them as written, fire nothing, and settle the value into the range on waking.
  bool settled_ = false;
};

}  // namespace outpost
