#pragma once
// Each component, asset and nested record declares its editor-set fields once:
//
//   struct Lane {
//     float spawnTime = 2;
//     engine::Transform* spawnPoint = nullptr;
//     static void describe(engine::Fields<Lane>& f) {
//       f("spawnTime", &Lane::spawnTime)("spawnPoint", &Lane::spawnPoint);
//     }
//   };
//
// The same declaration reads the values from data files and copies them when a template is
// instantiated, remapping references that point inside the copied tree.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Curve.h"

namespace engine {

using Json = nlohmann::json;
class Template;
using TemplateRef = std::shared_ptr<const Template>;

// A value that does not fit its field. `path` grows as the error travels out ("lanes[2].speed").
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message, std::string path = {})
      : std::runtime_error(message), path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  DataError within(const std::string& outer) const {
    std::string p = path_.empty() ? outer : (path_[0] == '[' ? outer + path_ : outer + "." + path_);
    return DataError(what(), p);
  }

 private:
  std::string path_;
};

// What reading needs from the loader: objects of the same file by id, other files by path.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual SceneObject* objectById(std::int64_t id) = 0;
  virtual TemplateRef loadTemplate(const std::string& path) = 0;
  virtual Asset* loadAsset(const std::string& path) = 0;
};

// Old → new objects and components of a copied tree; references outside it stay as they are.
struct CloneContext {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;

