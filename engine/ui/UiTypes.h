#pragma once

namespace engine {

// Registers every interface component type with its fields (Canvas, RectTransform, Image, Text, ...).
void registerUiTypes();

}  // namespace engine
