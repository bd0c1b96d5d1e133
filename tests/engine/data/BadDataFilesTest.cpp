// Hostile data files through the resource store: each gives one clear error, loads nothing,
// changes nothing on disk, and neither aborts, overflows the stack nor waits for ever.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataFile.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/TempFolder.h"

namespace {

enum class Mood { calm, wild };
// Names are indexed by enum value, so their order must match Mood. Two names give the valid range
// 0 to 1 that the error text quotes.
std::span<const char* const> enumNames(Mood) {
  static const char* names[] = {"calm", "wild"};
  return names;
}

// Has one field for each kind of value the bad files get wrong: float, whole number, enum, curve
// and a reference to another asset. The reference to its own type makes loops possible.
struct Preset : engine::Asset {
  float fadeTime = 0.375f;
  int count = 1;
  Mood mood = Mood::calm;
  engine::Curve scale;
  Preset* parent = nullptr;
  static void describe(engine::Fields<Preset>& f) {
    f("fadeTime", &Preset::fadeTime)("count", &Preset::count)("mood", &Preset::mood)("scale", &Preset::scale)(
        "parent", &Preset::parent);
  }
};

// The component used in the object files, to reach a field error deep inside a template.
struct Knob : engine::Component {
  float speed = 1;
  static void describe(engine::Fields<Knob>& f) { f("speed", &Knob::speed); }
};

// Registered during static initialization, so the type names in the files are known before the
// test runs.
struct Registered {
  Registered() {
    engine::registerType<Preset>("Preset");
    engine::registerType<Knob>("Knob");
  }
} registered;

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Names, sizes and times of everything in a folder, to show that loading wrote nothing.
std::string snapshot(const std::filesystem::path& folder) {
  std::string s;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    // lstat describes the entry itself without opening it, so it also works on the fifo and does
    // not follow links.
    struct stat info {};
    ::lstat(e.path().c_str(), &info);
    s += e.path().string() + " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_nsec) + "\n";
  }
  return s;
}

}  // namespace

TEST(BadDataFiles, EachGivesOneClearErrorAndLoadsNothing) {
  struct Case {
    const char* name;
    std::string text;
    // Part of the error message, searched for in the log.
    const char* expected;
  };
  const std::string digits300 = repeat("9", 300);
  // The sizes pick out which limit answers. 1e400 overflows even a double and fails in parsing,
  // while 1e39 parses and only exceeds a float. 260 children nest two values each, about 522
  // levels, so they pass the 528 limit on values and meet the 256 limit on objects. 500 brackets
  // also stay under 528 and reach the field reader; 600 do not.
  const Case cases[] = {
      {"Tiny", "1e400{", "Tiny.json: not valid JSON"},
      {"HugeFloat", R"({"type": "Preset", "fadeTime": 1e400})", "HugeFloat.json: not valid JSON: "},
      {"FloatOverflow", R"({"type": "Preset", "fadeTime": 1e39})", "Preset: field fadeTime: number out of range: 1e+39"},
      {"LongDigits", R"({"type": "Preset", "fadeTime": )" + digits300 + "}", "field fadeTime: number out of range"},
      {"LongInteger", R"({"type": "Preset", "count": )" + digits300 + "}", "field count: expected a whole number"},
      {"CurveTime", R"({"type": "Preset", "scale": [{"time": "a", "value": 1}]})",
       "field scale: expected a number, got \"a\""},
      {"CurveIn", R"({"type": "Preset", "scale": [{"time": 0, "value": 1, "in": "x"}]})",
       "field scale: expected a number, got \"x\""},
      {"CurvePair", R"({"type": "Preset", "scale": [[0, 1e39]]})", "field scale: number out of range"},
      {"MoodHigh", R"({"type": "Preset", "mood": 99})", "field mood: no value 99 (0 to 1)"},
      {"MoodLow", R"({"type": "Preset", "mood": -1})", "field mood: no value -1 (0 to 1)"},
      {"Self", R"({"type": "Preset", "parent": "Self"})", "Self.json: refers to itself"},
      {"LoopA", R"({"type": "Preset", "parent": "LoopB"})", "LoopA.json: refers to itself"},
      {"DeepChildren", R"({"objects": [)" + repeat(R"({"children": [)", 260) + repeat("]}", 260) + "]}",
       "objects nested deeper than 256 levels"},
      {"DeeperChildren", R"({"objects": [)" + repeat(R"({"children": [)", 15000) + repeat("]}", 15000) + "]}",
       "DeeperChildren.json: values nested deeper than 528 levels"},
      {"DeepValue", R"({"objects": [{"name": "A", "components": [{"type": "Knob", "speed": {"a": )" + repeat("[", 600) +
           repeat("]", 600) + "}}]}]}",
       "DeepValue.json: values nested deeper than 528 levels"},
      {"DeepString", R"({"type": "Preset", "fadeTime": ")" + repeat("[", 2000) + R"("})",
       "field fadeTime: expected a number, got \"[[[["},
      {"DeepField",
       R"({"objects": [{"name": "A", "components": [{"type": "Knob", "speed": )" + repeat("[", 500) +
           repeat("]", 500) + "}]}]}",
       "DeepField.json: objects[0] (A): components[0] Knob: field speed: expected a number, got [[[[...]]]]"},
      {"DeeperField",
       R"({"objects": [{"name": "A", "components": [{"type": "Knob", "speed": )" + repeat("[", 100000) +
           repeat("]", 100000) + "}]}]}",
       "DeeperField.json: values nested deeper than 528 levels"},
      {"Folder", "", "Folder.json is not a regular file"},
      {"Fifo", "", "Fifo.json is not a regular file"},
  };
  testing_support::TempFolder dir;
  // Writes a file for every case, including Folder and Fifo, which are replaced below.
  for (const Case& c : cases) std::ofstream(dir / (std::string(c.name) + ".json"), std::ios::binary) << c.text;
  // The other half of the loop: LoopA refers to LoopB and this one refers back. It is not a case
  // of its own.
  std::ofstream(dir / "LoopB.json") << R"({"type": "Preset", "parent": "LoopA"})";
  std::filesystem::remove(dir / "Folder.json");
  std::filesystem::create_directory(dir / "Folder.json");
  std::filesystem::remove(dir / "Fifo.json");
  // Opening a fifo for reading normally blocks until a writer appears, and none ever does here.
  // The store has to reject it by file type, or the test would hang.
  ASSERT_EQ(0, ::mkfifo((dir / "Fifo.json").c_str(), 0644));

  auto& store = engine::Resources::global();
  // The store is global, so its root is pointed at the temporary folder here and set again at the
  // end for whatever runs later.
  store.setRoot(dir.path().string());
  // Taken once all files, the folder and the fifo exist, so any later difference comes from
  // loading.
  std::string before = snapshot(dir.path());
  for (const Case& c : cases) {
    // A new capture per case keeps one case's errors from satisfying the next.
    engine::LogCapture logs;
    // Files with an objects list are templates, the others assets. Folder and Fifo have empty text
    // and so go through loadAsset.
    bool isTemplate = c.text.find("objects") != std::string::npos;
    if (isTemplate) EXPECT_EQ(store.loadTemplate(c.name), nullptr) << c.name;
    else EXPECT_EQ(store.loadAsset(c.name), nullptr) << c.name;
    // Stops the test here if nothing was logged, since the message below reads the last entry.
    ASSERT_FALSE(logs.entries().empty()) << c.name;
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, c.expected)) << c.name << " logged " << logs.entries().back().message;
  }
  EXPECT_EQ(before, snapshot(dir.path()));
  store.setRoot("assets/resources");
}
