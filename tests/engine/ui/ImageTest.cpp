// Fill amounts, fill geometry and group transparency.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

// Finds nothing for any lookup, which is enough here because the JSON read through it holds only a
// plain number.
struct NoContext : engine::LoadContext {
  engine::SceneObject* objectById(std::int64_t) override { return nullptr; }
  engine::TemplateRef loadTemplate(const std::string&) override { return nullptr; }
  engine::Asset* loadAsset(const std::string&) override { return nullptr; }
};

// Each quad owns four consecutive vertices, so quad 1 covers vertices 4 to 7. Both corners start
// from the quad's first vertex, and the quad must exist in the mesh.
UiRect quadBounds(const UiMesh& m, size_t quad) {
  UiRect r{m.vertices[quad * 4].position, m.vertices[quad * 4].position};
  for (size_t i = quad * 4; i < quad * 4 + 4; ++i) {
    r.min = glm::min(r.min, m.vertices[i].position);
    r.max = glm::max(r.max, m.vertices[i].position);
  }
  return r;
}

}  // namespace

TEST(ImageFill, AmountIsHeldToZeroToOne) {
  Image img;
  struct Case {
    float set, read;
  };
  // NaN needs its own case: it compares false with both bounds, so an ordinary clamp would let it
  // through.
  for (Case c : {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.3f, 0.3f}, Case{1.0f, 1.0f}, Case{1.7f, 1.0f},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    img.setFillAmount(c.set);
    EXPECT_FLOAT_EQ(img.fillAmount(), c.read) << c.set;
  }
  // Values from data are held the same way.
  NoContext ctx;
  engine::readFields(engine::fieldsOf<Image>(), &img, engine::Json::parse(R"({"fillAmount": 2.5})"), ctx);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
  // Easing past the end, as bars do, stays at the end.
  img.setFillAmount(0.98f);
  // The step gives 0.98 + (1.1 - 0.98) × 0.5 = 1.04, which is past the end and must be held to 1.
  img.setFillAmount(img.fillAmount() + (1.1f - img.fillAmount()) * 0.5f);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
}

TEST(ImageFill, StraightFillsCutTheQuadAndRadialFillsTellTheShader) {
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  Image& bar = w.makeImage(canvas.object(), "bar", {100, 100}, {400, 40});
  bar.setShape(ImageShape::RoundedRect);
  bar.setCornerRadius(20);
  bar.setFillMethod(FillMethod::Horizontal);
  bar.setFillAmount(0.25f);
  w.ui.layout();
  UiMesh m;
  bar.populate(m, {});
  ASSERT_EQ(m.quadCount(), 1u);
  // A quarter of the 400-unit width is 100, so the quad runs from x = 100 to 200.
  UiRect r = quadBounds(m, 0);
  EXPECT_FLOAT_EQ(r.min.x, 100);
  EXPECT_FLOAT_EQ(r.max.x, 200);
  // The rounded shape is the whole bar's: its centre and half size, so the cut edge is straight.
  EXPECT_EQ(m.vertices[0].shape, glm::vec4(200, 20, 20, 0));
  // Local x is measured from the whole bar's centre at 300, giving 100 - 300 = -200, although the
  // cut quad's own centre is at 150.
  EXPECT_FLOAT_EQ(m.vertices[0].local.x, -200);

  bar.setFillMethod(FillMethod::Vertical);
  bar.setFillOrigin(1);  // from the top
  m.clear();
  bar.populate(m, {});
  // The bar spans y = 100 to 140. A quarter of its 40 units, taken from the top, leaves 130 to
  // 140.
  r = quadBounds(m, 0);
  EXPECT_FLOAT_EQ(r.min.y, 130);
  EXPECT_FLOAT_EQ(r.max.y, 140);

  bar.setFillMethod(FillMethod::Radial);
  bar.setFillOrigin(2);
  bar.setFillClockwise(true);
  m.clear();
  bar.populate(m, {});
  // A radial fill keeps the full quad, up to x = 500, and passes the cut in the vertices' fill: -1
  // for clockwise, then the amount, then the start angle, here a quarter turn for origin 2.
  r = quadBounds(m, 0);
  EXPECT_FLOAT_EQ(r.max.x, 500);
  EXPECT_EQ(m.vertices[0].fill.x, -1.0f);
  EXPECT_FLOAT_EQ(m.vertices[0].fill.y, 0.25f);
  EXPECT_NEAR(m.vertices[0].fill.z, 3.14159265f / 2, 1e-6f);

  // An empty fill emits no quad at all, rather than one of zero size.
  bar.setFillAmount(0);
  m.clear();
  bar.populate(m, {});
  EXPECT_EQ(m.quadCount(), 0u);
  bar.setFillMethod(FillMethod::None);  // no fill method: drawn whole whatever the amount
  m.clear();
  bar.populate(m, {});
  EXPECT_EQ(m.quadCount(), 1u);
}

TEST(CanvasGroupAlpha, MultipliesDownTheHierarchy) {
  UiWorld w;
  Canvas& canvas = w.makeCanvas();
  engine::SceneObject& panel = w.makeRect(canvas.object(), "panel", {0, 0}, {400, 400});
  panel.addComponent<CanvasGroup>().alpha = 0.5f;
  engine::SceneObject& inner = w.makeRect(panel, "inner", {0, 0}, {200, 200});
  auto& innerGroup = inner.addComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  Image& img = inner.addComponent<Image>();
  img.setColor({1, 0, 0, 0.8f});
  Image& outside = w.makeImage(canvas.object(), "outside", {500, 0}, {100, 100});
  w.ui.layout();
  // The two nested groups give 0.5 × 0.5 = 0.25. The image outside has no group above it and stays
  // at 1.
  EXPECT_FLOAT_EQ(img.groupAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(outside.groupAlpha(), 1.0f);
  UiMesh m;
  img.populate(m, {});
  // The image's own alpha joins in only here: 0.8 × 0.25 = 0.2.
  EXPECT_FLOAT_EQ(m.vertices[0].color.a, 0.2f);

  innerGroup.ignoreParentGroups = true;
  w.ui.layout();
  // With the parent's group ignored, only the inner 0.5 counts.
  EXPECT_FLOAT_EQ(img.groupAlpha(), 0.5f);

  panel.getComponent<CanvasGroup>()->alpha = 0;
  innerGroup.ignoreParentGroups = false;
  w.ui.layout();
  m.clear();
  img.populate(m, {});
  EXPECT_FLOAT_EQ(m.vertices[0].color.a, 0.0f);  // invisible, yet it still catches touches
  EXPECT_TRUE(img.catchesTouches());
}
