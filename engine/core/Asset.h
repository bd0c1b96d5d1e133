#pragma once
// A data asset: a record of editor-set values kept in the resource store (settings and the like).

namespace engine {

class Asset {
 public:
  Asset() = default;
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
};

}  // namespace engine
