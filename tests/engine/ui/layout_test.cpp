#include <gtest/gtest.h>

#include "engine/ui/box_collider_2d.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/case_printer.h"

namespace lc::test {
namespace {

void ExpectRect(const ui::Rect& actual, const ui::Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
  const char* name;
  int screenW, screenH;
  float match;
  ElementSpec element;
  ui::Rect expected;  // screen pixels
};

class LayoutTable : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, ScreenRectInPixels) {
  const LayoutCase& c = GetParam();
  SetScreen(c.screenW, c.screenH);
  GameObject& canvas = MakeCanvas("Canvas", c.match);
  RectTransform& rt = MakeElement(canvas, "Element", c.element);
  Frame();
  ExpectRect(rt.screenRect(), c.expected);
  // The transform sits at the pivot, in pixels.
  const ui::Rect& e = c.expected;
  const Vec3 p = rt.transform().position();
  EXPECT_NEAR(p.x, e.x + e.width * c.element.pivot.x, 1e-3f);
  EXPECT_NEAR(p.y, e.y + e.height * c.element.pivot.y, 1e-3f);
  EXPECT_EQ(p.z, 0);
}

const ElementSpec kBottomLeft{{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}};
const ElementSpec kTopRight{{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}};
const ElementSpec kBottomStrip{{0, 0}, {1, 0}, {0.5f, 0}, {-20, 80}, {0, 10}};
const ElementSpec kCentred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}};

