/*
 * Looks types up by name or by C++ type; the second way finds only a name, then takes the record
 * from the name map.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : find(it->second);
}

}  // namespace engine
