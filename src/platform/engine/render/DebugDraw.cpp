/*
 * Stores lines and spheres as plain data and turns them into scaled box and sphere meshes when
 * addTo is called. addTo leaves the stored shapes in place, so they are added again on the next
 * call unless clear runs in between.
 */
#include "platform/engine/render/DebugDraw.h"

#include <algorithm>

#include "platform/engine/render/SceneFrame.h"

namespace outpost {

namespace {
// Metres of bar width per metre from the camera: about two pixels of a 720-line picture at the
// usual 60 degrees of view.
constexpr float kWidthPerMetre = 0.0032f;
constexpr float kThinnest = 0.01f;  // metres

Material unlit(Color colour) {
  Material m;
  m.colour = colour;
  m.unlit = true;
  return m;
}
}  // namespace

void DebugDraw::line(Vec3 from, Vec3 to, Color colour) {
  lines_.push_back({from, to, colour});
}

void DebugDraw::sphere(Vec3 centre, float radius, Color colour) {
  spheres_.push_back({centre, radius, colour});
}

void DebugDraw::clear() {
  lines_.clear();
  spheres_.clear();
}

void DebugDraw::addTo(SceneFrame& frame) const {
  for (const Line& l : lines_) {
    const Vec3 along = l.to - l.from;
    const float length = along.length();
    // Skips zero length, which has no direction to turn the bar to, and NaN as well.
    if (!(length > 0)) continue;
    const Vec3 middle = l.from + along * 0.5f;
    const float seenFrom = frame.hasCamera ? distance(frame.camera.position, middle) : 10.0f;
    // At 10 metres this gives 0.032; nearer than about 3.1 metres the floor of 0.01 takes over.
    const float width = std::max(kThinnest, kWidthPerMetre * seenFrom);
    SceneDrawItem bar;
    bar.mesh = Primitive::Box;
    bar.model = Mat4::trs(middle, Quat::lookRotation(along), {width, width, length});
    bar.material = unlit(l.colour);
    frame.items.push_back(bar);
  }
  for (const Sphere& s : spheres_) {
    if (!(s.radius > 0)) continue;
    SceneDrawItem ball;
    ball.mesh = Primitive::Sphere;
    // The scale is a diameter: a radius of 0.5 gives a scale of 1.
    ball.model = Mat4::trs(s.centre, Quat{}, Vec3::one() * (2 * s.radius));
    ball.material = unlit(s.colour);
    frame.items.push_back(ball);
  }
}

}  // namespace outpost
