/*
 * Calls the toast view by hand on an empty frame and inspects the canvases it adds, first for
 * different hosts and moments, then for the layout of the box. The layout tests skip the world and
 * go straight to the static canvasFor, which takes the toast's text and opacity and an optional
 * font.
 */
#include "platform/host/HostToastView.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/render/Font.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/host/DesktopHostSystem.h"
#include "platform/host/NoHost.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

class HostToastViewTest : public testing::EngineFixture {
 protected:
  SceneFrame drawn() {
    SceneFrame frame;
    view(world, frame);
    return frame;
  }
  // Declared before the view, since members are built in this order and the view is constructed
  // from the renderer.
  SceneRenderer renderer{nullptr};
  HostToastView view{renderer};
};

TEST_F(HostToastViewTest, DrawsOnlyAToastTheHostLeavesToTheGame) {
  EXPECT_TRUE(drawn().canvases.empty()) << "no host";
  // Each install replaces the world's current host, so these steps must stay in this order.
  HostActivity::install(world, std::make_shared<NoHost>());
  EXPECT_TRUE(drawn().canvases.empty()) << "a host whose platform shows its own toasts";
  auto host = DesktopHostSystem::install(world);
  frames(1);
  EXPECT_TRUE(drawn().canvases.empty()) << "no toast yet";
  host->showToast("hello");
  runFor(0.5);
  SceneFrame frame = drawn();
  ASSERT_EQ(frame.canvases.size(), 1u);
  EXPECT_GT(frame.canvases.at(0).sortingOrder, 1000) << "over the touch controls";
  // Half a second has already passed, so a full slot more lands beyond the toast's end.
  runFor(ToastQueue::kSlotSeconds);
  EXPECT_TRUE(drawn().canvases.empty()) << "gone after its time";
}

TEST_F(HostToastViewTest, TheBoxFollowsTheTextsLengthAndFadesWithTheToast) {
  // The UI font measures the text; without one the box is sized by a guess.
  std::shared_ptr<const Font> font = Font::loadUiFont();
  // Runs the checks once without a font and once with the loaded one; if none loads, the second
  // pass guesses too.
  for (const Font* measure : {static_cast<const Font*>(nullptr), font.get()}) {
    SCOPED_TRACE(measure ? "measured" : "guessed");
    const UiCanvasDraw shortToast = HostToastView::canvasFor({"OK", 1}, measure);
    const UiCanvasDraw longToast = HostToastView::canvasFor(
        {std::string(60, 'x') + " " + std::string(60, 'y'), 0.25f}, measure);
    ASSERT_FALSE(shortToast.items.empty());
    ASSERT_FALSE(longToast.items.empty());
    const PixelRect small = shortToast.items.at(0).rect, big = longToast.items.at(0).rect;
    EXPECT_LT(small.width, big.width);
    // The limit applies to the text, and the padding is added on both sides.
    EXPECT_LE(big.width, HostToastView::kMaxTextWidth + 2 * HostToastView::kPadding.x)
        << "a long text wraps instead of leaving the screen";
    for (const PixelRect& box : {small, big})
      EXPECT_FLOAT_EQ(box.x + box.width / 2, HostToastView::kReference.x / 2) << "centred";
    for (const UiCanvasDraw::Item& item : longToast.items) EXPECT_FLOAT_EQ(item.alpha, 0.25f);
  }
}

}  // namespace
}  // namespace outpost
