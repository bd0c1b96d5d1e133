#pragma once
// Screenshots of what the window shows: the frame drawn into the window's back buffer, read before
// it is swapped, so the interface over the scene is in the picture too.
#include <string>

namespace engine {
class DataFolder;
}

namespace engine::platform {

// Writes the current GL context's back buffer (widthPx × heightPx) as a PNG; false, logged, when it cannot.
bool writeWindowPng(const std::string& path, int widthPx, int heightPx);
// A fresh file name for a screenshot in the folder ("screenshot-20250101-120000.png", "-2" and on when taken).
std::string nextScreenshotName(const DataFolder& folder);

}  // namespace engine::platform
