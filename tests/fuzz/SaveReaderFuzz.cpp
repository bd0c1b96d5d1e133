// Feeds arbitrary bytes to the save-format reader. Beyond not crashing, whatever it accepts must
// survive a write and a second read unchanged.
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/data/SaveFormatNrbf.h"

namespace {

using engine::nrbf::ClassSchema;
using engine::nrbf::MemberSchema;
using engine::nrbf::PrimitiveType;

constexpr MemberSchema kSaveMembers[] = {{"privacyPolicyAccepted", PrimitiveType::Boolean},
                                         {"level", PrimitiveType::Int32},
                                         {"coins", PrimitiveType::Int32},
                                         {"levelStarts", PrimitiveType::Int32}};
// Brings in the 64-bit integer and the double, which the schema above does not have.
constexpr MemberSchema kMixedMembers[] = {{"flag", PrimitiveType::Boolean},
                                          {"small", PrimitiveType::Int32},
                                          {"big", PrimitiveType::Int64},
                                          {"real", PrimitiveType::Double}};
constexpr ClassSchema kSchemas[] = {{"StandardAssets.SaveData", kSaveMembers}, {"Tools.Mixed", kMixedMembers}};

// A double matches only another double with the same bits, so 0.0 and -0.0 differ here although ==
// calls them equal. Other types use the variant's own comparison, which also requires the same
// type on both sides.
bool sameValue(const engine::nrbf::Value& a, const engine::nrbf::Value& b) {
  // Doubles compare by bits so that a NaN read back counts as the same.
  if (const double* x = std::get_if<double>(&a)) {
    const double* y = std::get_if<double>(&b);
    return y && std::memcmp(x, y, sizeof(double)) == 0;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  // Each input is tried against both schemas, independently of what the other one made of it.
  for (const ClassSchema& schema : kSchemas) {
    engine::nrbf::ReadResult first = engine::nrbf::read(bytes, schema);
    // Refusing an input is a normal result, but it has to come with an error text.
    if (!first.record) {
      if (first.error.empty()) std::abort();
      continue;
    }
    // Read back with the same schema, so the members can be compared by index.
    engine::nrbf::ReadResult again = engine::nrbf::read(engine::nrbf::write(*first.record), schema);
    // Aborting is how a broken rule is reported: the fuzzer treats it as a crash and keeps the
    // input.
    if (!again.record || again.record->libraryName != first.record->libraryName) std::abort();
    for (size_t i = 0; i < first.record->members.size(); ++i)
      if (!sameValue(first.record->members[i].value, again.record->members[i].value)) std::abort();
  }
  return 0;
}
