#pragma once
// A set of layers, for casts and filters. Written in data files as a whole number (the bits) or as a
// list of layer names and numbers: "groundLayer": ["Ground"].
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Layers.h"

namespace engine {

struct LayerMask {
  std::uint32_t value = 0;

  bool contains(int layer) const { return (value & Layers::maskOf(layer)) != 0; }
  operator std::uint32_t() const { return value; }
};

template <>
struct FieldCodec<LayerMask> {
  static void read(const Json& v, LayerMask& out, LoadContext&) {
    if (v.is_number_unsigned()) {
      if (v.get<std::uint64_t>() > 0xffffffffull) throw DataError("layer mask out of range: " + describeJson(v));
      out.value = static_cast<std::uint32_t>(v.get<std::uint64_t>());
      return;
    }
    if (!v.is_array()) detail::typeError("a list of layer names", v);
    std::uint32_t bits = 0;
    for (const Json& item : v) {
      int layer = -1;
      if (item.is_string()) layer = Layers::fromName(item.get<std::string>());
      else if (item.is_number_integer() && item.get<std::int64_t>() >= 0 && item.get<std::int64_t>() < Layers::kCount)
        layer = static_cast<int>(item.get<std::int64_t>());
      if (layer < 0) throw DataError("no layer " + describeJson(item));
      bits |= Layers::maskOf(layer);
    }
    out.value = bits;
  }
  static void copy(const LayerMask& a, LayerMask& b, const CloneContext&) { b = a; }
};

}  // namespace engine
