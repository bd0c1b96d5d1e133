/*
 * Checks the table that maps layer names to numbers, and the layer masks written with those names.
 * The fixture points the resource store at the game's folder, whose names the first two tests rely
 * on. The last test feeds readLayerNames bad tables and makes sure a refused one leaves the shared
 * table as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/data/LayerNames.h"
#include "engine/data/Resources.h"

using engine::Json;
using engine::Layers;

namespace {

// Reading a mask requires a context, but a mask refers to no object, template or asset, so each
// lookup may answer null.
struct NoFiles final : engine::LoadContext {
  engine::SceneObject* objectById(std::int64_t) override { return nullptr; }
  engine::TemplateRef loadTemplate(const std::string&) override { return nullptr; }
  engine::Asset* loadAsset(const std::string&) override { return nullptr; }
};

// The game's names, as the real resource folder gives them.
class LayerNames : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::global().setRoot("assets/resources"); }
};

}  // namespace

TEST_F(LayerNames, TheGameNamesItsLayersInOneFile) {
  const std::pair<const char*, int> expected[] = {{"Ground", 8}, {"Car", 9}, {"Player", 10}, {"Object", 11}, {"Piece", 12}};
  for (auto [name, number] : expected) EXPECT_EQ(Layers::fromName(name), number) << name;
  EXPECT_EQ(Layers::fromName("Default"), 0);
}

TEST_F(LayerNames, MasksAreReadFromNamesNumbersOrBits) {
  struct Case {
    const char* json;
    std::uint32_t bits;
    const char* error;  // empty when it reads
  };
  // A bare number is taken as the bits, while a number inside a list is a layer: 768 is 256 + 512,
  // the bits of layers 8 and 9, but [0] sets bit 0. 4294967296 is 2^32, one more than 32 bits can
  // hold.
  const Case cases[] = {
      {R"(["Ground"])", 1u << 8, ""},
      {R"(["Car", "Piece", 0])", (1u << 9) | (1u << 12) | 1u, ""},
      {"[]", 0, ""},
      {"768", 768, ""},
      {"4294967295", 0xffffffffu, ""},
      {R"(["Ground", "Sky"])", 0, "[1]: no layer \"Sky\""},
      {"[32]", 0, "[0]: no layer 32 (layers are 0 to 31)"},
      {"[-1]", 0, "[0]: no layer -1"},
      {"[true]", 0, "[0]: expected a layer name or number, got true"},
      {"4294967296", 0, "layer mask out of range: 4294967296"},
      {"-1", 0, "layer mask out of range: -1"},
      {"1.5", 0, "expected a whole number or a list of layer names, got 1.5"},
      {R"("Ground")", 0, "expected a whole number or a list of layer names"},
  };
  NoFiles ctx;
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a read that leaves the mask untouched is noticed,
    // above all for "[]", which must give 0.
    engine::LayerMask mask{123};
    try {
      engine::FieldCodec<engine::LayerMask>::read(Json::parse(c.json), mask, ctx);
      EXPECT_STREQ(c.error, "") << c.json;
      EXPECT_EQ(mask.value, c.bits) << c.json;
    } catch (const engine::DataError& e) {
      std::string full = e.path() + ": " + e.what();
      EXPECT_NE(full.find(c.error), std::string::npos) << c.json << " gave " << full;
      // Needed beside the search above, because an empty string is found in any text: a case that
      // should read but throws would otherwise pass.
      EXPECT_NE(*c.error, '\0') << c.json << " gave " << full;
    }
  }
  EXPECT_TRUE((engine::LayerMask{1u << 9}).contains(Layers::fromName("Car")));
  // -1 is what fromName returns for an unknown name, so it must count as in no mask.
  EXPECT_FALSE((engine::LayerMask{1u << 9}).contains(-1));
}

TEST_F(LayerNames, ABadFileChangesNoName) {
  struct Case {
    const char* json;
    const char* error;
  };
  // 4294967309 is 2^32 + 13 and would pass as layer 13 if cut down to 32 bits.
  const Case cases[] = {
      {R"({"layers": {"Water": 20}})", "L.json: layers.Water: the name is already layer 4"},
      {R"({"layers": {"Sky": 13, "Cloud": 13}})", "layer 13 is named twice"},
      {R"({"layers": {"Sky": 32}})", "L.json: layers.Sky: expected a layer number from 0 to 31, got 32"},
      {R"({"layers": {"Sky": 4294967309}})", "expected a layer number from 0 to 31"},
      {R"({"layers": {"Sky": "13"}})", "expected a layer number"},
      {R"({"layers": {"": 13}})", "a layer name is empty"},
      {R"({"layers": [8]})", "expected an object with an object \"layers\""},
      {R"({"layers": {}, "extra": 1})", "L.json: unknown field extra"},
  };
  for (const Case& c : cases) {
    engine::DataResult r = engine::readLayerNames(Json::parse(c.json), "L.json");
    EXPECT_FALSE(r) << c.json;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // Sky at 13 is fine by itself when Cloud clashes with it, yet neither may stay: a table is
    // taken whole or not at all.
    EXPECT_EQ(Layers::fromName("Sky"), -1) << c.json;
    EXPECT_EQ(Layers::fromName("Cloud"), -1) << c.json;
    EXPECT_EQ(Layers::name(13), "") << c.json;
  }
  // Naming Ground as 8 again is accepted, because it agrees with the name already set.
  ASSERT_TRUE(engine::readLayerNames(Json::parse(R"({"layers": {"Sky": 13, "Ground": 8}})"), "L.json"));
  EXPECT_EQ(Layers::fromName("Sky"), 13);
  // An empty name frees layer 13 again, since the table is shared with other tests.
  Layers::setName(13, "");
}
