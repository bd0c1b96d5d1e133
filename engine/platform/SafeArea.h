#pragma once
// The screen's size and safe area: the whole window on the desktop, or a simulated notched phone
// (--safe-area x,y,w,h in pixels, origin bottom left, as the canvas measures it).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Input.h"

namespace engine::platform {

// "x,y,w,h" with whole or decimal numbers; nullopt with the reason in `error` when malformed.
std::optional<Rect> parseSafeArea(std::string_view text, std::string& error);

// Sets the screen's size and scale; the safe area is the simulated one clipped to the screen, or
// the whole screen.
void updateScreen(Screen& screen, int widthPx, int heightPx, float dpiScale, const std::optional<Rect>& simulated);

}  // namespace engine::platform
