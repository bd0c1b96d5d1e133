/*
 * Judges an address by its text alone and hands it to launch() only when it passes. open() returns
 * true only if both the check and the launch succeed.
 */
#include "engine/platform/Browser.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

constexpr std::size_t kMaxAddress = 2048;

// The prefix must be given in lower case, as only the characters of s are lowered. The size check
// comes first because std::equal reads as many characters from s as the prefix has.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

}  // namespace

bool Browser::isWebAddress(std::string_view url) {
  std::size_t rest;
  if (startsWithNoCase(url, "https://")) rest = 8;
  else if (startsWithNoCase(url, "http://")) rest = 7;
  else return false;
  if (url.size() <= rest || url.size() > kMaxAddress) return false;
  const char first = url[rest];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;  // no host
  // No spaces, quotes or control characters: an address needs none of them unescaped.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted. Without the cast they would be
    // negative where char is signed, and count as control characters.
    return u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`';
  });
}

bool Browser::open(std::string_view url) {
  std::string address(url);
  if (!isWebAddress(url)) {
    log::error("browser: not opening \"" + address + "\": only http and https addresses are opened");
    return false;
  }
  trace("browser", [&] { return TraceFields{{"url", address}}; });
  if (!launch(address)) {
    log::error("browser: the system could not open " + address);
    return false;
  }
  return true;
}

}  // namespace engine
