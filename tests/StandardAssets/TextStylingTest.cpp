// Text styles from the style asset, and the level captions.
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/UiSystem.h"
#include "StandardAssets/FontSettings.h"
#include "StandardAssets/GetCurrentLevel.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"
#include "StandardAssets/TextScript.h"
#include "StandardAssets/TextSettingsData.h"
#include "tests/StandardAssets/ShellWorld.h"

namespace StandardAssets {
namespace {

// Checks how a text script applies the style of its type to the text beside it, and how level
// captions are worded. The fixture builds a small style asset in memory and points the
// process-wide settings at it, after the base class has reset that state. Tests create a text on
// an inactive object, adjust it, then activate it, which is when styling runs. They compare the
// font, size and effects with values worked out by hand. Effect distances are given for a 36-point
// text and grow with the size.
class TextStyling : public ::testing::Test, public testing_support::ShellWorld {
 public:
  TextStyling() {
    black.font = "LeagueSpartan-Black";
    half.font = "DejaVuSans-Bold";
    half.fontScaleSize = 0.5f;
    styles.t1.fontSettings = &black;
    styles.t1.outline = true;
    styles.t1.outlineEffectDistance = {3, 3};
    styles.t1.outlineEffectColor = {0.1f, 0.2f, 0.3f, 1};
    styles.t1.shadow = false;
    styles.t2.fontSettings = &half;
    styles.t2.shadow = true;
    styles.t3.fontSettings = &noFont;
    styles.b1.fontSettings = &black;
    SA::TextSettingsData = &styles;
  }

  // The object is made inactive first so that the type, size and anything a test adds are in place
  // before styling runs. The caller has to activate it. The placeholder font and the size 99 show
  // afterwards whether styling replaced them.
  engine::ui::Text& makeText(TextType type, int size, bool bestFit = false, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = engine.createObject("Text", parent ? &parent->transform() : nullptr);
    o.setActive(false);
    auto& text = o.addComponent<engine::ui::Text>();
    text.setFont("own font");
    text.setFontSize(99);
    text.setBestFit(bestFit);
    auto& script = o.addComponent<TextScript>();
    script.textType = type;
    script.realFontSize = size;
    return text;
  }
  // Finds a component of exactly this type. An outline also counts as a shadow, so an ordinary
  // lookup for the shadow could return the outline; comparing the dynamic types keeps them apart.
  // Gives null when there is none.
  template <class Effect>
  static Effect* exactly(const engine::SceneObject& o) {
    for (const auto& c : o.components()) {
      const engine::Component& component = *c;
      if (typeid(component) == typeid(Effect)) return static_cast<Effect*>(c.get());
    }
    return nullptr;
  }

