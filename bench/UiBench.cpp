// Interface work of one frame: layout and the touch test of a game-sized interface, the geometry of
// outlined texts, and the best-fit search.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine::ui;

// Eight panels of twenty elements (an image with a label, every fourth a button): about the game's size.
struct Interface {
  engine::Engine engine;
  UiSystem ui{engine};
  std::vector<Text*> texts;
  Interface() {
    engine.screen().width = 1080;
    engine.screen().height = 2340;
    engine::SceneObject& root = engine.createObject("Canvas");
    root.addComponent<RectTransform>();
    root.addComponent<Canvas>();
    auto& s = root.addComponent<CanvasScaler>();
    s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    for (int p = 0; p < 8; ++p) {
      engine::SceneObject& panel = engine.createObject("Panel", &root.transform());
      panel.addComponent<RectTransform>().stretchToParent();
      for (int i = 0; i < 20; ++i) {
        engine::SceneObject& e = engine.createObject("Element", &panel.transform());
        auto& rt = e.addComponent<RectTransform>();
        rt.anchoredPosition = {static_cast<float>(i % 4) * 150 - 225, static_cast<float>(i / 4) * 120 - 240};
        rt.sizeDelta = {140, 100};
        e.addComponent<Image>().setShape(ImageShape::RoundedRect);
        if (i % 4 == 0) e.addComponent<Button>();
        engine::SceneObject& label = engine.createObject("Label", &e.transform());
        label.addComponent<RectTransform>().stretchToParent();
        Text& t = label.addComponent<Text>();
        t.setText("LEVEL " + std::to_string(i));
        t.setFontSize(28);
        texts.push_back(&t);
      }
    }
  }
};

void BM_UiLayoutAndTouch(benchmark::State& state) {
  Interface f;
  f.ui.layout();
  glm::vec2 p{540, 1170};
  for (auto _ : state) {
    f.ui.layout();
    benchmark::DoNotOptimize(f.ui.raycast(p));
  }
  state.SetItemsProcessed(state.iterations() * 8 * 20 * 2);  // graphics placed
}
BENCHMARK(BM_UiLayoutAndTouch);

// The glyph quads of an outlined, shadowed text (rebuilt only when its string or size changes).
void BM_OutlinedTextGeometry(benchmark::State& state) {
  Interface f;
  Text& t = *f.texts.front();
  t.setText("AMAZING!");
  t.setFontSize(72);
  t.object().addComponent<Shadow>().effectDistance = {0, -5};
  t.object().addComponent<Outline>().effectDistance = {3, 3};
  f.ui.layout();
  UiMesh mesh;
  BuildContext ctx{1.5f};
  t.populate(mesh, ctx);  // the atlas is made once, outside the loop
  for (auto _ : state) {
    mesh.clear();
    t.populate(mesh, ctx);
    benchmark::DoNotOptimize(mesh.glyphs.data());
  }
  state.counters["quads"] = static_cast<double>(mesh.glyphQuadCount());
}
BENCHMARK(BM_OutlinedTextGeometry);

void BM_BestFitSearch(benchmark::State& state) {
  FontFace* face = FontLibrary::global().get("DejaVuSans-Bold");
  TextLayout scratch;
  TextSettings s{14, TextAnchor::MiddleCenter, true, 1};
  for (auto _ : state)
    benchmark::DoNotOptimize(bestFitSize(face, "LEVEL 12 COMPLETED!", s, {500, 120}, 10, 120, scratch));
}
BENCHMARK(BM_BestFitSearch);

}  // namespace
