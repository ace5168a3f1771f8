// The player's weapons as seen in first person, each in its weapon's own space (x right, y up,
// the muzzle ahead along +z at the height the weapon's muzzle point names): the gun without its
// magazine, the magazine apart so a reload can take it out, and the hands and sleeves that hold
// it. The sleeves take the material, so their renderer's colour is the player's uniform.
#include <array>
#include <cmath>
#include <string>

#include "models/ModelPalette.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshLibrary.h"

namespace outpost {

namespace {

using namespace palette;

// Builds each weapon mesh, and the arms that hold it, from boxes, cylinders, extruded outlines and
// lathed profiles, and registers them with MeshLibrary by name. The small helpers (barrel,
// pistolGrip, trigger, hand) add parts to a builder their caller owns, and barrel, pistolGrip and
// trigger set no colour, so the caller's last paint applies. Long guns share one builder, longGun,
// driven by a LongGun description that also places the hands through longGrip; the other weapons
// have hand-written coordinates, with hands placed to match in defineAll. Everything hangs on
// kDefined, whose initialiser runs defineAll during static initialisation.
const Color kGlove{0.5f, 0.42f, 0.3f};

// Callers start `from` at or just inside the part the barrel leaves, so no gap shows, and `to` is
// the muzzle end.
void barrel(MeshBuilder& b, float from, float to, float radius, float y = 0.01f) {
  b.cylinderBetween({0, y, from}, {0, y, to}, radius, 8);
}

// A pistol grip hanging below `z`, raked back as a hand holds it.
void pistolGrip(MeshBuilder& b, float z, float height = 0.1f, float y = -0.035f) {
  // `y` is the top of the grip: the box is centred on the pushed origin, so the origin goes half a
  // height lower. A taller grip therefore grows downwards only, and the tilt turns about its
  // middle.
  b.push({0, y - height * 0.5f, z}, Quat::euler(-15, 0, 0));
  b.box({}, {0.032f, height, 0.045f}, 0.008f);
  b.pop();
}

// The trigger and its guard ahead of a grip at `z`.
void trigger(MeshBuilder& b, float z, float y = -0.035f) {
  // One closed outline makes the open loop: it runs along the outside, then back along the inside
  // 8 mm away, so the finger space stays empty. In this profile x is the distance ahead of `z` and
  // y the height.
  const std::array<Vec2, 8> guard{{{0, 0},
                                   {0.07f, 0},
                                   {0.07f, -0.008f},
                                   {0.058f, -0.04f},
                                   {0.012f, -0.04f},
                                   {0.012f, -0.032f},
                                   {0.052f, -0.032f},
                                   {0.062f, -0.006f}}};
  // Extrusion runs along z, so turning x onto z makes the outline's x point at the muzzle and its
  // thickness run across the gun. The stocks, the curved magazine and the blade use the same turn.
  b.push({0, y, z}, Quat::fromTo({1, 0, 0}, {0, 0, 1}));
  b.extrude(guard, 0.01f);
  b.pop();
  b.box({0, y - 0.015f, z + 0.03f}, {0.006f, 0.022f, 0.008f});
}

// ---- Hands

struct Grip {
  // Both points are palm centres in the weapon's space; hands() derives the elbows from them.
  Vec3 right;      ///< Where the right hand closes.
  Vec3 left;       ///< Where the left hand holds.
  bool leftUnder;  ///< The left hand cups from below (a fore end) rather than from the side.
};

// The elbow must differ from `at`, since the arm's direction is normalised from the two. The
// forearm is laid out in fractions of the wrist-to-elbow length: bare part 0 to 25%, sleeve from
// 22%, cuff 20 to 30%. The cuff is the thickest and hides the overlap; on a right arm of hands(),
// about 0.34 m past the wrist, it covers 0.07 to 0.10 m.
void hand(MeshBuilder& b, Vec3 at, Vec3 elbow, bool glove) {
  const Vec3 wrist = at + (elbow - at).normalized() * 0.06f;
  b.paint(glove ? kGlove : kSkin);
  b.box(at, {0.05f, 0.065f, 0.06f}, 0.015f);                              // palm and fingers
  b.box(at + Vec3{0.028f, 0.02f, 0.01f}, {0.02f, 0.02f, 0.05f}, 0.006f);  // thumb
  b.capsuleBetween(wrist, wrist + (elbow - wrist) * 0.25f, 0.027f, 6);
  b.paintMaterial();
  b.capsuleBetween(wrist + (elbow - wrist) * 0.22f, elbow, 0.042f, 7);  // sleeve
  b.paint({0.2f, 0.2f, 0.16f}, 0.4f);
  b.cylinderBetween(wrist + (elbow - wrist) * 0.2f, wrist + (elbow - wrist) * 0.3f, 0.045f, 7);
}

// Elbows are offsets from the palms, down, back and outwards, so the arms keep their length of
// about 0.4 m wherever a gun puts its grips. leftUnder changes the left elbow only; the hand
// itself is not turned.
MeshData hands(Grip g) {
  MeshBuilder b;
  hand(b, g.right, g.right + Vec3{0.12f, -0.24f, -0.3f}, true);
  const Vec3 leftElbow =
      g.left + (g.leftUnder ? Vec3{-0.2f, -0.24f, -0.28f} : Vec3{-0.22f, -0.2f, -0.26f});
  hand(b, g.left, leftElbow, true);
  return b.finish();
}

// The elbow lies further back than in hands(), about 0.47 m from the palm.
MeshData oneHand(Vec3 at) {
  MeshBuilder b;
  hand(b, at, at + Vec3{0.08f, -0.24f, -0.4f}, true);
  return b.finish();
}

// ---- Guns, muzzles where the weapons' muzzle points are

MeshData pistol() {
  MeshBuilder b;
  b.paint(kGunmetal);
  // The slide's top is at 0.012 + 0.018 = 0.03, which is where both sights rest; its front, at
  // 0.175, swallows the first 5 mm of the barrel. Moving or resizing it means moving those too.
  b.box({0, 0.012f, 0.075f}, {0.034f, 0.036f, 0.2f}, 0.006f);  // slide
  b.paint(kSteel);
  b.box({0, -0.015f, 0.07f}, {0.03f, 0.022f, 0.17f}, 0.005f);  // frame
  // 2 mm wider than the slide, so each ridge stands 1 mm proud on both sides instead of lying in
  // the same plane as it.
  for (float z : {-0.01f, 0.0f, 0.01f})
    b.box({0, 0.012f, z}, {0.036f, 0.03f, 0.003f});  // serrations
  barrel(b, 0.17f, 0.19f, 0.009f);
  b.paint(kBlack);
  pistolGrip(b, -0.005f, 0.09f, -0.025f);
  trigger(b, 0.005f, -0.027f);
  b.box({0, 0.034f, 0.16f}, {0.006f, 0.008f, 0.01f});    // front sight
  b.box({0, 0.034f, -0.015f}, {0.024f, 0.008f, 0.01f});  // rear sight
  return b.finish();
}

MeshData pistolMag() {
  MeshBuilder b;
  b.paint(kSteel);
  // Repeats the 15 degree tilt of pistolGrip, so a change to the rake there has to be made here as
  // well.
  b.push({0, -0.078f, -0.018f}, Quat::euler(-15, 0, 0));
  b.box({}, {0.026f, 0.03f, 0.036f}, 0.004f);
  b.pop();
  return b.finish();
}

MeshData revolver() {
  MeshBuilder b;
  b.paint(kBrightSteel);
  b.box({0, 0.005f, 0.03f}, {0.03f, 0.05f, 0.09f}, 0.006f);  // frame
  barrel(b, 0.07f, 0.31f, 0.012f);
  b.box({0, 0.026f, 0.19f}, {0.01f, 0.012f, 0.24f});  // rib
  b.paint(kSteel);
  // Cylinders stand along y until turned; 90 degrees about x lays this one along the bore. Its
  // 0.028 radius against the frame's half width of 0.015 makes it bulge from both sides.
  b.push({0, 0.005f, 0.035f}, Quat::euler(90, 0, 0));
  b.cylinder({}, 0.028f, 0.06f, 6, 0.005f);  // cylinder
  b.pop();
  b.paint(kWood);
  pistolGrip(b, -0.03f, 0.09f, -0.015f);
  b.paint(kBlack);
  trigger(b, -0.01f, -0.02f);
  b.box({0, 0.038f, -0.02f}, {0.012f, 0.02f, 0.02f}, 0.004f);  // hammer
  return b.finish();
}

// A long gun by its parts: receiver length and colour, stock kind, fore end, sights.
struct LongGun {
  // The defaults describe the rifle, which overrides only its colour and muzzle brake, so changing
  // one alters each gun that leaves it out. Keep rear below front, and front + foreEnd short of
  // the muzzle, less 3 cm with a brake: the rifle has 0.1 + 0.18 = 0.28 against 0.40. Reordering
  // fields stops the designated initialisers in defineAll compiling.
  float rear = -0.1f, front = 0.1f;  ///< Receiver, metres along z.
  float muzzle = 0.43f;
  float barrelRadius = 0.011f;
  Color body = kBlack, furniture = kBlack;
  // Wood differs from Solid in colour only; Wire is the one with its own shape.
  enum Stock { Solid, Wire, Wood } stock = Solid;
  float stockLength = 0.2f;
  float foreEnd = 0.18f;  ///< Length of the handguard ahead of the receiver.
  float foreEndWidth = 0.05f;
  bool ribbedForeEnd = true;
  // The scope wins if carryHandle is set too; with neither, the gun gets a rail and rear sight.
  bool scope = false, carryHandle = false, muzzleBrake = false;
  float gripAt = -0.06f;
};

// Parts are placed from the receiver's ends and the muzzle, so most follow when a field changes.
// Heights are fixed: the receiver's top is at y = 0.04 and the lower's underside at -0.045, and
// the sights, grip and magazine() count on both.
MeshData longGun(const LongGun& g) {
  MeshBuilder b;
  const float length = g.front - g.rear, middle = (g.front + g.rear) * 0.5f;
  b.paint(g.body);
  b.box({0, 0.01f, middle}, {0.044f, 0.06f, length}, 0.008f);                  // receiver
  b.box({0, -0.03f, middle - 0.01f}, {0.036f, 0.03f, length * 0.8f}, 0.006f);  // lower
  // Fore end round the barrel.
  b.paint(g.furniture);
  const float feMid = g.front + g.foreEnd * 0.5f;
  b.box({0, 0.005f, feMid}, {g.foreEndWidth, 0.055f, g.foreEnd}, 0.012f);
  if (g.ribbedForeEnd) {
    b.paint(kBlack);
    for (int i = 0; i < 4; ++i) {
      // Ribs stand at 20, 40, 60 and 80% of the fore end: z = 0.136, 0.172, 0.208 and 0.244 on the
      // rifle. They are 3 mm proud at the sides but lower than the fore end, so they don't cross
      // its top.
      const float z = g.front + g.foreEnd * (0.2f + 0.2f * float(i));
      b.box({0, 0.005f, z}, {g.foreEndWidth + 0.006f, 0.035f, 0.012f});
    }
  }
  b.paint(kSteel);
  // With a brake the barrel stops 3 cm short and the brake starts 3.5 cm short, overlapping by 5
  // mm. On the rifle that is barrel to 0.40 and brake from 0.395 to 0.43, so g.muzzle is the front
  // end either way.
  barrel(b, g.front + g.foreEnd, g.muzzle - (g.muzzleBrake ? 0.03f : 0), g.barrelRadius);
  if (g.muzzleBrake) barrel(b, g.muzzle - 0.035f, g.muzzle, g.barrelRadius * 1.6f);
  b.paint(kBlack);
  b.box({0, 0.035f, g.muzzle - 0.04f}, {0.008f, 0.02f, 0.012f});  // front sight post
  // Grip and trigger below the receiver.
  b.paint(g.furniture);
  pistolGrip(b, g.gripAt, 0.095f, -0.04f);
  b.paint(kBlack);
  trigger(b, g.gripAt + 0.012f, -0.045f);
  // The stock behind it.
  b.paint(g.stock == LongGun::Wood ? kWood : g.furniture);
  const float s0 = g.rear, s1 = g.rear - g.stockLength;
  if (g.stock == LongGun::Wire) {
    for (float x : {-0.018f, 0.018f}) b.cylinderBetween({x, 0.0f, s0}, {x, -0.02f, s1}, 0.005f, 5);
    b.box({0, -0.03f, s1}, {0.045f, 0.08f, 0.012f}, 0.004f);
  } else {
    // Profile x is negative because the stock runs back from the receiver. The toe is a fixed 2 cm
    // ahead of the butt while the belly point is at half length, so stockLength must stay above
    // 0.04 or the outline folds over itself.
    const std::array<Vec2, 6> side{{{0, 0.03f},
                                    {-g.stockLength, 0.025f},
                                    {-g.stockLength, -0.085f},
                                    {-g.stockLength + 0.02f, -0.09f},
                                    {-g.stockLength * 0.5f, -0.045f},
                                    {0, -0.03f}}};
    b.push({0, 0, s0}, Quat::fromTo({1, 0, 0}, {0, 0, 1}));
    b.extrude(side, 0.04f);
    b.pop();
    b.paint(kBlack);
    // Its front face meets the stock's end, so the pad adds 12 mm beyond stockLength.
    b.box({0, -0.03f, s1 - 0.006f}, {0.042f, 0.115f, 0.012f}, 0.003f);  // butt pad
  }
  // Sights on top.
  b.paint(kBlack);
  if (g.scope) {
    // Pairs are radius and distance along the tube; the zero radii at both ends close it. The tube
    // is 0.24 m long whatever the receiver's length.
    const std::array<Vec2, 8> tube{{{0, -0.11f},
                                    {0.022f, -0.11f},
                                    {0.022f, -0.07f},
                                    {0.015f, -0.05f},
                                    {0.015f, 0.06f},
                                    {0.026f, 0.09f},
                                    {0.026f, 0.13f},
                                    {0, 0.13f}}};
    b.push({0, 0.075f, middle + 0.02f}, Quat::euler(90, 0, 0));
    b.lathe({}, tube, 10);
    b.pop();
    // The mounts span y = 0.035 to 0.065, bridging the receiver's top at 0.04 and the tube's
    // underside at 0.06.
    for (float z : {-0.04f, 0.06f}) b.box({0, 0.05f, middle + z}, {0.018f, 0.03f, 0.02f});
    b.box({0, 0.105f, middle + 0.02f}, {0.014f, 0.012f, 0.022f});  // turret
  } else if (g.carryHandle) {
    // The bar reaches 0.35 of the length either side of the middle, and the posts stand at 0.4 *
    // 0.8 = 0.32, just inside its ends.
    b.box({0, 0.07f, middle}, {0.014f, 0.014f, length * 0.7f});
    for (float z : {-0.4f, 0.4f})
      b.box({0, 0.052f, middle + length * z * 0.8f}, {0.014f, 0.03f, 0.016f});
  } else {
    b.box({0, 0.045f, middle}, {0.022f, 0.01f, length * 0.9f});           // rail
    b.box({0, 0.058f, g.rear + 0.02f}, {0.02f, 0.018f, 0.014f}, 0.003f);  // rear sight
  }
  return b.finish();
}

// A magazine below the receiver at `z`: straight, curved or a box.
MeshData magazine(float z, float length, Color colour, bool curved, float width = 0.03f) {
  MeshBuilder b;
  b.paint(colour);
  if (curved) {
    // Fills the outline from both ends: indices 0 to 3 go down the rear edge, 7 to 4 hold the
    // front edge at the same heights, so the loop never crosses itself. The bend grows with t
    // squared, leaving the top straight and pushing the bottom 5 cm forward; with length 0.14 the
    // steps are y = 0, -0.047, -0.093, -0.14 and bend 0, 0.006, 0.022, 0.05.
    std::array<Vec2, 8> side{};
    for (int i = 0; i < 4; ++i) {
      const float t = float(i) / 3.0f, y = -length * t, bend = 0.05f * t * t;
      side[std::size_t(i)] = {-0.02f + bend, y};
      side[std::size_t(7 - i)] = {0.025f + bend, y};
    }
    b.push({0, -0.03f, z}, Quat::fromTo({1, 0, 0}, {0, 0, 1}));
    b.extrude(side, width);
    b.pop();
  } else {
    // Lowered by half its length so the top stays at -0.03, as in the curved kind. That is 15 mm
    // up inside the lower receiver, which hides the joint.
    b.box({0, -0.03f - length * 0.5f, z}, {width, length, 0.045f}, 0.005f);
  }
  return b.finish();
}

MeshData shotgun() {
  MeshBuilder b;
  b.paint(kBlack);
  b.box({0, 0.0f, -0.02f}, {0.044f, 0.065f, 0.2f}, 0.01f);  // receiver
  b.paint(kSteel);
  barrel(b, 0.08f, 0.49f, 0.014f, 0.015f);
  barrel(b, 0.08f, 0.42f, 0.012f, -0.014f);           // magazine tube
  b.box({0, 0.026f, 0.08f}, {0.006f, 0.004f, 0.5f});  // rib
  b.paint(kWood);
  // The pump surrounds the magazine tube at the same height, y = -0.014. hands.shotgun puts the
  // left hand at this z, so move the two together.
  b.box({0, -0.014f, 0.24f}, {0.05f, 0.045f, 0.14f}, 0.014f);  // pump
  b.paint(kBlack);
  for (float z : {0.19f, 0.22f, 0.25f, 0.28f}) b.box({0, -0.014f, z}, {0.054f, 0.04f, 0.008f});
  b.paint(kWood);
  pistolGrip(b, -0.1f, 0.03f, -0.03f);
  const std::array<Vec2, 6> stock{{{0, 0.03f},
                                   {-0.26f, 0.0f},
                                   {-0.26f, -0.11f},
                                   {-0.23f, -0.115f},
                                   {-0.08f, -0.05f},
                                   {0, -0.03f}}};
  // Starts at the receiver's rear face, -0.02 - 0.1 = -0.12.
  b.push({0, 0, -0.12f}, Quat::fromTo({1, 0, 0}, {0, 0, 1}));
  b.extrude(stock, 0.042f);
  b.pop();
  b.paint(kBlack);
  trigger(b, -0.07f, -0.032f);
  b.box({0, 0.025f, 0.47f}, {0.008f, 0.012f, 0.008f});  // bead
  // Spare shells along the receiver's side.
  b.paint({0.7f, 0.15f, 0.1f});
  for (float z : {-0.08f, -0.05f, -0.02f}) {
    // Turned to lie across the gun, each shell spans x = -0.034 to -0.018, sinking 4 mm into the
    // receiver's side at -0.022.
    b.push({-0.026f, 0, z}, Quat::euler(0, 0, 90));
    b.cylinder({}, 0.006f, 0.016f, 6);
    b.pop();
  }
  return b.finish();
}

MeshData knife() {
  MeshBuilder b;
  const std::array<Vec2, 6> blade{{{0, -0.014f},
                                   {0.17f, -0.012f},
                                   {0.23f, 0.008f},
                                   {0.19f, 0.016f},
                                   {0.05f, 0.018f},
                                   {0, 0.018f}}};
  b.paint(kBrightSteel);
  // The blade's root at z = 0.03 is buried in the guard, which ends at 0.031; the tip reaches 0.03
  // + 0.23 = 0.26.
  b.push({0, 0.02f, 0.03f}, Quat::fromTo({1, 0, 0}, {0, 0, 1}));
  b.extrude(blade, 0.005f);
  b.pop();
  b.paint(kSteel);
  b.box({0, 0.022f, 0.025f}, {0.02f, 0.05f, 0.012f}, 0.003f);  // guard
  b.paint(kBlack);
  b.push({0, 0.022f, -0.03f}, Quat::euler(90, 0, 0));
  b.cylinder({}, 0.014f, 0.1f, 7, 0.004f);
  b.pop();
  for (float z : {-0.055f, -0.03f, -0.005f}) {
    b.push({0, 0.022f, z}, Quat::euler(90, 0, 0));
    b.cylinder({}, 0.0155f, 0.006f, 7);
    b.pop();
  }
  b.paint(kSteel);
  b.box({0, 0.022f, -0.082f}, {0.024f, 0.026f, 0.012f}, 0.004f);  // pommel
  return b.finish();
}

MeshData grenade() {
  MeshBuilder b;
  b.paint(kOlive);
  // Radius and height pairs, with zero radius first and last to close the body. It stands upright
  // about the origin, unlike the guns.
  const std::array<Vec2, 8> body{{{0, -0.045f},
                                  {0.022f, -0.043f},
                                  {0.034f, -0.03f},
                                  {0.037f, -0.005f},
                                  {0.034f, 0.02f},
                                  {0.024f, 0.036f},
                                  {0.012f, 0.042f},
                                  {0, 0.042f}}};
  b.lathe({}, body, 10);
  // The cast rings that give it a grip.
  b.paint({0.27f, 0.3f, 0.18f});
  for (float y : {-0.02f, 0.0f, 0.02f}) b.cylinder({0, y, 0}, 0.0365f, 0.006f, 10);
  b.paint(kSteel);
  b.cylinder({0, 0.05f, 0}, 0.012f, 0.018f, 8);               // fuse
  b.box({0.014f, 0.03f, 0}, {0.01f, 0.05f, 0.016f}, 0.002f);  // lever down its side
  // The pull ring on its pin.
  std::array<Vec2, 7> ring{};
  // Six points round a 3 mm circle whose centre is 13 mm from the axis. The radius runs from 0.010
  // to 0.016 and never reaches zero, which leaves the hole in the ring.
  for (int i = 0; i < 6; ++i) {
    const float a = 6.2831853f * float(i) / 6.0f;
    ring[std::size_t(i)] = {0.013f + 0.003f * std::cos(a), 0.003f * std::sin(a)};
  }
  // Repeating the first point closes the section; copying it makes the seam meet exactly, where
  // computing a full turn would leave a rounding error.
  ring[6] = ring[0];
  b.push({-0.02f, 0.052f, 0}, Quat::euler(0, 0, 90));
  b.lathe({}, ring, 8);
  b.pop();
  return b.finish();
}

// Hands on a long gun: the right on its grip, the left under its fore end.
Grip longGrip(const LongGun& g) {
  // Follows the gun's fields, so a new long gun needs no hand coordinates. On the rifle the left
  // palm lands at 0.1 + 0.18 * 0.55 = 0.199.
  return {
      {0.004f, -0.075f, g.gripAt - 0.012f}, {-0.01f, -0.035f, g.front + g.foreEnd * 0.55f}, true};
}

// Registers up to three meshes for one name; a null `mag` leaves out the magazine. `mag` is a
// plain function pointer, so a lambda passed for it can't capture anything.
void defineLong(const std::string& name, const LongGun& g, MeshData (*mag)()) {
  // `g` is captured by copy because callers pass a temporary that is gone after the call; a
  // captured reference would dangle in any builder run later.
  MeshLibrary::define("gun." + name, [g] { return longGun(g); });
  MeshLibrary::define("hands." + name, [g] { return hands(longGrip(g)); });
  if (mag) MeshLibrary::define("gun." + name + ".mag", mag);
}

bool defineAll() {
  MeshLibrary::define("gun.pistol", pistol);
  MeshLibrary::define("gun.pistol.mag", pistolMag);
  // Both hands on the grip, the left wrapped under the right.
  MeshLibrary::define("hands.pistol", [] {
    return hands({{0.004f, -0.06f, -0.012f}, {-0.022f, -0.075f, 0.0f}, false});
  });
  // The revolver, shotgun, knife and grenade define no ".mag" mesh.
  MeshLibrary::define("gun.revolver", revolver);
  MeshLibrary::define("hands.revolver", [] {
    return hands({{0.004f, -0.055f, -0.035f}, {-0.022f, -0.07f, -0.025f}, false});
  });
  // Fields in the order LongGun declares them.
  defineLong("smg",
             {.rear = -0.09f,
              .front = 0.1f,
              .muzzle = 0.28f,
              .barrelRadius = 0.013f,
              .body = kGunmetal,
              .stock = LongGun::Wire,
              .stockLength = 0.16f,
              .foreEnd = 0.1f,
              .ribbedForeEnd = false,
              .gripAt = -0.05f},
             [] { return magazine(0.06f, 0.15f, kBlack, false, 0.028f); });
  defineLong("rifle", {.body = kOlive, .muzzleBrake = true},
             [] { return magazine(0.03f, 0.14f, kBlack, true); });
  defineLong("sniper",
             {.rear = -0.12f,
              .front = 0.12f,
              .muzzle = 0.635f,
              .barrelRadius = 0.012f,
              .body = kTan,
              .furniture = kTan,
              .stockLength = 0.24f,
              .foreEnd = 0.22f,
              .ribbedForeEnd = false,
              .scope = true,
              .muzzleBrake = true,
              .gripAt = -0.08f},
             [] { return magazine(0.02f, 0.06f, kBlack, false, 0.032f); });
  defineLong("carbine",
             {.rear = -0.08f,
              .front = 0.09f,
              .muzzle = 0.31f,
              .body = kOlive,
              .stockLength = 0.17f,
              .foreEnd = 0.12f},
             [] { return magazine(0.03f, 0.12f, kBlack, true); });
  defineLong("machinegun",
             {.rear = -0.1f,
              .front = 0.12f,
              .muzzle = 0.31f,
              .barrelRadius = 0.016f,
              .body = kGunmetal,
              .foreEnd = 0.09f,
              .foreEndWidth = 0.06f,
              .carryHandle = true,
              .muzzleBrake = true},
             [] { return magazine(0.03f, 0.09f, kOlive, false, 0.07f); });
  // Wooden furniture colours the grip and fore end as well as the stock.
  defineLong("marksman",
             {.rear = -0.09f,
              .front = 0.09f,
              .muzzle = 0.31f,
              .body = kBlack,
              .furniture = kWood,
              .stock = LongGun::Wood,
              .foreEnd = 0.13f,
              .ribbedForeEnd = false,
              .scope = true},
             [] { return magazine(0.02f, 0.07f, kBlack, false); });
  MeshLibrary::define("gun.shotgun", shotgun);
  MeshLibrary::define("hands.shotgun", [] {
    return hands({{0.004f, -0.06f, -0.075f}, {-0.01f, -0.04f, 0.24f}, true});
  });
  MeshLibrary::define("gun.knife", knife);
  // The palm is at the centre of the handle cylinder in knife().
  MeshLibrary::define("hands.knife", [] { return oneHand({0.0f, 0.022f, -0.03f}); });
  MeshLibrary::define("gun.grenade", grenade);
  MeshLibrary::define("hands.grenade", [] { return oneHand({0.005f, -0.03f, 0.0f}); });
  // A left arm alone, its palm where the grenade hand's is. The elbow here is a position, not an
  // offset from the palm.
  MeshLibrary::define("hands.offhand", [] {
    MeshBuilder b;
    hand(b, {0.005f, -0.03f, 0.0f}, {-0.12f, -0.26f, -0.38f}, true);
    return b.finish();
  });
  return true;
}

// Must stay below kGlove, as constants in a file are initialised from top to bottom.
// Initialisation order between files is not fixed, so another file's static initialiser can't
// count on these names being defined.
[[maybe_unused]] const bool kDefined = defineAll();

}  // namespace

}  // namespace outpost
