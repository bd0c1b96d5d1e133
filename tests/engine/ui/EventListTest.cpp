// Bound event lists: calls set in data reach registered methods; copies of templates keep them bound.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiWorld.h"

using namespace engine::ui;
using testing_support::UiWorld;

namespace {

// Stands in for a game script. EventList finds methods by name, so a method can be called from
// data once describe has listed it and the type is registered under the name the data uses.
class Counter : public engine::Component {
 public:
  int starts = 0, restarts = 0;
  void StartGame() { ++starts; }
  void ReloadScene() { ++restarts; }
  static void describe(engine::Fields<Counter>& f) {
    f.method("StartGame", &Counter::StartGame).method("ReloadScene", &Counter::ReloadScene);
  }
};

// Turns the ids in the data into objects of the test. Looking with count first keeps an unknown id
// from being added to the map as a null entry.
struct IdContext : engine::LoadContext {
  std::map<std::int64_t, engine::SceneObject*> ids;
  engine::SceneObject* objectById(std::int64_t id) override { return ids.count(id) ? ids[id] : nullptr; }
  engine::TemplateRef loadTemplate(const std::string&) override { return nullptr; }
  engine::Asset* loadAsset(const std::string&) override { return nullptr; }
};

class EventLists : public testing::Test {
 protected:
  // Runs once, before the first test of the suite. The type names in the calls are looked up in
  // the registry, so both registrations must come before any invoke.
  static void SetUpTestSuite() {
    engine::registerUiTypes();
    engine::registerType<Counter>("Counter");
  }
  UiWorld w;
  engine::SceneObject& manager = w.engine.createObject("PanelManager");
  Counter& counter = manager.addComponent<Counter>();
};

}  // namespace

TEST_F(EventLists, DataCallsRunInOrderThenListeners) {
  EventList list;
  list.calls = {{&manager, "Counter", "StartGame"}, {&manager, "", "ReloadScene"}};
  std::vector<std::string> order;
  // The listener notes the counters as it finds them: "after both" needs each to be 1 already, so
  // a listener run before or between the data calls would note "early".
  list.addListener([&] { order.push_back(counter.starts == 1 && counter.restarts == 1 ? "after both" : "early"); });
  list.invoke();
  EXPECT_EQ(counter.starts, 1);
  EXPECT_EQ(counter.restarts, 1);
  EXPECT_EQ(order, std::vector<std::string>{"after both"});
}

TEST_F(EventLists, BrokenCallsAreNamedInTheLogAndSkipped) {
  engine::LogCapture log;
  EventList list;
  // Three calls that fail in different ways: no target, a method that is not registered, a
  // component the object does not have. The good call stands last, so starts == 1 shows that
  // invoke carries on past the failures, and each of them costs one warning.
  list.calls = {{nullptr, "Counter", "StartGame"}, {&manager, "Counter", "Missing"},
                {&manager, "Button", "StartGame"}, {&manager, "Counter", "StartGame"}};
  list.invoke();
  EXPECT_EQ(counter.starts, 1);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 3);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "\"Missing\""));
}

TEST_F(EventLists, ReadFromDataAndBoundToAButton) {
  IdContext ctx;
  // The 7 in the JSON below is resolved through this map, so the call read from it points at the
  // manager.
  ctx.ids[7] = &manager;
  Button button;
  engine::readFields(engine::fieldsOf<Button>(), &button,
                     engine::Json::parse(R"({"onClick": [{"target": 7, "component": "Counter", "method": "StartGame"}]})"),
                     ctx);
  ASSERT_EQ(button.onClick.calls.size(), 1u);
  button.onClick.invoke();
  EXPECT_EQ(counter.starts, 1);

  try {
    engine::readFields(engine::fieldsOf<Button>(), &button,
                       engine::Json::parse(R"({"onClick": [{"target": 7, "method": 3}]})"), ctx);
    // FAIL returns from the test, so it is reached just when the number 3 was accepted as a
    // method. An exception of another type would not match the handler and would fail the test as
    // well.
    FAIL() << "a method must be a name";
  } catch (const engine::DataError& e) {
    // The path is built from the field, the index in its list and the key, so an author can find
    // the bad entry.
    EXPECT_EQ(e.path(), "onClick[0].method");
  }
}

// The call's target is a pointer into the template. Instantiating must turn it to the matching
// object of the copy, or a press on the copy's button would count on the template's Counter.
TEST_F(EventLists, TemplateCopiesCallTheirOwnCopies) {
  engine::Template t("Panel");
  engine::SceneObject& root = t.createObject("Panel");
  Counter& tc = root.addComponent<Counter>();
  engine::SceneObject& start = t.createObject("Start", &root.transform());
  Button& tb = start.addComponent<Button>();
  tb.onClick.calls = {{&root, "Counter", "StartGame"}};
  engine::SceneObject* copy = w.engine.instantiate(t);
  ASSERT_NE(copy, nullptr);
  Button* b = copy->transform().child(0)->object().getComponent<Button>();
  ASSERT_NE(b, nullptr);
  b->onClick.invoke();
  EXPECT_EQ(copy->getComponent<Counter>()->starts, 1);
  EXPECT_EQ(tc.starts, 0);
}

// Not part of the fixture, so it registers the types itself. When both suites run in one process
// registerUiTypes is called twice, and it has to bear that.
TEST(UiTypes, EveryComponentIsRegisteredWithItsFields) {
  engine::registerUiTypes();
  for (const char* name : {"Canvas", "CanvasScaler", "RectTransform", "CanvasGroup", "Image", "Text", "Outline",
                           "Shadow", "Button", "Dropdown", "InputField", "FloatingJoystick"}) {
    const engine::TypeInfo* info = engine::TypeRegistry::global().find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_TRUE(info->makeComponent) << name;
    EXPECT_FALSE(info->fields->fields.empty()) << name;
  }
  // The results of find are used unchecked here because the loop's assertion has already ended the
  // test if either name was unknown.
  EXPECT_NE(engine::TypeRegistry::global().find("Outline")->fields->field("effectDistance"), nullptr);
  EXPECT_NE(engine::TypeRegistry::global().find("Text")->fields->field("color"), nullptr);
}
