// The panel manager: finding the panels, the switches by operation, two panels of one kind.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "StandardAssets/PanelManager.h"
#include "StandardAssets/PanelTypeHolder.h"
#include "tests/support/TestWorld.h"

namespace StandardAssets {
namespace {

// Fixture with a small interface in which the tests switch panels through the manager and compare
// the set of kinds left on. The manager fills its list on the first frame, so most tests run one
// frame before they touch it.
class Panels : public ::testing::Test, public testing_support::TestWorld {
 public:
  // An interface root with the manager and one panel of each kind, all saved inactive; a second
  // menu panel sits deeper in the hierarchy, after the first.
  Panels() {
    // The order of creation sets the hierarchy order that the tests rely on: the eight kinds from
    // game to dev, then the group with the second menu.
    engine::SceneObject& root = engine.createObject("Interface");
    engine::SceneObject& managerObject = engine.createObject("Manager", &root.transform());
    for (PanelType kind : {PanelType::game, PanelType::level, PanelType::menu, PanelType::win, PanelType::lose,
                           PanelType::coins, PanelType::settings, PanelType::dev})
      byKind[kind] = &addPanel(root, kind);
    engine::SceneObject& group = engine.createObject("More", &root.transform());
    secondMenu = &addPanel(group, PanelType::menu);
    // Added once all the panels exist. Waking sets the static PanelManager::manager, but the list
    // stays empty until a frame has run.
    manager = &managerObject.addComponent<PanelManager>();
  }

  // The holder is what marks an object as a panel and gives its kind; the name is only for people
  // reading the hierarchy.
  engine::SceneObject& addPanel(engine::SceneObject& parent, PanelType kind, bool active = false) {
    engine::SceneObject& o = engine.createObject(std::string(panelTypeName(kind)) + " panel", &parent.transform());
    o.addComponent<PanelTypeHolder>().panelType = kind;
    o.setActive(active);
    return o;
  }

  // The kinds whose panels are on ("menu2" for the second menu).
  std::set<std::string> on() {
    // Goes by the manager's own list, so a panel not yet found or already destroyed doesn't
    // appear. The second menu has the same kind as the first and can only be told apart by its
    // address.
    std::set<std::string> kinds;
    for (PanelTypeHolder* p : manager->panels())
      if (p->object().activeSelf()) kinds.insert(&p->object() == secondMenu ? "menu2" : panelTypeName(p->panelType));
    return kinds;
  }

  PanelManager* manager = nullptr;
  // Holds the first panel of each kind, so the second menu is kept apart in secondMenu. An entry
  // is not cleared when a test destroys its panel.
  std::map<PanelType, engine::SceneObject*> byKind;
  engine::SceneObject* secondMenu = nullptr;
  engine::LogCapture log;
};

TEST_F(Panels, TheFirstFrameFindsEveryPanelInHierarchyOrderAndOpensTheMenu) {
  EXPECT_EQ(manager, PanelManager::manager);
  EXPECT_TRUE(manager->panels().empty()) << "found on the first frame, not before";
  // Switched on by hand, so that the first frame has something to hide.
  secondMenu->setActive(true);
  runFrame();
  // Eight kinds and the second menu make nine.
  ASSERT_EQ(9u, manager->panels().size()) << "inactive panels are found too";
  EXPECT_EQ(PanelType::game, manager->panels().front()->panelType);
  EXPECT_EQ(secondMenu, &manager->panels().back()->object());
  EXPECT_EQ((std::set<std::string>{"menu", "level", "coins"}), on()) << "the second menu is hidden, not opened";
  std::vector<std::string> traced;
  // Turns each event into a short word such as "menu-". That first entry is the second menu being
  // hidden; the other panels were off already and so leave no event.
  for (const auto& e : engine.trace().events("panel")) traced.push_back(e["type"].get<std::string>() + (e["on"] ? "+" : "-"));
  EXPECT_EQ((std::vector<std::string>{"menu-", "menu+", "level+", "coins+"}), traced) << "only changes are traced";
}

TEST_F(Panels, EachOperationLeavesItsPanelsOn) {
  runFrame();
  using Op = std::function<void(PanelManager&)>;
  const Op menu = [](PanelManager& m) { m.MenuPanel(); };
  const Op game = [](PanelManager& m) { m.GamePanel(); };
  const Op settings = [](PanelManager& m) { m.SettingsPanel(); };
  struct Row {
    const char* name;
    // Run first to reach the row's starting point; null means that the operation starts from the
    // menu.
    Op before;
    Op op;
    std::set<std::string> on;
  };
  // Win and lose start from the game with its level display on, and the expected sets show it
  // going off while the coins stay. Settings and developer leave nothing else on.
  const Row rows[] = {
      {"menu", nullptr, menu, {"menu", "level", "coins"}},
      {"game", nullptr, game, {"game", "level", "coins"}},
      {"win", game, [](PanelManager& m) { m.WinPanel(); }, {"win", "coins"}},
      {"lose", game, [](PanelManager& m) { m.LosePanel(); }, {"lose", "coins"}},
      {"settings", nullptr, settings, {"settings"}},
      {"developer", nullptr, [](PanelManager& m) { m.DevPanel(); }, {"dev"}},
      {"settings, then menu", settings, menu, {"menu", "level", "coins"}},
      {"all off", nullptr, [](PanelManager& m) { m.DisableAll(); }, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Puts the menu back for each row, so that no row depends on the one before it.
    manager->MenuPanel();
    if (row.before) row.before(*manager);
    row.op(*manager);
    EXPECT_EQ(row.on, on());
  }
  // Each kind has a panel here, so no switch may report one as missing.
  EXPECT_EQ(0, log.count(engine::LogLevel::Warning));
}

TEST_F(Panels, OnlyTheFirstPanelOfAKindIsSwitched) {
  runFrame();
  secondMenu->setActive(true);
  // Only the first menu goes off. The second was switched on by hand and stays, which shows that
  // Activate stops at the first match while DisableAll goes through the whole list.
  manager->Activate(PanelType::menu, false);
  EXPECT_EQ((std::set<std::string>{"menu2", "level", "coins"}), on());
  manager->DisableAll();
  EXPECT_TRUE(on().empty()) << "DisableAll reaches both";
}

TEST_F(Panels, ADestroyedPanelDropsOutOfTheList) {
  runFrame();
  engine.destroy(*byKind[PanelType::win]);  // never shown, so it never woke
  // The destruction takes effect within this frame, after which the nine panels are eight.
  runFrame();
  EXPECT_EQ(8u, manager->panels().size());
  // With its only panel gone, the win kind must give a warning and not a use of the destroyed
  // object.
  manager->WinPanel();
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SA: Panel not found: win"));
}

TEST_F(Panels, AMissingKindWarnsAndTheOtherSwitchesStillRun) {
  // Gone before the first frame, so the manager never gets to list it.
  engine.destroyImmediate(*byKind[PanelType::coins]);  // a scene without a coin display
  // The menu panel does exist, but the list is still empty, so even this kind counts as missing.
  manager->Activate(PanelType::menu, true);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SA: Panel not found: menu")) << "before the first frame";
  // Drops the menu warning, so that the count below covers the first frame alone.
  log.clear();
  runFrame();
  // The missing coins don't keep the menu and level from being switched on.
  EXPECT_EQ((std::set<std::string>{"menu", "level"}), on());
  ASSERT_EQ(1, log.count(engine::LogLevel::Warning));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SA: Panel not found: coins"));
}

}  // namespace
}  // namespace StandardAssets
