// The soldier's parts, one mesh for each node the soldier's pose moves: torso with vest and
// pouches, head, helmet, legs with boots, arms with gloves, and the rifle held in both hands.
// Each is built in its node's own space, in metres. The cloth takes the material, so the colour
// of the part's renderer is the uniform of the soldier's side; vest, skin, boots and the rifle
// keep their own colours.
#include <array>

#include "models/ModelPalette.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshLibrary.h"

namespace outpost {

namespace {

using namespace palette;

const Color kVest{0.34f, 0.36f, 0.26f};
const Color kPouch{0.36f, 0.34f, 0.25f};
const Color kBoot{0.16f, 0.13f, 0.1f};
const Color kGlove{0.14f, 0.13f, 0.12f};
const Color kGunFurniture{0.2f, 0.19f, 0.17f};
const Color kEye{0.08f, 0.07f, 0.06f};

// The torso node sits at the waist-to-chest middle, 1.15 m up; the hips reach down to where the
// legs hang from, 0.3 m below it.
MeshData torso() {
  MeshBuilder b;
  b.paintMaterial();
  b.box({0, 0.04f, 0}, {0.44f, 0.56f, 0.24f}, 0.06f);  // shirt
  b.box({0, -0.34f, 0}, {0.4f, 0.2f, 0.24f}, 0.05f);   // hips
  b.cylinder({0, 0.33f, 0}, 0.07f, 0.1f, 6);           // collar
  b.paint(kVest, 0.25f);
  b.box({0, 0.08f, 0}, {0.48f, 0.42f, 0.3f}, 0.05f);
  b.paint(kPouch, 0.2f);
  for (float x : {-0.13f, 0.0f, 0.13f}) b.box({x, -0.02f, 0.165f}, {0.1f, 0.13f, 0.06f});
  b.box({0.16f, 0.18f, 0.16f}, {0.08f, 0.1f, 0.04f});     // radio pouch
  b.box({-0.2f, -0.18f, -0.05f}, {0.07f, 0.12f, 0.12f});  // canteen side
  b.paint(kWebbing);
  b.box({0, -0.22f, 0}, {0.46f, 0.05f, 0.28f});                                 // belt
  for (float x : {-0.15f, 0.15f}) b.box({x, 0.08f, 0}, {0.05f, 0.44f, 0.31f});  // straps
  return b.finish();
}

// The head node sits at eye height, 1.62 m up.
MeshData head(bool scarf) {
  MeshBuilder b;
  b.paint(kSkin);
  b.box({0, 0, 0}, {0.2f, 0.24f, 0.22f}, 0.05f);
  b.box({0, -0.02f, 0.115f}, {0.04f, 0.06f, 0.04f});                          // nose
  for (float x : {-0.105f, 0.105f}) b.box({x, 0, 0}, {0.03f, 0.06f, 0.05f});  // ears
  b.cylinder({0, -0.16f, 0}, 0.06f, 0.1f, 6);                                 // neck
  b.paint(kEye);
  for (float x : {-0.05f, 0.05f}) b.box({x, 0.03f, 0.108f}, {0.035f, 0.02f, 0.01f});
  if (scarf) {
    // The enemy's face cloth over mouth and neck, in the uniform's colour.
    b.paint({0.85f, 0.82f, 0.75f}, 0.6f);
    b.box({0, -0.075f, 0.015f}, {0.215f, 0.11f, 0.22f}, 0.03f);
    b.cylinder({0, -0.16f, 0}, 0.085f, 0.1f, 6);
  }
  return b.finish();
}

// The helmet node sits at the crown, 1.78 m up: a dome with a rim, the chin strap down the
// sides and a band round it.
MeshData helmet() {
  MeshBuilder b;
  b.paintMaterial();
  const std::array<Vec2, 7> dome{{{0, -0.07f},
                                  {0.17f, -0.07f},
                                  {0.165f, -0.04f},
                                  {0.15f, 0.02f},
                                  {0.12f, 0.07f},
                                  {0.07f, 0.1f},
                                  {0, 0.11f}}};
  b.push({0, 0, 0}, Quat{}, {1, 1, 1.1f});
  b.lathe({0, 0, 0}, dome, 10);
  b.pop();
  b.paint(kWebbing);
  b.push({0, 0, 0}, Quat{}, {1, 1, 1.1f});
  b.cylinder({0, -0.03f, 0}, 0.158f, 0.03f, 10);
  b.pop();
  for (float x : {-0.1f, 0.1f}) b.box({x, -0.14f, 0.03f}, {0.012f, 0.14f, 0.02f});
  return b.finish();
}

// A leg hangs from the hip; its node sits 0.42 m below the hip, the sole on the ground at -0.43.
MeshData leg() {
  MeshBuilder b;
  b.paintMaterial();
  b.capsule({0, 0.2f, 0}, 0.085f, 0.5f, 6);    // thigh
  b.capsule({0, -0.15f, 0}, 0.07f, 0.45f, 6);  // shin
  b.paint(kWebbing, 0.3f);
  b.box({0, 0.02f, 0.06f}, {0.11f, 0.1f, 0.05f});   // knee pad
  b.box({0.085f, 0.22f, 0}, {0.04f, 0.12f, 0.1f});  // thigh pocket
  b.paint(kBoot);
  b.box({0, -0.33f, 0.01f}, {0.13f, 0.14f, 0.15f}, 0.03f);
  b.box({0, -0.4f, 0.05f}, {0.13f, 0.06f, 0.27f}, 0.02f);
  return b.finish();
}

// An arm hangs from the shoulder along -y; its node sits 0.3 m below the shoulder.
MeshData arm() {
  MeshBuilder b;
  b.paintMaterial();
  b.capsule({0, 0.05f, 0}, 0.07f, 0.55f, 6);
  b.paint(kWebbing, 0.3f);
  b.cylinder({0, -0.18f, 0}, 0.066f, 0.05f, 6);  // rolled cuff
  b.paint(kGlove);
  b.box({0, -0.27f, 0.01f}, {0.08f, 0.11f, 0.09f}, 0.025f);
  return b.finish();
}

// The soldier's rifle along +z, its middle between the hands (0.2 m either way), the muzzle at
// z = 0.5 where the agent's shots leave it.
MeshData rifle() {
  MeshBuilder b;
  b.paint(kGunFurniture);
  b.box({0, -0.01f, -0.34f}, {0.05f, 0.11f, 0.2f});    // stock
  b.box({0, -0.07f, -0.19f}, {0.035f, 0.1f, 0.045f});  // grip
  b.box({0, 0, 0.19f}, {0.06f, 0.065f, 0.2f});         // fore end
  b.paint(kBlack);
  b.box({0, 0.01f, -0.06f}, {0.055f, 0.075f, 0.3f});         // receiver
  b.box({0, -0.08f, 0.0f}, {0.035f, 0.13f, 0.06f}, 0.008f);  // magazine
  b.box({0, 0.06f, -0.04f}, {0.02f, 0.03f, 0.12f});          // sight rail
  b.push({0, 0.01f, 0.41f}, Quat::euler(90, 0, 0));
  b.cylinder({0, 0, 0}, 0.012f, 0.18f, 6);  // barrel
  b.pop();
  return b.finish();
}

[[maybe_unused]] const bool kDefined =
    MeshLibrary::define("soldier.torso", torso) &&
    MeshLibrary::define("soldier.head", [] { return head(false); }) &&
    MeshLibrary::define("soldier.head.scarf", [] { return head(true); }) &&
    MeshLibrary::define("soldier.helmet", helmet) && MeshLibrary::define("soldier.leg", leg) &&
    MeshLibrary::define("soldier.arm", arm) && MeshLibrary::define("soldier.rifle", rifle);

}  // namespace

}  // namespace outpost
