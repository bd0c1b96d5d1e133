#pragma once
// Opens addresses in the external browser (a service: engine.service<Browser>()). Only http and
// https addresses are opened: anything else (a file path, another scheme) is refused and logged,
// so that text from data never reaches the system's opener as something else. Each address opened
// is a "browser" trace event {"url"}. This base class opens nothing (headless).
#include <string>
#include <string_view>

namespace engine {

class Browser {
 public:
  virtual ~Browser() = default;

  // False when refused or when the system could not open it (logged either way).
  bool open(std::string_view url);
  static bool isWebAddress(std::string_view url);

 protected:
  virtual bool launch(const std::string&) { return true; }
};

}  // namespace engine