  FontSettings black, half, noFont;
  TextSettingsData styles;
};

TEST_F(TextStyling, AStyleSetsFontSizeAndEffectsScaledToTheText) {
  engine::ui::Text& text = makeText(TextType::t1, 72);
  text.object().setActive(true);
  EXPECT_EQ("LeagueSpartan-Black", text.font());
  EXPECT_EQ(72, text.fontSize());
  auto* shadow = exactly<engine::ui::Shadow>(text.object());
  auto* outline = exactly<engine::ui::Outline>(text.object());
  ASSERT_NE(nullptr, shadow) << "attached even when the style switches it off";
  ASSERT_NE(nullptr, outline);
  EXPECT_FALSE(shadow->enabled());
  EXPECT_TRUE(outline->enabled());
  EXPECT_EQ(glm::vec2(6, 6), outline->effectDistance) << "a 72-point text: twice the 36-point distance";
  EXPECT_EQ(glm::vec4(0.1f, 0.2f, 0.3f, 1), outline->effectColor);
  // The shadow gets its distance although it is switched off.
  EXPECT_EQ(glm::vec2(0, -10), shadow->effectDistance);
  const auto& components = text.object().components();
  auto at = [&](const engine::Component* c) {
    for (size_t i = 0; i < components.size(); ++i)
      if (components[i].get() == c) return i;
    // An absent component ranks after all others. The two asserts above make sure that neither is
    // absent, so the comparison means something.
    return components.size();
  };
  EXPECT_LT(at(shadow), at(outline)) << "the shadow first, then the outline";

  text.object().setActive(false);
  text.object().setActive(true);
  std::vector<engine::ui::Shadow*> effects;
  text.object().getComponents(effects);
  // The search by base type finds the shadow and the outline, hence two. A second activation that
  // attached new effects would give more.
  EXPECT_EQ(2u, effects.size()) << "restyling reuses the effects";
}

TEST_F(TextStyling, PreparedFontsAreTheAtlasesTheStyledTextsAskFor) {
  engine::Template scene;
  engine::SceneObject& canvas = scene.createObject("Canvas");
  auto& scaler = canvas.addComponent<engine::ui::CanvasScaler>();
  // The screen size only affects the font size in this mode, so the factor of two depends on it.
  scaler.uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
  auto styled = [&](const char* name, int realSize, bool bestFit) {
    engine::SceneObject& o = scene.createObject(name, &canvas.transform());
    o.addComponent<engine::ui::Text>().setBestFit(bestFit);
    auto& script = o.addComponent<TextScript>();
    script.realFontSize = realSize;
    script.textType = TextType::t2;  // DejaVu at half the size
  };
  styled("Caption", 87, false);  // 43 units, 86 pixels on a screen twice the reference
  styled("Fitted", 95, true);    // sized by its layout: not guessed
  TextScript::PrepareFonts(scene, {1440, 2560});
  engine::ui::FontFace* dejaVu = engine::ui::FontLibrary::global().get("DejaVuSans-Bold");
  // Half of 87 is 43.5, cut to 43 before the screen factor doubles it to 86. Cutting after the
  // doubling would ask for 87.
  EXPECT_TRUE(dejaVu->hasAtlas(86));
  // Guessing from the designed size would give 95 / 2 = 47 units, so 94 pixels.
  EXPECT_FALSE(dejaVu->hasAtlas(94));
}

TEST_F(TextStyling, TheFontsFactorScalesTheSizeTruncated) {
  struct Row {
    float factor;
    int size;
    int expected;
  };
  // 25 x 0.5 = 12.5 becomes 12, and 18 x 1.1 = 19.8 becomes 19, where rounding would give 20.
  for (Row row : {Row{0.5f, 25, 12}, Row{1.1f, 18, 19}, Row{1.0f, 36, 36}}) {
    // The style points at this object, so the new factor applies to the next text activated, and
    // each row makes its own.
    half.fontScaleSize = row.factor;
    engine::ui::Text& text = makeText(TextType::t2, row.size);
    text.object().setActive(true);
    EXPECT_EQ(row.expected, text.fontSize()) << row.factor << " x " << row.size;
  }
}

TEST_F(TextStyling, ABestFitTextScalesItsEffectsByTheSizeItsLayoutChose) {
  engine::ui::Text& text = makeText(TextType::t1, 72, true);
  text.setText("LEVEL 1");
  text.setMinSize(10);
  text.setMaxSize(18);
  text.object().setActive(true);
  // The layout picks a size no larger than 18, and only then is there a chosen size to scale by.
  text.rebuildLayout();
  const int chosen = text.cachedFontSize();
  // If the layout chose the designed size, the test could not tell which of the two the effects
  // follow.
  ASSERT_NE(72, chosen);
  // Styling again picks up the chosen size. At 18 the outline would be 3 x 18 / 36 = 1.5, where
  // the designed 72 would give 6.
  text.object().getComponent<TextScript>()->Init();
  EXPECT_FLOAT_EQ(3.0f * static_cast<float>(chosen) / 36, exactly<engine::ui::Outline>(text.object())->effectDistance.x);
}

TEST_F(TextStyling, ABestFitTextOnAPanelIsStyledFromItsLaidOutSizeFromTheFirstShow) {
  engine::ui::UiSystem ui{engine};
  engine.screen().width = 720;
  engine.screen().height = 1280;
  engine::SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<engine::ui::RectTransform>();
  canvas.addComponent<engine::ui::Canvas>();
  engine::ui::Text& text = makeText(TextType::t1, 72, true, &canvas);
  auto& rect = text.object().addComponent<engine::ui::RectTransform>();
  rect.sizeDelta = {300, 60};
  text.setText("LEVEL 1 COMPLETED!");
  text.setMinSize(10);
  text.setMaxSize(80);
  ui.layout();  // the interface as it stands before the text is shown: the text is not in it

  text.object().setActive(true);
  // Read before the next layout pass, so activation itself must already have found the fitted
  // size.
  const float first = exactly<engine::ui::Outline>(text.object())->effectDistance.x;
  ui.layout();
  const int chosen = text.cachedFontSize();
  EXPECT_GT(chosen, text.minSize()) << "the rectangle, not a zero box, chose the size";
  // Strictly between 10 and 80, the size comes from the rectangle and not from either limit.
  EXPECT_LT(chosen, text.maxSize());
  EXPECT_FLOAT_EQ(3.0f * static_cast<float>(chosen) / 36, first) << "the first show";
  text.object().setActive(false);
  text.object().setActive(true);
  // Hiding and showing again must not scale the distance a second time.
  EXPECT_FLOAT_EQ(first, exactly<engine::ui::Outline>(text.object())->effectDistance.x) << "the second show";
}

TEST_F(TextStyling, AButtonStyleKeepsTheEffectsItCarries) {
  engine::ui::Text& text = makeText(TextType::b1, 40);
  // Added while the object is inactive, so the shadow is already there when the style is applied.
  auto& own = text.object().addComponent<engine::ui::Shadow>();
  own.effectDistance = {1, -1};
  text.object().setActive(true);
  EXPECT_EQ("LeagueSpartan-Black", text.font());
  EXPECT_EQ(40, text.fontSize());
  // Not even scaled by 40 / 36: a button style sets the font and size only.
  EXPECT_EQ(glm::vec2(1, -1), own.effectDistance);
  EXPECT_EQ(nullptr, exactly<engine::ui::Outline>(text.object()));
}

TEST_F(TextStyling, MissingSettingsAreReportedAndTheTextKeepsItsDesignedSize) {
  struct Row {
    const char* name;
    TextType type;
    bool withAsset;
    const char* error;  // null: none
  };
  styles.t4.fontSettings = nullptr;
  const Row rows[] = {
      {"no asset, no style", TextType::none, false, nullptr},
      {"no asset", TextType::t2, false, "TextSettings null"},
      {"no font settings", TextType::t4, true, "textSettings t4 FontSettings null"},
      {"no font", TextType::t3, true, "textSettings t3 FontSettings Font null"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Errors of the row before would otherwise satisfy or spoil this one.
    log.clear();
    SA::TextSettingsData = row.withAsset ? &styles : nullptr;
    engine::ui::Text& text = makeText(row.type, 30);
    text.object().setActive(true);
    // The size comes from the script, not the 99 set on the text, so it is applied even when the
    // style is unusable.
    EXPECT_EQ(30, text.fontSize());
    EXPECT_EQ("own font", text.font());
    EXPECT_EQ(nullptr, exactly<engine::ui::Outline>(text.object())) << "effects untouched";
    if (row.error) {
      EXPECT_TRUE(log.contains(engine::LogLevel::Error, row.error));
    } else {
      // A text without a style does not need the asset, so its absence is no error.
      EXPECT_EQ(0, log.count(engine::LogLevel::Error));
    }
  }
}

TEST_F(TextStyling, TheShippedStylesAllNameFontsThatExist) {
  // Load puts the shipped styles in place of the fixture's, so the loop checks the real asset.
  SA::Hide::Load();
  ASSERT_NE(nullptr, SA::TextSettingsData) << "the settings asset points to the text style asset";
  for (TextType type : {TextType::t1, TextType::t2, TextType::t3, TextType::t4, TextType::b1}) {
    const auto* style = SA::TextSettingsData->style(type);
    ASSERT_NE(nullptr, style->fontSettings) << static_cast<int>(type);
    engine::ui::FontFace* face = engine::ui::FontLibrary::global().get(style->fontSettings->font);
    ASSERT_NE(nullptr, face);
    // An unknown name still yields a face, the fallback, so a non-null result proves little. The
    // path has to contain the requested name.
    EXPECT_NE(std::string::npos, face->path().find(style->fontSettings->font)) << "not the fallback font";
  }
}

TEST_F(TextStyling, LevelCaptionsCountFromOneAndAWinShowsTheLevelJustWon) {
  SA::Hide::Load();
  using Kind = GetCurrentLevel::TextType;
  // Levels are stored from 0, so captions add one. The completed caption does not, because the win
  // has already raised the stored number.
  EXPECT_EQ("LEVEL 1", GetCurrentLevel::Caption(Kind::level, 0));
  EXPECT_EQ("LEVEL 1 COMPLETED!", GetCurrentLevel::Caption(Kind::levelCompleted, 1)) << "saved as 1 after the win";
  EXPECT_EQ("LEVEL 1 FAILED!", GetCurrentLevel::Caption(Kind::levelFailed, 0));
  EXPECT_EQ("LEVEL 5", GetCurrentLevel::Caption(Kind::level, 4));

  // Needs the record that Load created above.
  SA::SaveData->level = 4;
  engine::SceneObject& o = engine.createObject("Caption");
  auto& text = o.addComponent<engine::ui::Text>();
  o.addComponent<GetCurrentLevel>().textType = Kind::levelFailed;
  runFrame();
  EXPECT_EQ("LEVEL 5 FAILED!", text.text());
  // A caption that followed the record would now read LEVEL 10.
  SA::SaveData->level = 9;
  runFrame();
  EXPECT_EQ("LEVEL 5 FAILED!", text.text()) << "written once, on the first frame";
  engine.createObject("No text").addComponent<GetCurrentLevel>();
  runFrame();  // nothing to write into: nothing happens
}

}  // namespace
}  // namespace StandardAssets
