/*
 * Works out what an image covers, leaving the drawing to its caller. drawnAsTriangles picks the
 * path: false means a rectangle, which filledRect can shorten, and true means the point list from
 * triangles, which ignores the fill amount. The two use different frames: triangles expects y to
 * grow downwards, while the start edges in filledRect assume y grows upwards. Both read the
 * current fields on every call, so nothing is cached.
 */
#include "platform/engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace outpost {

[[maybe_unused]] static const bool outpost_enum_ImageFillMethod =
    TypeRegistry::declareEnum<UiImage::FillMethod>(
        "ImageFillMethod", {{"Horizontal", int(UiImage::FillMethod::Horizontal)},
                            {"Vertical", int(UiImage::FillMethod::Vertical)},
                            {"Radial", int(UiImage::FillMethod::Radial)}});
[[maybe_unused]] static const bool outpost_enum_ImageShape =
    TypeRegistry::declareEnum<UiImage::Shape>(
        "ImageShape", {{"Rectangle", int(UiImage::Shape::Rectangle)},
                       {"Triangle", int(UiImage::Shape::Triangle)},
                       {"OutsideCircle", int(UiImage::Shape::OutsideCircle)}});
OUTPOST_COMPONENT(UiImage);

namespace {
constexpr int kCircleSegments = 48;
}  // namespace

// A sprite stays on the rectangle path whatever its shape and rotation say. Rotation is compared
// with exactly 0, so a plain rectangle at 360 degrees still goes through triangles.
bool UiImage::drawnAsTriangles() const {
  return sprite.empty() && (shape != Shape::Rectangle || rotation != 0);
}

std::vector<Vec2> UiImage::triangles(const LayoutRect& screen) const {
  const Vec2 c = screen.center();
  const float hw = screen.width * 0.5f, hh = screen.height * 0.5f;
  // At rotation 90, cs is about 0 and sn is 1, so the tip (0, -hh) above the centre turns to (hh,
  // 0), on its right.
  const float a = rotation * kDegToRad, cs = std::cos(a), sn = std::sin(a);
  // Clockwise on a screen whose y grows downwards.
  auto turned = [&](Vec2 p) { return Vec2{c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs}; };
  std::vector<Vec2> out;
  switch (shape) {
    case Shape::Rectangle: {
      const Vec2 p0 = turned({-hw, -hh}), p1 = turned({hw, -hh}), p2 = turned({hw, hh}),
                 p3 = turned({-hw, hh});
      out = {p0, p1, p2, p0, p2, p3};
      break;
    }
    case Shape::Triangle:
      out = {turned({0, -hh}), turned({hw, hh}), turned({-hw, hh})};
      break;
    case Shape::OutsideCircle: {
      // Each slice of the circle's rim joined to the part of the rect's border beyond it.
      const float r = std::min(hw, hh);
      // Follows a ray from the centre to the nearer vertical or horizontal edge, skipping an axis
      // the ray barely moves along so as not to divide by almost zero. With hw 100 and hh 50,
      // angle 0 gives (100, 0).
      auto border = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        float t = 1e9f;
        if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
        if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
        return Vec2{dx * t, dy * t};
      };
      for (int i = 0; i < kCircleSegments; ++i) {
        const float a0 = 2 * kPi * float(i) / kCircleSegments;
        const float a1 = 2 * kPi * float(i + 1) / kCircleSegments;
        const Vec2 r0 = turned({std::cos(a0) * r, std::sin(a0) * r});
        const Vec2 r1 = turned({std::cos(a1) * r, std::sin(a1) * r});
        const Vec2 b0 = turned(border(a0)), b1 = turned(border(a1));
        out.insert(out.end(), {r0, b0, b1, r0, b1, r1});
      }
      // The corners the slices cut across.
      for (Vec2 corner : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
        // atan2 returns negative angles for two corners, so these gain a full turn before rounding
        // down to a slice start. With hw 100 and hh 50, the corner (100, 50) lies at about 26.6
        // degrees, and its triangle spans the border points at 22.5 and 30.
        const float ac = std::atan2(corner.y, corner.x);
        const float step = 2 * kPi / kCircleSegments;
        const float before = std::floor((ac < 0 ? ac + 2 * kPi : ac) / step) * step;
        out.insert(out.end(),
                   {turned(border(before)), turned(corner), turned(border(before + step))});
      }
      break;
    }
  }
  return out;
}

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
      .field("radialClockwise", &UiImage::radialClockwise)
      .field("shape", &UiImage::shape)
      .field("rotation", &UiImage::rotation);
}

void UiImage::setFillAmount(float amount) {
  // A bar fed 0/0 must not end up drawing garbage.
  if (std::isnan(amount)) return;
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

// With x 10, width 200 and amount 0.25, a horizontal fill is 50 wide; start 1 moves x to 160,
// keeping the right edge at 210.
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
