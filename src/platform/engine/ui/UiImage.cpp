#include "platform/engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace outpost {

[[maybe_unused]] static const bool outpost_enum_ImageFillMethod =
    TypeRegistry::declareEnum<UiImage::FillMethod>(
        "ImageFillMethod", {{"Horizontal", int(UiImage::FillMethod::Horizontal)},
                            {"Vertical", int(UiImage::FillMethod::Vertical)},
                            {"Radial", int(UiImage::FillMethod::Radial)}});
OUTPOST_COMPONENT(UiImage);

void UiImage::describe(TypeBuilder<UiImage>& type) {
  type.inherit<UiGraphic>()
      .field("sprite", &UiImage::sprite)
      .property<float>(
          "fillAmount", [](UiImage& i) { return i.fillAmount(); },
          [](UiImage& i, float a) { i.setFillAmount(a); })
      .field("fillMethod", &UiImage::fillMethod)
      .property<int>(
          "fillStart", [](UiImage& i) { return i.fillStart; },
          [](UiImage& i, int o) { i.fillStart = std::clamp(o, 0, 3); })
      .field("radialClockwise", &UiImage::radialClockwise);
}

void UiImage::setFillAmount(float amount) {
  // A bar fed 0/0 must not end up drawing garbage.
  if (std::isnan(amount)) return;
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

LayoutRect UiImage::filledRect(const LayoutRect& full) const {
  LayoutRect r = full;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      r.width = full.width * fillAmount_;
      if (fillStart == 1) r.x = full.xMax() - r.width;
      break;
    case FillMethod::Vertical:
      r.height = full.height * fillAmount_;
      if (fillStart == 1) r.y = full.yMax() - r.height;
      break;
    case FillMethod::Radial:
      break;
  }
  return r;
}

}  // namespace outpost
