#pragma once
// Component and asset types by name, for data files, templates and the resource store.
//
// Each library registers its types once at start-up (see its register*Types function):
//   engine::registerType<CarController>("CarController");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Fields.h"

namespace engine {

struct TypeInfo {
  std::string name;
  const FieldList* fields = nullptr;
  std::function<std::unique_ptr<Component>()> makeComponent;  // empty for assets
  std::function<std::unique_ptr<Asset>()> makeAsset;          // empty for components
};

class TypeRegistry {
 public:
  static TypeRegistry& global();

  template <class T>
  void add(std::string name) {
    TypeInfo info;
    info.name = name;
    info.fields = &fieldsOf<T>();
    if constexpr (std::is_base_of_v<Component, T>) info.makeComponent = [] { return std::make_unique<T>(); };
    if constexpr (std::is_base_of_v<Asset, T>) info.makeAsset = [] { return std::make_unique<T>(); };
    byType_[std::type_index(typeid(T))] = name;
    byName_[std::move(name)] = std::move(info);
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(const std::type_info& type) const;
  const TypeInfo* findFor(const Component& c) const { return find(typeid(c)); }
  const TypeInfo* findFor(const Asset& a) const { return find(typeid(a)); }

 private:
  std::map<std::string, TypeInfo, std::less<>> byName_;
  std::map<std::type_index, std::string> byType_;
};

template <class T>
void registerType(const char* name) {
  TypeRegistry::global().add<T>(name);
}

}  // namespace engine
