/*
 * Checks that a Localize component fills the text or image beside it from the entry of its key. A
 * Text shows the entry itself, a UiImage takes it as an asset path, and a RawImage looks for it in
 * the folder named by the FilePath entry. Filling happens when the component wakes and again when
 * the language is set, through the list of registered elements that Localization holds.
 */
#include "localization/Localize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "localization/LocalizationFixture.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"

namespace outpost {
namespace {

class LocalizeElement : public testing::LocalizationFixture {
 protected:
  LocalizeElement() {
    world.services().language = "English";
    writeTable("DefaultLanguage",
               "血量 = Health\n"
               "FilePath = Localization/Textures/English/\n"
               "购买图 = Sprites/buy_en.png\n"
               "短图 = Sprites/buy_en\n"
               "没有图 = Sprites/none.png\n"
               "外面 = ../outside.png\n"
               "背景 = title\n");
    writeTable("ChineseSimplified", "血量 = 生命\n");
    writeAsset("Sprites/buy_en.png", "png");
    writeAsset("Localization/Textures/English/title.png", "png");
    writeAsset("Localization/Textures/English/title", "png");
  }

  // Adds the element's parts as a scene file does: all of them before any wakes.
  template <class... Parts>
  Localize& element(const std::string& key) {
    // The batch holds back waking until this function returns. Key is assigned after the component
    // is added, so without the batch the element would wake and look itself up before it had its
    // key.
    World::WakeBatch batch(world);
    SceneObject& o = world.createObject("Label " + key);
    (o.addComponent<Parts>(), ...);
    Localize* localize = o.addComponent<Localize>();
    localize->Key = key;
    return *localize;
  }
};

TEST_F(LocalizeElement, ATextShowsTheEntryOfItsKeyAndLogsIt) {
  Localize& label = element<Text>("血量");
  EXPECT_EQ(label.object().getComponent<Text>()->text, "Health");
  EXPECT_EQ(countLog(LogLevel::Info, "Health"), 1);
}

// The entry names a sprite that exists, so the image stays empty because the text takes precedence
// and not for want of an asset.
TEST_F(LocalizeElement, AnElementWithATextAndAnImageFillsOnlyTheText) {
  Localize& label = element<UiImage, Text>("购买图");
  EXPECT_EQ(label.object().getComponent<Text>()->text, "Sprites/buy_en.png");
  EXPECT_EQ(label.object().getComponent<UiImage>()->sprite, "");
}

TEST_F(LocalizeElement, AnImageShowsTheSpriteItsEntryNamesWhenTheAssetExists) {
  struct Case {
    const char* key;
    const char* sprite;
  };
  // This lands beside the scratch root, where the fixture's clean-up does not reach, so the test
  // removes it at the end.
  writeAsset("../outside.png", "png");
  const Case cases[] = {
      {"购买图", "Sprites/buy_en.png"},
      {"短图", "Sprites/buy_en.png"},  // the extension may be left out
      {"没有图", ""},
      {"外面", ""},  // never outside the asset root, even where such a file exists
      {"no entry", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Localize& label = element<UiImage>(c.key);
    EXPECT_EQ(label.object().getComponent<UiImage>()->sprite, c.sprite);
  }
  std::filesystem::remove(root.parent_path() / "outside.png");
}

// The texture path is the folder plus the entry: "Localization/Textures/English/" and "title". The
// second key has an entry too, but no such file lies under that folder, so its texture stays
// empty.
TEST_F(LocalizeElement, ARawImageLooksInTheLanguagesTextureFolder) {
  Localize& picture = element<RawImage>("背景");
  EXPECT_EQ(picture.filePath, "Localization/Textures/English/");
  EXPECT_EQ(picture.object().getComponent<RawImage>()->texture,
            "Localization/Textures/English/title");
  Localize& missing = element<RawImage>("没有图");
  EXPECT_EQ(missing.object().getComponent<RawImage>()->texture, "");
}

TEST_F(LocalizeElement, ABareElementLooksNothingUp) {
  element<>("血量");
  EXPECT_FALSE(Languages::isInitLanguages);
  EXPECT_EQ(countLog(LogLevel::Warning), 0);
}

TEST_F(LocalizeElement, WithoutATableEveryLabelShowsItsKey) {
  // Nothing has been looked up yet, so the table is gone before the first load; each of the two
  // labels then logs its own warning.
  std::filesystem::remove(root / "Localization" / "DefaultLanguage.txt");
  Localize& label = element<Text>("血量");
  EXPECT_EQ(label.object().getComponent<Text>()->text, "血量");
  element<Text>("购买");
  EXPECT_EQ(countLog(LogLevel::Warning, "[Localization] Localization hasn't been loaded yet."), 2);
}

TEST_F(LocalizeElement, ALanguageChangeFillsTheLabelsOnScreenAgain) {
  Localize& label = element<Text>("血量");
  Localize& gone = element<Text>("血量");
  gone.object().destroy();
  frames(1);
  Localization::setLanguage("ChineseSimplified");
  EXPECT_EQ(label.object().getComponent<Text>()->text, "生命");
  // The destroyed element has left the list, so a language change has only the living label to
  // fill.
  EXPECT_EQ(Localization::localizeObjects.size(), 1u);
}

// Init fills the registered labels, and a label's look-up would itself start Init if no language
// had been chosen. The choice must therefore count as made before the filling begins, or Init
// would run a second time.
TEST_F(LocalizeElement, ChoosingTheLanguageWhileFillingLabelsDoesNotChooseItAgain) {
  // Registered before any look-up: a bare element that later gains a text.
  Localize& label = element<>("血量");
  label.object().addComponent<Text>();
  Languages::Init();
  EXPECT_EQ(label.object().getComponent<Text>()->text, "Health");
  EXPECT_EQ(countLog(LogLevel::Info, "[Languages] Init called."), 1);
}

}  // namespace
}  // namespace outpost
