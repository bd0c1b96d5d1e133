/*
 * Reads JSON values into described fields and copies such fields from one owner to another.
 * readFields looks up each key in a FieldList and hands the value to that field's reader, which
 * may come back here for colours, curves, rotations and object references. A value that does not
 * fit throws a DataError carrying a short text of it from describeJson, and readFields adds the
 * key to the error's path as it passes. Fields read before the error keep their new values.
 */
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {
// Writes at most `room` characters of a value, never walking deeper than a few levels, so that a
// huge or deeply nested value costs little.
void describeInto(const Json& v, std::string& out, size_t room, int depth) {
  // The room is tested between pieces, so the last piece may overrun it; describeJson makes the
  // final cut.
  if (out.size() >= room) return;
  if (!v.is_structured()) {
    out += v.dump();
    return;
  }
  bool object = v.is_object();
  out += object ? '{' : '[';
  // Four levels of brackets are shown at most: [[[[1]]]] comes out as [[[[...]]]].
  if (depth >= 3 && !v.empty()) {
    out += "...";
  } else {
    bool first = true;
    for (auto it = v.begin(); it != v.end() && out.size() < room; ++it) {
      if (!first) out += ", ";
      first = false;
      if (object) out += Json(it.key()).dump() + ": ";
      describeInto(*it, out, room, depth + 1);
    }
  }
  out += object ? '}' : ']';
}
}  // namespace

std::string describeJson(const Json& value) {
  std::string s;
  describeInto(value, s, 40, 0);
  // A text of 40 characters stays whole; one of 41 becomes 37 plus the dots, again 40.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

float detail::readFloat(const Json& v) {
  if (!v.is_number()) typeError("a number", v);
  double d = v.get<double>();
  // Written as a negated comparison so that NaN fails too. A value such as 1e39 is rejected here
  // because it does not fit a float.
  if (!(std::abs(d) <= std::numeric_limits<float>::max())) throw DataError("number out of range: " + describeJson(v));
  return static_cast<float>(d);
}

void detail::typeError(const char* expected, const Json& got) {
  throw DataError(std::string("expected ") + expected + ", got " + describeJson(got));
}

// Fields without a key in the object keep the value they had, which is how defaults survive.
void readFields(const FieldList& list, void* owner, const Json& object, LoadContext& ctx,
                std::span<const char* const> reservedKeys) {
  for (const auto& [key, value] : object.items()) {
    const std::string& name = key;
    if (std::find_if(reservedKeys.begin(), reservedKeys.end(), [&name](const char* r) { return name == r; }) !=
        reservedKeys.end())
      continue;
    const FieldInfo* f = list.field(key);
    if (!f) throw DataError("unknown field", key);
    try {
      f->read(owner, value, ctx);
    } catch (const DataError& e) {
      // For a bad speed in the third lane, the path grows from "speed" to "[2].speed" in the list
      // codec and to "lanes[2].speed" here.
      throw e.within(key);
    }
  }
}

// Members that were not described are not touched in the target.
void copyFields(const FieldList& list, const void* from, void* to, const CloneContext& ctx) {
  for (const FieldInfo& f : list.fields) f.copy(from, to, ctx);
}

glm::vec4 detail::readColor(const Json& v) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      typeError("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", v);
    // "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 as there is no fourth
    // pair.
    auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) typeError("[r, g, b] or [r, g, b, a]", v);
  // Alpha stays 1 when the list has three numbers. List values are taken as they are, not divided
  // by 255.
  glm::vec4 c{0, 0, 0, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) typeError("a number", v[i]);
    c[static_cast<int>(i)] = readFloat(v[i]);
  }
  return c;
}

Curve detail::readCurve(const Json& v) {
  // [[time, value], ...] gets smooth tangents; [{"time", "value", "in", "out"}, ...] keeps its own.
  if (!v.is_array()) typeError("a list of keys", v);
  // The first key decides the form for the whole list, so mixing the two forms is an error. An
  // empty list gives a curve without keys.
  bool explicitTangents = !v.empty() && v[0].is_object();
  if (!explicitTangents) {
    Curve c;
    for (const Json& k : v) {
      if (!k.is_array() || k.size() != 2) typeError("a key [time, value]", k);
      c.addKey(readFloat(k[0]), readFloat(k[1]));
    }
    return c;
  }
  std::vector<CurveKey> keys;
  for (const Json& k : v) {
    if (!k.is_object() || !k.contains("time") || !k.contains("value")) typeError("a key {time, value}", k);
    for (const auto& [key, value] : k.items())
      if (key != "time" && key != "value" && key != "in" && key != "out") throw DataError("unknown field " + key + " in a key");
    // A tangent left out is 0, which makes the curve flat on that side of the key.
    auto part = [&k](const char* key) { return k.contains(key) ? readFloat(k[key]) : 0.0f; };
    keys.push_back({part("time"), part("value"), part("in"), part("out")});
  }
  return Curve(std::move(keys));
}

void FieldCodec<glm::quat>::read(const Json& v, glm::quat& out, LoadContext& ctx) {
  glm::vec3 euler{0};
  FieldCodec<glm::vec3>::read(v, euler, ctx);
  out = eulerRotation(euler);
}

void FieldCodec<SceneObject*>::read(const Json& v, SceneObject*& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_number_integer()) detail::typeError("an object id", v);
  out = ctx.objectById(v.get<std::int64_t>());
  // An unknown id is an error; only an explicit null leaves the reference empty.
  if (!out) throw DataError("no object with id " + describeJson(v) + " in this file");
}

}  // namespace engine