INSTANTIATE_TEST_SUITE_P(
    AnchorsPivotOffsets, LayoutTable,
    ::testing::Values(
        LayoutCase{"BottomLeftAtReference", 540, 960, 0, kBottomLeft, {10, 20, 100, 50}},
        LayoutCase{"BottomLeftDoubled", 1080, 1920, 0, kBottomLeft, {20, 40, 200, 100}},
        LayoutCase{"TopRightAtReference", 540, 960, 0, kTopRight, {430, 890, 100, 50}},
        LayoutCase{"TopRightDoubled", 1080, 1920, 0, kTopRight, {860, 1780, 200, 100}},
        LayoutCase{"StretchedStripAtReference", 540, 960, 0, kBottomStrip, {10, 10, 520, 80}},
        LayoutCase{"StretchedStripDoubled", 1080, 1920, 0, kBottomStrip, {20, 20, 1040, 160}},
        // Landscape, matching width and height equally: the factor is 1.
        LayoutCase{"TopRightLandscape", 960, 540, 0.5f, kTopRight, {850, 470, 100, 50}},
        // A wider window that follows the width: 720 / 540 pixels per unit.
        LayoutCase{"CentredWider", 720, 960, 0, kCentred, {293.333f, 413.333f, 133.333f, 133.333f}},
        LayoutCase{"CentredDoubled", 1080, 1920, 0, kCentred, {440, 860, 200, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ResizeKeepsAnchoredPositionsWhetherSetByLayoutOrByTransform) {
  SetScreen(540, 960);
  GameObject& canvas = MakeCanvas();
  RectTransform& byLayout = MakeElement(canvas, "A", kTopRight);
  RectTransform& byCode = MakeElement(canvas, "B", kTopRight);
  Frame();
  byCode.transform().SetPosition({400, 800, 0});  // code moves a HUD element to a screen point
  EXPECT_NEAR(byCode.anchoredPosition().x, 400 - 540, 1e-3f);
  EXPECT_NEAR(byCode.anchoredPosition().y, 800 - 960, 1e-3f);

  SetScreen(1080, 1920);
  Frame();
  ExpectRect(byLayout.screenRect(), {860, 1780, 200, 100});
  EXPECT_NEAR(byCode.anchoredPosition().x, -140, 1e-3f);
  EXPECT_NEAR(byCode.anchoredPosition().y, -160, 1e-3f);
  EXPECT_NEAR(byCode.transform().position().x, 1080 - 280, 1e-3f);
  EXPECT_NEAR(byCode.transform().position().y, 1920 - 320, 1e-3f);
}

TEST_F(UiFixture, ReparentedElementStaysWhereCodePutsIt) {
  // The kill marker's way: made a child of another element, then placed at a screen point.
  SetScreen(1080, 1920);
  GameObject& canvas = MakeCanvas();
  RectTransform& popups =
      MakeElement(canvas, "Popups", {{0, 0}, {1, 1}, {0, 0}, {-100, -100}, {50, 50}});
  RectTransform& marker = MakeElement(canvas, "Marker", kBottomLeft);
  Frame();
  marker.transform().SetParent(&popups.transform(), false);
  marker.transform().SetPosition({300, 700, 0});
  Frame();
  Frame();
  EXPECT_NEAR(marker.transform().position().x, 300, 1e-3f);
  EXPECT_NEAR(marker.transform().position().y, 700, 1e-3f);
}

// A frame in which nothing the layout reads changed may skip the pass; a move in the hierarchy
// or a switch on must still be seen by the next one, or a later resize misplaces the element.
TEST_F(UiFixture, ResizeAfterAReparentOrASwitchOnKeepsAnchoredPositions) {
  SetScreen(540, 960);
  GameObject& canvas = MakeCanvas();
  RectTransform& popups =
      MakeElement(canvas, "Popups", {{0, 0}, {1, 1}, {0, 0}, {-100, -100}, {50, 50}});
  RectTransform& moved = MakeElement(canvas, "Moved", kTopRight);
  RectTransform& panel = MakeElement(canvas, "Panel", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}});
  RectTransform& hidden = MakeElement(panel.gameObject(), "Hidden", kTopRight);
  Frame();
  moved.transform().SetParent(&popups.transform(), true);  // stays where it is on screen
  Frame();
  Frame();
  const Vec2 movedOffset = moved.anchoredPosition();
  const Vec2 hiddenOffset = hidden.anchoredPosition();
  panel.gameObject().SetActive(false);
  SetScreen(1080, 960);  // following the width: 540 × 480 units, the top edges come down
  Frame();
  panel.gameObject().SetActive(true);
  Frame();
  EXPECT_NEAR(moved.anchoredPosition().x, movedOffset.x, 1e-3f);
  EXPECT_NEAR(moved.anchoredPosition().y, movedOffset.y, 1e-3f);
  EXPECT_NEAR(moved.transform().position().y, 2 * (430 + 30), 1e-3f);  // popups' top, units
  EXPECT_NEAR(hidden.anchoredPosition().x, hiddenOffset.x, 1e-3f);
  EXPECT_NEAR(hidden.anchoredPosition().y, hiddenOffset.y, 1e-3f);
  ExpectRect(hidden.screenRect(), {860, 820, 200, 100});
}

// Markers over the 3D view wait hidden (inactive, in a pool outside the canvas, or on a hidden
// canvas) and are shown at the screen point of something in the world. The screen turned while
// they waited: each must stand where it was put, whether it was shown first or placed first.
TEST_F(UiFixture, ElementsHiddenWhileTheScreenTurnedStandWhereTheyArePutWhenShown) {
  SetScreen(540, 960);
  GameObject& canvas = MakeCanvas();
  RectTransform& popups =
      MakeElement(canvas, "Popups", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  RectTransform& showThenPlace = MakeElement(popups.gameObject(), "ShowThenPlace", kTopRight);
  RectTransform& placeThenShow = MakeElement(popups.gameObject(), "PlaceThenShow", kBottomLeft);
  RectTransform& pooled = MakeElement(popups.gameObject(), "Pooled", kTopRight);
  RectTransform& untouched = MakeElement(popups.gameObject(), "Untouched", kTopRight);
  RectTransform& anchored = MakeElement(popups.gameObject(), "Anchored", kTopRight);
  GameObject& pool = world.CreateObject("Pool");
  GameObject& overlay = MakeCanvas("Overlay", 0, 1);
  RectTransform& onHiddenCanvas = MakeElement(overlay, "OnHiddenCanvas", kTopRight);
  Frame();
  showThenPlace.gameObject().SetActive(false);
  placeThenShow.gameObject().SetActive(false);
  pooled.gameObject().SetActive(false);
  pooled.transform().SetParent(&pool.transform(), true);
  untouched.gameObject().SetActive(false);
  anchored.gameObject().SetActive(false);
  anchored.SetAnchoredPosition({-30, -40});  // another layout taken over while it is hidden
  overlay.SetActive(false);
  SetScreen(960, 540);  // following the width: 540 x 303.75 units at 16/9 pixels a unit
  Frame();
  Frame();

  const Vec3 at(700, 150, 0);  // a point of the turned screen beyond the portrait's width
  showThenPlace.gameObject().SetActive(true);
  showThenPlace.transform().SetPosition(at);
  placeThenShow.transform().SetPosition(at);
  placeThenShow.gameObject().SetActive(true);
  pooled.transform().SetParent(&popups.transform(), false);
  pooled.transform().SetPosition(at);
  pooled.gameObject().SetActive(true);
  overlay.SetActive(true);
  onHiddenCanvas.transform().SetPosition(at);
  // Those placed by their anchors stand where these put them on the turned screen, as soon as
  // they show.
  untouched.gameObject().SetActive(true);
  anchored.gameObject().SetActive(true);
  const float k = 960.0f / 540;
  ExpectRect(untouched.screenRect(), {960 - 110 * k, 540 - 70 * k, 100 * k, 50 * k});
  ExpectRect(anchored.screenRect(), {960 - 130 * k, 540 - 90 * k, 100 * k, 50 * k});
  Frame();
  Frame();
  for (const RectTransform* rt : {&showThenPlace, &placeThenShow, &pooled, &onHiddenCanvas}) {
    EXPECT_NEAR(rt->transform().position().x, at.x, 1e-2f) << rt->gameObject().name();
    EXPECT_NEAR(rt->transform().position().y, at.y, 1e-2f) << rt->gameObject().name();
    const Vec2 size = rt->screenRect().size();
    EXPECT_NEAR(size.x, 100 * 960.0f / 540, 1e-2f) << rt->gameObject().name();
  }
}

TEST_F(UiFixture, AnchorChangeMovesChildrenAndKeepsTheirOffsets) {
  // A gauge whose upper anchor follows a value, with a child pinned to its top edge.
  SetScreen(540, 960);
  GameObject& canvas = MakeCanvas();
  RectTransform& gauge = MakeElement(canvas, "Gauge", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}});
  RectTransform& cap =
      MakeElement(gauge.gameObject(), "Cap", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 10}, {0, 0}});
  Frame();
  ExpectRect(cap.screenRect(), {0, 950, 540, 10});
  gauge.SetAnchorMax({1, 0.5f});
  Frame();
  ExpectRect(gauge.screenRect(), {0, 0, 540, 480});
  ExpectRect(cap.screenRect(), {0, 470, 540, 10});
}

