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

// One layer written by its name or its number (an object's "layer", an item of a mask).
inline int readLayer(const Json& v) {
  if (v.is_string()) {
    int layer = Layers::fromName(v.get<std::string>());
    if (layer < 0) throw DataError("no layer " + describeJson(v));
    return layer;
  }
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < Layers::kCount)
    return static_cast<int>(v.get<std::int64_t>());
  if (v.is_number()) throw DataError("no layer " + describeJson(v) + " (layers are 0 to 31)");
  detail::typeError("a layer name or number", v);
}

template <>
struct FieldCodec<LayerMask> {
  static void read(const Json& v, LayerMask& out, LoadContext&) {
    if (v.is_number_integer()) {
      if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xffffffffull)
        throw DataError("layer mask out of range: " + describeJson(v));
      out.value = static_cast<std::uint32_t>(v.get<std::uint64_t>());
      return;
    }
    if (!v.is_array()) detail::typeError("a whole number or a list of layer names", v);
    std::uint32_t bits = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        bits |= Layers::maskOf(readLayer(v[i]));
      } catch (const DataError& e) {
        throw e.within("[" + std::to_string(i) + "]");
      }
    }
    out.value = bits;
  }
  static void copy(const LayerMask& a, LayerMask& b, const CloneContext&) { b = a; }
};

}  // namespace engine
