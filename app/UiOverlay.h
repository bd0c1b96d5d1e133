#pragma once
// Draws the interface canvases over the 3D scene, as the renderer's overlay.
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasRenderer.h"

namespace app {

class UiOverlay final : public engine::RenderOverlay {
 public:
  explicit UiOverlay(engine::ui::UiSystem& ui) : canvas_(ui) {}
  void drawOverlay(const engine::OverlayContext& c) override {
    canvas_.draw(c.viewportWidth, c.viewportHeight, c.projection * c.view);
  }
  bool drawAhead() override { return canvas_.drawAhead(); }
  engine::ui::CanvasRenderer& canvas() { return canvas_; }

 private:
  engine::ui::CanvasRenderer canvas_;
};

}  // namespace app