struct PointCase {
  Vec2 pixel;
  bool inBounds;
};

TEST_F(UiFixture, BoxCollider2DBoundsAreScreenPixelsAndEdgesCount) {
  SetScreen(1080, 1920);  // two pixels per unit
  GameObject& canvas = MakeCanvas();
  RectTransform& rt = MakeElement(canvas, "Pad", kCentred);  // pivot at (540, 960)
  auto& box = rt.gameObject().AddComponent<BoxCollider2D>();
  box.size = {50, 30};
  box.offset = {10, 0};
  Frame();
  ExpectRect(box.bounds(), {510, 930, 100, 60});
  for (const PointCase& c :
       {PointCase{{560, 960}, true}, PointCase{{510, 930}, true}, PointCase{{610, 990}, true},
        PointCase{{509.9f, 960}, false}, PointCase{{560, 990.1f}, false}}) {
    EXPECT_EQ(box.bounds().Contains(c.pixel), c.inBounds) << c.pixel.x << ", " << c.pixel.y;
    EXPECT_EQ(box.OverlapPoint(c.pixel), c.inBounds) << c.pixel.x << ", " << c.pixel.y;
  }
  // Turned a quarter about the view axis, the box lies the other way.
  rt.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(box.bounds(), {510, 930, 60, 100});
  EXPECT_TRUE(box.OverlapPoint({565, 1025}));
  EXPECT_FALSE(box.OverlapPoint({575, 980}));
}

// Rects, corners and collider boxes are kept between calls: each must follow, before any layout
// pass, a parent that moves, an anchor above that changes, a scaler setting and a new screen.
TEST_F(UiFixture, KeptRectsCornersAndBoxesFollowChangesAbove) {
  SetScreen(540, 960);
  GameObject& canvas = MakeCanvas();
  RectTransform& panel =
      MakeElement(canvas, "Panel", {{0, 0}, {1, 1}, {0, 0}, {-40, -60}, {20, 30}});
  RectTransform& bar =
      MakeElement(panel.gameObject(), "Bar", {{0, 0}, {1, 1}, {0.5f, 0}, {0, -400}, {0, 0}});
  auto& box = bar.gameObject().AddComponent<BoxCollider2D>();
  box.size = {10, 10};
  Frame();
  ExpectRect(bar.rect(), {-250, 0, 500, 500});
  std::array<Vec3, 4> before, after;
  bar.GetWorldCorners(before);
  const ui::Rect boxBefore = box.bounds();

  panel.transform().SetPosition(panel.transform().position() + Vec3(7, 9, 0));
  bar.GetWorldCorners(after);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(after[i].x, before[i].x + 7, 1e-3f) << i;
    EXPECT_NEAR(after[i].y, before[i].y + 9, 1e-3f) << i;
  }
  ExpectRect(box.bounds(), {boxBefore.x + 7, boxBefore.y + 9, 10, 10});

  panel.SetAnchorMax({0.5f, 1});
  ExpectRect(bar.rect(), {-115, 0, 230, 500});
  SetScreen(1080, 960);  // twice as wide, following the width: 540 × 480 units
  ExpectRect(bar.rect(), {-115, 0, 230, 20});
  canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;  // now 1080 × 960 units
  ExpectRect(canvas.GetComponent<RectTransform>()->rect(), {-540, -480, 1080, 960});
  ExpectRect(bar.rect(), {-250, 0, 500, 500});
  Frame();
  ExpectRect(bar.screenRect(), {27, 39, 500, 500});
}

}  // namespace
}  // namespace lc::test