  SceneObject* map(SceneObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Transform* map(Transform* t) const { return t ? &map(&t->object())->transform() : nullptr; }
  template <class T>
  T* mapComponent(T* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : static_cast<T*>(it->second);
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(void* owner, const Json& value, LoadContext& ctx)> read;
  std::function<void(const void* from, void* to, const CloneContext& ctx)> copy;
};

struct MethodInfo {
  std::string name;
  std::function<void(void* owner)> call;
};

struct FieldList {
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const FieldInfo* field(std::string_view name) const {
    for (const auto& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
  const MethodInfo* method(std::string_view name) const {
    for (const auto& m : methods)
      if (m.name == name) return &m;
    return nullptr;
  }
};

// Optional names for an enumeration in data files: declare
//   inline std::span<const char* const> enumNames(MyEnum) { static const char* n[] = {...}; return n; }
// next to the enum; values are then read from their names or their numbers.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { enumNames(e) } -> std::convertible_to<std::span<const char* const>>;
};

template <class T>
struct FieldCodec;

template <class Owner>
class Fields;

template <class T>
concept Record = !std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T> &&
                 requires(Fields<T>& f) { T::describe(f); };

// Builds the field list of Owner.
template <class Owner>
class Fields {
 public:
  explicit Fields(FieldList& list) : list_(list) {}

  template <class T>
  Fields& operator()(const char* name, T Owner::*member) {
    list_.fields.push_back(FieldInfo{
        name,
        [member](void* owner, const Json& value, LoadContext& ctx) {
          FieldCodec<T>::read(value, static_cast<Owner*>(owner)->*member, ctx);
        },
        [member](const void* from, void* to, const CloneContext& ctx) {
          FieldCodec<T>::copy(static_cast<const Owner*>(from)->*member, static_cast<Owner*>(to)->*member, ctx);
        }});
    return *this;
  }

  // A parameterless operation that data can bind to (buttons, event lists).
  Fields& method(const char* name, void (Owner::*fn)()) {
    list_.methods.push_back(MethodInfo{name, [fn](void* owner) { (static_cast<Owner*>(owner)->*fn)(); }});
    return *this;
  }

 private:
  FieldList& list_;
};

template <class T>
const FieldList& fieldsOf() {
  static const FieldList list = [] {
    FieldList l;
    if constexpr (requires(Fields<T>& f) { T::describe(f); }) {
      Fields<T> f(l);
      T::describe(f);
    }
    return l;
  }();
  return list;
}

// Reads every key of a JSON object into the matching fields; unknown keys are errors.
void readFields(const FieldList& list, void* owner, const Json& object, LoadContext& ctx,
                std::span<const char* const> reservedKeys = {});
void copyFields(const FieldList& list, const void* from, void* to, const CloneContext& ctx);

std::string describeJson(const Json& value);  // short text of a value for error messages

namespace detail {
[[noreturn]] void typeError(const char* expected, const Json& got);
// A number that fits a float (a double from the file may not).
float readFloat(const Json& value);
glm::vec4 readColor(const Json& value);
Curve readCurve(const Json& value);
}  // namespace detail

// ---- codecs ----

template <>
struct FieldCodec<bool> {
  static void read(const Json& v, bool& out, LoadContext&) {
    if (!v.is_boolean()) detail::typeError("true or false", v);
    out = v.get<bool>();
  }
  static void copy(const bool& a, bool& b, const CloneContext&) { b = a; }
};

template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
  static void read(const Json& v, T& out, LoadContext&) {
    if constexpr (std::is_integral_v<T>) {
      if (!v.is_number_integer()) detail::typeError("a whole number", v);
      auto x = v.get<std::int64_t>();
      if (x < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          x > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        throw DataError("number out of range: " + describeJson(v));
      out = static_cast<T>(x);
    } else if constexpr (std::is_same_v<T, float>) {
      out = detail::readFloat(v);
    } else {
      if (!v.is_number()) detail::typeError("a number", v);
      out = v.get<T>();
    }
  }
  static void copy(const T& a, T& b, const CloneContext&) { b = a; }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static void read(const Json& v, E& out, LoadContext&) {
    if (v.is_number_integer()) {
      // Named enumerations count from 0; others take any 32-bit value.
      std::int64_t x = v.get<std::int64_t>();
      std::int64_t last = std::numeric_limits<std::int32_t>::max(), first = std::numeric_limits<std::int32_t>::min();
      if constexpr (NamedEnum<E>) {
        first = 0;
        last = static_cast<std::int64_t>(enumNames(E{}).size()) - 1;
      }
      if (x < first || x > last)
        throw DataError("no value " + describeJson(v) + " (" + std::to_string(first) + " to " + std::to_string(last) + ")");
      out = static_cast<E>(x);
      return;
    }
    if constexpr (NamedEnum<E>) {
      if (v.is_string()) {
        auto names = enumNames(E{});
        for (size_t i = 0; i < names.size(); ++i)
          if (v.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return;
          }
        throw DataError("unknown name " + describeJson(v));
      }
    }
    detail::typeError("an enumeration value", v);
  }
  static void copy(const E& a, E& b, const CloneContext&) { b = a; }
};

template <>
struct FieldCodec<std::string> {
  static void read(const Json& v, std::string& out, LoadContext&) {
    if (!v.is_string()) detail::typeError("a text", v);
    out = v.get<std::string>();
  }
  static void copy(const std::string& a, std::string& b, const CloneContext&) { b = a; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void read(const Json& v, V& out, LoadContext&) {
    if constexpr (N == 4) {
      out = detail::readColor(v);
    } else {
      if (!v.is_array() || v.size() != N) detail::typeError(N == 2 ? "[x, y]" : "[x, y, z]", v);
      for (int i = 0; i < N; ++i) {
        out[i] = detail::readFloat(v[i]);
      }
    }
  }
  static void copy(const V& a, V& b, const CloneContext&) { b = a; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
  static void read(const Json& v, glm::quat& out, LoadContext& ctx);
  static void copy(const glm::quat& a, glm::quat& b, const CloneContext&) { b = a; }
};

template <>
struct FieldCodec<Curve> {
  static void read(const Json& v, Curve& out, LoadContext&) { out = detail::readCurve(v); }
  static void copy(const Curve& a, Curve& b, const CloneContext&) { b = a; }
};

template <>
struct FieldCodec<SceneObject*> {
  static void read(const Json& v, SceneObject*& out, LoadContext& ctx);
  static void copy(SceneObject* const& a, SceneObject*& b, const CloneContext& ctx) { b = a ? ctx.map(a) : nullptr; }
};

template <>
struct FieldCodec<Transform*> {
  static void read(const Json& v, Transform*& out, LoadContext& ctx) {
    SceneObject* o = nullptr;
    FieldCodec<SceneObject*>::read(v, o, ctx);
    out = o ? &o->transform() : nullptr;
  }
  static void copy(Transform* const& a, Transform*& b, const CloneContext& ctx) { b = ctx.map(a); }
};

// A component reference is written as the id of its object; the first component of the type there.
template <class C>
  requires std::is_base_of_v<Component, C>
struct FieldCodec<C*> {
  static void read(const Json& v, C*& out, LoadContext& ctx) {
    SceneObject* o = nullptr;
    FieldCodec<SceneObject*>::read(v, o, ctx);
    out = nullptr;
    if (!o) return;
    out = o->getComponent<C>();
    if (!out) throw DataError("object " + describeJson(v) + " (" + o->name() + ") has no such component");
  }
  static void copy(C* const& a, C*& b, const CloneContext& ctx) { b = a ? ctx.mapComponent(a) : nullptr; }
};

// An asset reference is written as its resource path.
template <class A>
  requires std::is_base_of_v<Asset, A>
struct FieldCodec<A*> {
  static void read(const Json& v, A*& out, LoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) detail::typeError("a resource path", v);
    Asset* a = ctx.loadAsset(v.get<std::string>());
    out = dynamic_cast<A*>(a);
    if (!out) throw DataError("resource " + describeJson(v) + " is not of the expected type");
  }
  static void copy(A* const& a, A*& b, const CloneContext&) { b = a; }
};

template <>
struct FieldCodec<TemplateRef> {
  static void read(const Json& v, TemplateRef& out, LoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) detail::typeError("a template path", v);
    out = ctx.loadTemplate(v.get<std::string>());
  }
  static void copy(const TemplateRef& a, TemplateRef& b, const CloneContext&) { b = a; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
    if (!v.is_array()) detail::typeError("a list", v);
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      try {
        T item{};
        FieldCodec<T>::read(v[i], item, ctx);
        out[i] = std::move(item);
      } catch (const DataError& e) {
        throw e.within("[" + std::to_string(i) + "]");
      }
    }
  }
  static void copy(const std::vector<T>& a, std::vector<T>& b, const CloneContext& ctx) {
    b.clear();
    b.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) FieldCodec<T>::copy(a[i], b[i], ctx);
  }
};

template <Record R>
struct FieldCodec<R> {
  static void read(const Json& v, R& out, LoadContext& ctx) {
    if (!v.is_object()) detail::typeError("an object of fields", v);
    readFields(fieldsOf<R>(), &out, v, ctx);
  }
  static void copy(const R& a, R& b, const CloneContext& ctx) { copyFields(fieldsOf<R>(), &a, &b, ctx); }
};

}  // namespace engine
