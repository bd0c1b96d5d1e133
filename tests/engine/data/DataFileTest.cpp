/*
 * Checks how JSON scene, template and asset texts become engine objects, and what is reported when
 * they cannot. Road and Tuning are registered by name before main runs, so the JSON can name them;
 * readTemplate fills a Template from parsed JSON, and a TestWorld then copies it into live
 * objects, which lets the tests compare pointers within the template and within the copy. Bad
 * input must come back as a false DataResult whose error locates the object and the field. Tests
 * that use the process-wide Resources store clear it or set its root around their own work.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataFile.h"
#include "engine/data/Resources.h"
#include "tests/support/TestWorld.h"

using engine::Json;

namespace {

enum class Mode { Slow, Fast };
// The names stand in enumerator order, so the index is the enum value: "fast" is at 1, which is
// Mode::Fast. The array is static because the returned span does not own it.
std::span<const char* const> enumNames(Mode) {
  static const char* names[] = {"slow", "fast"};
  return names;
}

// A plain struct, not a component: it exists only as an element of Road::lanes, to exercise nested
// fields such as lanes[1].spawnTime.
struct Lane {
  float spawnTime = 2;
  engine::Transform* spawnPoint = nullptr;
  // Each call on f returns something callable again, so one chained expression lists the fields
  // under their JSON keys.
  static void describe(engine::Fields<Lane>& f) { f("spawnTime", &Lane::spawnTime)("spawnPoint", &Lane::spawnPoint); }
};

// Holds one field of each kind under test: numbers, bool, enum, text, vectors, a list of structs
// and a reference to another Road. The defaults matter, since a field absent from the JSON must
// keep them.
struct Road : engine::Component {
  float speed = 10;
  int count = 1;
  bool on = false;
  Mode mode = Mode::Slow;
  std::string label;
  glm::vec3 offset{0};
  glm::vec4 color{1};
  std::vector<Lane> lanes;
  Road* next = nullptr;
  static void describe(engine::Fields<Road>& f) {
    f("speed", &Road::speed)("count", &Road::count)("on", &Road::on)("mode", &Road::mode)("label", &Road::label)(
        "offset", &Road::offset)("color", &Road::color)("lanes", &Road::lanes)("next", &Road::next);
  }
};

// The asset counterpart of Road. 0.375 and the 0.5 used in its file are exact in binary, and the
// two differ, so a loaded value cannot be mistaken for the default.
struct Tuning : engine::Asset {
  float fadeTime = 0.375f;
  std::string name = "default";
  static void describe(engine::Fields<Tuning>& f) { f("fadeTime", &Tuning::fadeTime)("name", &Tuning::name); }
};

// The global instance below runs this constructor during static initialization, before gtest
// starts a test. Without it the type names in the JSON would be unknown.
struct Registered {
  Registered() {
    engine::registerType<Road>("Road");
    engine::registerType<Tuning>("Tuning");
  }
} registered;

// The references point forward on purpose: next names id 2 and spawnPoint names id 3 before either
// object appears in the text, so they can be resolved only once the objects exist. The second lane
// is an empty object, to show defaults.
const char* kGood = R"({"objects": [
  {"id": 1, "name": "Street", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Road", "speed": 12.5, "count": 3, "on": true, "mode": "fast", "label": "A",
                   "offset": [0, 1, 0], "color": "#ff000080", "next": 2,
                   "lanes": [{"spawnTime": 1.5, "spawnPoint": 3}, {}]}],
   "children": [{"id": 3, "name": "Spawn", "active": false}]},
  {"id": 2, "name": "Other", "components": [{"type": "Road", "enabled": false}]}
]})";

}  // namespace

TEST(DataFile, ReadsObjectsComponentsAndReferences) {
  engine::Template t;
  ASSERT_TRUE(engine::readTemplate(Json::parse(kGood), "good.json", t));
  // An assertion rather than an expectation, because the lines below index both roots.
  ASSERT_EQ(t.roots().size(), 2u);
  engine::SceneObject& street = *t.roots()[0];
  EXPECT_EQ(street.layer(), 3);
  EXPECT_EQ(street.transform().localPosition(), glm::vec3(1, 2, 3));
  Road* r = street.getComponent<Road>();
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->speed, 12.5f);
  EXPECT_EQ(r->count, 3);
  EXPECT_TRUE(r->on);
  EXPECT_EQ(r->mode, Mode::Fast);
  // The last two hex digits are the alpha: 0x80 is 128, so the expected value is 128 / 255, about
  // 0.502.
  EXPECT_NEAR(r->color.a, 128 / 255.0f, 1e-6);
  ASSERT_EQ(r->lanes.size(), 2u);
  // Id 3 names an object, but the field is a Transform pointer, so the reference must end at that
  // object's transform. In the same way next, given id 2, must end at the Road on that object.
  EXPECT_EQ(r->lanes[0].spawnPoint, street.transform().child(0));
  EXPECT_FLOAT_EQ(r->lanes[1].spawnTime, 2);  // absent: the constructor default
  EXPECT_EQ(r->next, t.roots()[1]->getComponent<Road>());
  // The enabled key is not in Road::describe; it is a setting of the component itself and is read
  // beside the described fields.
  EXPECT_FALSE(t.roots()[1]->getComponent<Road>()->enabled());
  EXPECT_FALSE(street.transform().child(0)->object().activeSelf());

  // A live copy wakes with the same values.
  testing_support::TestWorld w;
  w.engine.instantiateAll(t);
  engine::SceneObject* live = w.engine.findObject("Street");
  ASSERT_NE(live, nullptr);
  // The reference must lead to the live Other. A pointer copied as it stood would still lead into
  // the template t and fail this comparison.
  EXPECT_EQ(live->getComponent<Road>()->next, w.engine.findObject("Other")->getComponent<Road>());
}

// Each case holds one mistake and a piece of the message it must give. The first case spells out
// the whole location, from file name to field; the others check the part that is particular to
// them.
TEST(DataFile, BadValuesNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // The layer 4294967297 is 2^32 + 1: cut down to 32 bits it would become the valid layer 1, so
  // the range must be checked on the wide number. In the same spirit 1.5 must not be rounded into
  // count.
  const Case cases[] = {
      {R"({"objects": [{"name": "Car", "components": [{"type": "Road", "speed": "fast"}]}]})",
       "f.json: objects[0] (Car): components[0] Road: field speed: expected a number, got \"fast\""},
      {R"({"objects": [{"name": "Car", "components": [{"type": "Road", "count": 1.5}]}]})",
       "field count: expected a whole number"},
      {R"({"objects": [{"name": "Car", "components": [{"type": "Road", "lanes": [{}, {"spawnTime": true}]}]}]})",
       "field lanes[1].spawnTime: expected a number, got true"},
      {R"({"objects": [{"name": "Car", "components": [{"type": "Road", "next": 9}]}]})",
       "field next: no object with id 9 in this file"},
      {R"({"objects": [{"name": "Car", "components": [{"type": "Road", "mode": "warp"}]}]})",
       "field mode: unknown name \"warp\""},
      {R"({"objects": [{"name": "Car", "components": [{"type": "Road", "sped": 1}]}]})",
       "field sped: unknown field"},
      {R"({"objects": [{"name": "Car", "components": [{"type": "Rod"}]}]})", "unknown component type Rod"},
      {R"({"objects": [{"name": "Car", "colour": 1}]})", "objects[0] (Car): unknown field colour"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": "Nowhere"}]}]})",
       "objects[0] (A)/children[0] (B): field layer: no layer \"Nowhere\""},
      {R"({"objects": [{"name": "A", "layer": 4294967297}]})", "objects[0] (A): field layer: no layer 4294967297"},
      {R"({"objects": [{"id": 1}, {"id": 1}]})", "id 1 is used twice"},
      {R"({"things": []})", "expected an object with a list \"objects\""},
  };
  for (const Case& c : cases) {
    // A fresh template for each case, so that nothing a failed read left behind can affect the
    // next one.
    engine::Template t;
    engine::DataResult r = engine::readTemplate(Json::parse(c.json), "f.json", t);
    EXPECT_FALSE(r) << c.json;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
}

// Three ways to fail: valid JSON with a bad field, JSON that ends too early, and a file that this
// test does not write.
TEST(DataFile, BrokenSceneFileLoadsNothingAndSaysWhy) {
  auto dir = std::filesystem::temp_directory_path() / "pileup_data_test";
  std::filesystem::create_directories(dir);
  auto file = (dir / "Broken.json").string();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the loads below read it. The good object "Fine" comes before the bad one, so a loader
  // that created objects as it read would leave it in the world.
  std::ofstream(file) << R"({"objects": [{"name": "Fine"}, {"name": "Bad", "components": [{"type": "Road", "speed": []}]}]})";
  std::ofstream(dir / "Garbled.json") << "{\"objects\": [";
  for (const char* name : {"Broken.json", "Garbled.json", "Missing.json"}) {
    testing_support::TestWorld w;
    // A new capture for each file, so the error found below was logged by this load and must name
    // this file.
    engine::LogCapture logs;
    w.engine.addScene(0, "S", engine::sceneFromFile((dir / name).string()));
    EXPECT_FALSE(w.engine.loadSceneNow(0)) << name;
    EXPECT_EQ(w.engine.findObject("Fine"), nullptr) << name;
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, name)) << name;
    // A failed load must not announce itself as loaded either.
    EXPECT_TRUE(w.engine.trace().events("scene_loaded").empty()) << name;
  }
}

// The order of steps carries the proof: a failed read, then the file is written, read, deleted,
// loaded twice, and at last the store is cleared.
TEST(DataFile, ASceneFileIsReadOnceAndCopiedAtEachLoad) {
  auto dir = std::filesystem::temp_directory_path() / "pileup_scene_once_test";
  std::filesystem::create_directories(dir);
  auto file = (dir / "Once.json").string();
  auto& store = engine::Resources::global();
  // The store outlives single tests, so it starts empty here.
  store.clear();
  engine::LogCapture logs;
  std::string error;
  // A failure is the load's to report, and is not kept: the file may be fixed before the load.
  EXPECT_EQ(store.loadSceneFile(file, error), nullptr);
  EXPECT_NE(error.find("Once.json"), std::string::npos) << error;
  // The reason is handed back in the error string and not logged. The same capture is searched
  // again at the end of the test, where the message must come from the failed scene load.
  EXPECT_FALSE(logs.contains(engine::LogLevel::Error, "Once.json"));
  std::ofstream(file) << R"({"objects": [{"name": "Kept"}]})";
  engine::TemplateRef read = store.loadSceneFile(file, error);
  ASSERT_NE(read, nullptr);

  testing_support::TestWorld w;
  w.engine.addScene(0, "S", engine::sceneFromFile(file));
  std::filesystem::remove(file);  // read ahead: the loads need the file no more
  // Two loads, because the first must take a copy and leave the stored template whole for the
  // second.
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(w.engine.loadSceneNow(0)) << load;
    EXPECT_NE(w.engine.findObject("Kept"), nullptr) << load;
  }
  // The file is gone by now, so an equal pointer can only come from the store.
  EXPECT_EQ(store.loadSceneFile(file, error), read);
  // A cleared store reads the file again.
  store.clear();
  // With the store empty and the file deleted there is nothing left to load from.
  EXPECT_FALSE(w.engine.loadSceneNow(0));
  EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "Once.json"));
  std::filesystem::remove_all(dir);
}

// Names are given relative to the root and without ".json"; subfolders and spaces are allowed in
// them.
TEST(Resources, LoadsTemplatesAndAssetsOnceAndRefusesPathsOutsideItsRoot) {
  auto dir = std::filesystem::temp_directory_path() / "pileup_resources_test";
  std::filesystem::create_directories(dir / "Levels");
  std::ofstream(dir / "Levels" / "Level 1.json") << R"({"objects": [{"name": "Level"}]})";
  std::ofstream(dir / "Tuning.json") << R"({"type": "Tuning", "fadeTime": 0.5})";
  // This template places itself, so loading it needs itself first. The load must end with null
  // instead of recursing without end.
  std::ofstream(dir / "Self.json") << R"({"objects": [{"name": "Loop", "template": "Self"}]})";
  auto& store = engine::Resources::global();
  store.setRoot(dir.string());
  engine::LogCapture logs;

  engine::TemplateRef level = store.loadTemplate("Levels/Level 1");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->root()->name(), "Level");
  // The same pointer on a second request shows that the template was kept, not read again.
  EXPECT_EQ(store.loadTemplate("Levels/Level 1"), level);

  auto* tuning = store.load<Tuning>("Tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->fadeTime, 0.5f);
  // The file sets only fadeTime, so name keeps its constructor default.
  EXPECT_EQ(tuning->name, "default");
  EXPECT_EQ(store.load<Tuning>("Missing"), nullptr);

  EXPECT_EQ(store.loadTemplate("Self"), nullptr);
  // One name climbs out of the root with "..", the other is absolute. Both must be refused because
  // of the path itself, as the log message checked below says.
  EXPECT_EQ(store.loadTemplate("../etc/passwd"), nullptr);
  EXPECT_EQ(store.loadTemplate("/etc/passwd"), nullptr);
  EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "is not allowed"));

  // A name longer than the file system allows is refused, not thrown.
  std::string tooLong = "Levels/" + std::string(300, 'x');
  EXPECT_FALSE(store.exists(tooLong));
  EXPECT_EQ(store.load<Tuning>(tooLong), nullptr);
  EXPECT_EQ(store.loadTemplate(tooLong), nullptr);
  EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "File name too long"));

  // Built from the registered type name alone, so fadeTime is the default 0.375 and not the 0.5 of
  // the Tuning loaded above.
  auto fresh = engine::Resources::createInstance("Tuning");
  ASSERT_NE(dynamic_cast<Tuning*>(fresh.get()), nullptr);
  EXPECT_FLOAT_EQ(dynamic_cast<Tuning*>(fresh.get())->fadeTime, 0.375f);
  // The root is shared by the whole process; it goes back to the folder that the layer name tests
  // use too.
  store.setRoot("assets/resources");
}

namespace {

// A two-level template in the store, as a car template would be.
class PlacedTemplate : public ::testing::Test {
 protected:
  // Builds the template in memory and puts it in the store by name, so placing "Cars/Saloon" needs
  // no file. Its tree is Saloon with the children Body and Wheel, and Roof under Body; the Road on
  // Body refers to the one on Roof.
  void SetUp() override {
    auto t = std::make_shared<engine::Template>("Cars/Saloon");
    ASSERT_TRUE(engine::readTemplate(Json::parse(R"({"objects": [
      {"name": "Saloon", "tag": "Car", "components": [{"type": "Road", "speed": 10, "count": 2, "label": "base"}],
       "children": [{"id": 1, "name": "Body", "components": [{"type": "Road", "speed": 1, "next": 2}],
                     "children": [{"id": 2, "name": "Roof", "components": [{"type": "Road"}]}]},
                    {"name": "Wheel", "position": [1, 0, 1]}]}]})"),
                                     "Saloon.json", *t));
    engine::Resources::global().put("Cars/Saloon", engine::TemplateRef(t));
    // Shares the stored object instead of copying it, so a test can see whether placing a template
    // has changed the stored one.
    saloon = t;
  }
  // Keeps "Cars/Saloon" from being found by tests that run later in the same process.
  void TearDown() override { engine::Resources::global().clear(); }

  static engine::DataResult read(const char* json, engine::Template& out) {
    return engine::readTemplate(Json::parse(json), "street.json", out);
  }
  // Searches direct children only, so deeper objects need nested calls. It returns a reference and
  // therefore throws when nothing matches; gtest reports the exception as a failure of the test.
  static engine::SceneObject& child(engine::SceneObject& o, const char* name) {
    for (engine::Transform* c : o.transform().children())
      if (c->object().name() == name) return c->object();
    throw std::runtime_error(std::string("no child ") + name);
  }

  engine::TemplateRef saloon;
};

}  // namespace

TEST_F(PlacedTemplate, SetsOnlyWhatDiffersAndLeavesTheTemplateAlone) {
  engine::Template street;
  // Each path is relative to the entry that contains it: "Roof" is looked up under Body. The id 7
  // is given to Roof in this file, and next on the outer Road uses it before it appears.
  ASSERT_TRUE(read(R"({"objects": [
    {"name": "Taxi", "template": "Cars/Saloon", "position": [5, 0, 0],
     "components": [{"type": "Road", "speed": 25, "next": 7}],
     "children": [{"path": "Body", "layer": 4, "components": [{"type": "Road", "enabled": false}],
                   "children": [{"path": "Roof", "id": 7, "active": false, "components": [{"type": "Road", "label": "roof"}]}]},
                  {"path": "Wheel", "name": "Front wheel"}]},
    {"name": "Plain", "template": "Cars/Saloon"}]})",
                   street));
  engine::SceneObject& taxi = *street.roots()[0];
  Road& top = *taxi.getComponent<Road>();
  EXPECT_FLOAT_EQ(top.speed, 25);
  EXPECT_EQ(top.count, 2);  // kept from the template
  EXPECT_EQ(top.label, "base");
  EXPECT_EQ(taxi.tag(), "Car");
  engine::SceneObject& body = child(taxi, "Body");
  engine::SceneObject& roof = child(body, "Roof");
  EXPECT_EQ(top.next, roof.getComponent<Road>());  // an id given to an inner object
  EXPECT_EQ(body.layer(), 4);
  EXPECT_FALSE(body.getComponent<Road>()->enabled());
  EXPECT_FLOAT_EQ(body.getComponent<Road>()->speed, 1);
  EXPECT_EQ(body.getComponent<Road>()->next, roof.getComponent<Road>());  // inner references follow the copy
  EXPECT_FALSE(roof.activeSelf());
  EXPECT_EQ(roof.getComponent<Road>()->label, "roof");
  // Wheel was found by its path and then renamed; its position still comes from the template.
  EXPECT_EQ(child(taxi, "Front wheel").transform().localPosition(), glm::vec3(1, 0, 1));

  // The template and a second instance are untouched.
  engine::SceneObject& plain = *street.roots()[1];
  for (engine::SceneObject* o : {saloon->root(), &plain}) {
    EXPECT_FLOAT_EQ(o->getComponent<Road>()->speed, 10);
    EXPECT_TRUE(child(*o, "Body").getComponent<Road>()->enabled());
    EXPECT_TRUE(child(child(*o, "Body"), "Roof").activeSelf());
    // Each copy must refer to its own Roof. Sharing one Roof between copies would fail here for
    // the template or for Plain.
    EXPECT_EQ(child(*o, "Body").getComponent<Road>()->next, child(child(*o, "Body"), "Roof").getComponent<Road>());
  }

  // Live, the placed copy keeps what was set.
  testing_support::TestWorld w;
  w.engine.instantiateAll(street);
  engine::SceneObject* live = w.engine.findObject("Taxi");
  ASSERT_NE(live, nullptr);
  EXPECT_FLOAT_EQ(live->getComponent<Road>()->speed, 25);
  EXPECT_FALSE(child(child(*live, "Body"), "Roof").activeInHierarchy());
  EXPECT_EQ(live->getComponent<Road>()->next, child(child(*live, "Body"), "Roof").getComponent<Road>());
  // True only if Roof and its ancestors are active, so switching off the Roof of Taxi must not
  // have reached Plain.
  EXPECT_TRUE(child(child(*w.engine.findObject("Plain"), "Body"), "Roof").activeInHierarchy());
}

TEST_F(PlacedTemplate, WhatTheTemplateLacksIsAnErrorNamingTheObjectAndTheField) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Tuning is registered, but as an asset, so it does not count as a component type. Paths must
  // match exactly: "Roof" fails under Taxi because it lies under Body, and the empty step in
  // "Body//Roof" is not skipped. An entry under a placed template needs a path, so "Extra" cannot
  // add a new object.
  const Case cases[] = {
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "components": [{"type": "Tuning"}]}]})",
       "street.json: objects[0] (Taxi): components[0]: unknown component type Tuning"},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "children": [{"path": "Wheel", "components": [{"type": "Road"}]}]}]})",
       "street.json: objects[0] (Taxi)/children[0] (Wheel): components[0]: the template has no Road on Wheel to set"},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "children": [{"path": "Body/Boot"}]}]})",
       "street.json: objects[0] (Taxi)/children[0] (Body/Boot): field path: the template has no object \"Body/Boot\" under Taxi"},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "children": [{"path": "Body", "children": [{"path": "Body"}]}]}]})",
       "objects[0] (Taxi)/children[0] (Body)/children[0] (Body): field path: the template has no object \"Body\" under Body"},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "children": [{"path": "Body//Roof"}]}]})",
       "the template has no object \"Body//Roof\""},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "children": [{"name": "Extra"}]}]})",
       "objects[0] (Taxi)/children[0]: field path: expected the path of an object inside the template"},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "children": [{"path": "Body", "template": "Cars/Saloon"}]}]})",
       "(Body): field template: an object found by path cannot become another template"},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "children": [{"path": "Body", "colour": 1}]}]})",
       "(Body): unknown field colour"},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "children": [{"path": "Roof"}]}]})",
       "no object \"Roof\" under Taxi"},
      {R"({"objects": [{"name": "A", "children": [{"path": "B"}]}]})",
       "objects[0] (A)/children[0] (Object): field path: only the children of a placed template are found by path"},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Saloon", "components": [{"type": "Road", "speed": "x"}]}]})",
       "objects[0] (Taxi): components[0] Road: field speed: expected a number, got \"x\""},
      {R"({"objects": [{"name": "Taxi", "template": "Cars/Van"}]})", "objects[0] (Taxi): template \"Cars/Van\" could not be loaded"},
  };
  engine::LogCapture logs;
  for (const Case& c : cases) {
    engine::Template t;
    engine::DataResult r = read(c.json, t);
    EXPECT_FALSE(r) << c.json;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
  // After the failed reads above, some of which began to place the template, the stored one still
  // has its own speed.
  EXPECT_FLOAT_EQ(saloon->root()->getComponent<Road>()->speed, 10);
}
