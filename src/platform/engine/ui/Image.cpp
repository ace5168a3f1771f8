/*
 * Registers the image component with its editable fields and works out how much of its rectangle a
 * partial fill covers. The amount set through setFillAmount stays within 0 to 1, so filledRect
 * never grows the rectangle.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace outpost {

[[maybe_unused]] static const bool outpost_enum_ImageFillMethod =
    TypeRegistry::declareEnum<Image::FillMethod>(
        "ImageFillMethod", {{"Horizontal", int(Image::FillMethod::Horizontal)},
                            {"Vertical", int(Image::FillMethod::Vertical)},
                            {"Radial", int(Image::FillMethod::Radial)}});
OUTPOST_COMPONENT(Image);

void Image::describe(TypeBuilder<Image>& type) {
  type.inherit<UiGraphic>()
      .field("sprite", &Image::sprite)
      .property<float>(
          "fillAmount", [](Image& i) { return i.fillAmount(); },
          [](Image& i, float a) { i.setFillAmount(a); })
      .field("fillMethod", &Image::fillMethod)
      .property<int>(
          "fillStart", [](Image& i) { return i.fillStart; },
          [](Image& i, int o) { i.fillStart = std::clamp(o, 0, 3); })
      .field("radialClockwise", &Image::radialClockwise);
}

void Image::setFillAmount(float amount) {
  // A bar fed 0/0 must not end up drawing garbage.
  if (std::isnan(amount)) return;
  // Clamping would let a NaN through, hence the earlier return, which keeps the previous amount.
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

UiRect Image::filledRect(const UiRect& full) const {
  UiRect r = full;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      r.width = full.width * fillAmount_;
      // Start 1 keeps the far edge fixed: x 10, width 200 and amount 0.25 give width 50 at x 160.
      if (fillStart == 1) r.x = full.xMax() - r.width;
      break;
    case FillMethod::Vertical:
      r.height = full.height * fillAmount_;
      if (fillStart == 1) r.y = full.yMax() - r.height;
      break;
    // A radial fill keeps the full rectangle whatever the amount.
    case FillMethod::Radial:
      break;
  }
  return r;
}

}  // namespace outpost
