/*
 * Runs the main menu: switches between panels by index, keeps the settings sliders in step with
 * the preference store, sells and selects guns, and starts the play scenes. ChangeToSpecific is
 * the common step behind the panel buttons, and the m_currentPanel it sets decides what
 * NextButtonFun does. Mission, mode and gun choices are held in MissionSelect, ModeChoosed and
 * GunChoosed until a later click acts on them. Cash, owned guns and the carried gun live in the
 * preference store and are read back whenever something is drawn from them.
 */
#include "frontend/MainMenuManager.h"

#include <array>
#include <charconv>
#include <string>

#include "localization/Localization.h"
#include "modes/SavedProgress.h"
#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiImage.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {

// LoadingProgress reaches the menu through this to go back to panel 0 when a scene load fails.
Ref<MainMenuManager> MainMenuManager::instance;

OUTPOST_COMPONENT(MainMenuManager);

namespace {

constexpr int kMissionButtons = 20;
// Indexed by gun number. Entry 0 is a placeholder that keeps the numbering aligned: gunPrice
// refuses gun 0, which onStart gives to the player.
constexpr std::array<int, 5> kGunPrices{0, 4000, 6000, 8000, 12000};

// A slider's value as the settings labels show it: the shortest text that reads back the same.
std::string numberText(float value) {
  // to_chars writes no terminator, so the string is built from the start and end pointers. A
  // float's shortest form fits easily in 32 characters; 50.0f gives "50".
  std::array<char, 32> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

// An unset reference is skipped, so a menu without one of these objects still works.
void showObject(const Ref<SceneObject>& object, bool show) {
  if (SceneObject* o = object.get()) o->setActive(show);
}

}  // namespace

// The strings are the names by which members are reached at run time, as in the console's field
// and method commands, so keep a string stable when its C++ member is renamed.
void MainMenuManager::describe(TypeBuilder<MainMenuManager>& t) {
  t.field("Panels", &MainMenuManager::Panels)
      .field("Bars", &MainMenuManager::Bars)
      .readOnly("m_currentPanel", &MainMenuManager::m_currentPanel)
      .staticField("instance", &MainMenuManager::instance, true)
      .field("NextBtn", &MainMenuManager::NextBtn)
      .field("GunsStatus", &MainMenuManager::GunsStatus)
      .field("BuyBtn", &MainMenuManager::BuyBtn)
      .field("SelectButton", &MainMenuManager::SelectButton)
      .field("TotalText", &MainMenuManager::TotalText)
      .field("GunPrice", &MainMenuManager::GunPrice)
      .field("SettingSensText", &MainMenuManager::SettingSensText)
      .field("SettingAudioText", &MainMenuManager::SettingAudioText)
      .field("SettingSensSlider", &MainMenuManager::SettingSensSlider)
      .field("SettingAudioSlider", &MainMenuManager::SettingAudioSlider)
      .field("LoadingScreen", &MainMenuManager::LoadingScreen)
      .field("Missions", &MainMenuManager::Missions)
      .field("ModeChoosed", &MainMenuManager::ModeChoosed)
      .field("MissionSelect", &MainMenuManager::MissionSelect)
      .field("GunChoosed", &MainMenuManager::GunChoosed)
      .field("PriceParts", &MainMenuManager::PriceParts)
      .field("SelectedMarks", &MainMenuManager::SelectedMarks)
      .method("MainPlayFun", &MainMenuManager::MainPlayFun)
      .method("WeaponBtnFun", &MainMenuManager::WeaponBtnFun)
      .method("SettingBtnFun", &MainMenuManager::SettingBtnFun)
      .method("MissionBtnFun", &MainMenuManager::MissionBtnFun)
      .method("BackBtnFun", &MainMenuManager::BackBtnFun)
      .method("ChangeToSpecific", &MainMenuManager::ChangeToSpecific)
      .method("ModeSelectionBtn", &MainMenuManager::ModeSelectionBtn)
      .method("MissionSpecificButtonCode", &MainMenuManager::MissionSpecificButtonCode)
      .method("NextButtonFun", &MainMenuManager::NextButtonFun)
      .method("SurvivalButtonFun", &MainMenuManager::SurvivalButtonFun)
      .method("ShowClickedGun", &MainMenuManager::ShowClickedGun)
      .method("BuyGunButton", &MainMenuManager::BuyGunButton)
      .method("SelectGunButton", &MainMenuManager::SelectGunButton)
      .method("buyVideobuyReward", &MainMenuManager::buyVideobuyReward)
      .method("ShowRewardedVideo", &MainMenuManager::ShowRewardedVideo)
      .method("AudioListenerValue", &MainMenuManager::AudioListenerValue)
      .method("SensListenerValue", &MainMenuManager::SensListenerValue)
      .method("ModeBtnFun", &MainMenuManager::ModeBtnFun)
      .method("GameMenu", &MainMenuManager::GameMenu)
      .method("RateUsFun", &MainMenuManager::RateUsFun)
      .method("AdsAfterTime", &MainMenuManager::AdsAfterTime);
}

// Gives no price for gun 0, for -1 (nothing chosen) or past the table: gunPrice(4) is 12000,
// gunPrice(5) is empty.
std::optional<int> MainMenuManager::gunPrice(int gun) {
  if (gun < 1 || gun >= int(kGunPrices.size())) return std::nullopt;
  return kGunPrices.at(std::size_t(gun));
}

// ---------------------------------------------------------------- start-up and frames

void MainMenuManager::onStart() {
  // The first menu to start holds the reference; a later one does not replace it while it is set.
  if (!instance) instance = this;
  world().setTimeScale(1);  // a failed mission leaves the game paused
  PreferenceStore& prefs = world().prefs();
  // Written at every start, so gun 0 counts as owned even with an empty store.
  prefs.writeInt(SavedProgress::gunKey(0), 1);
  // The slider is moved first because AudioListenerValue reads the level back from it to fill the
  // label and set the audio.
  if (float volume = prefs.readFloat(SavedProgress::Volume); volume != 0) {
    SettingAudioSlider->setValueQuietly(volume);
    AudioListenerValue();
  }
  if (float sensitivity = prefs.readFloat(SavedProgress::Senstivity); sensitivity != 0) {
    SettingSensSlider->setValueQuietly(sensitivity);
    SensListenerValue();
  }
  // -1 means nothing chosen yet: NextButtonFun will not start a mission until a mission button has
  // replaced it.
  MissionSelect = -1;
  GunChoosed = -1;
}

void MainMenuManager::onFrame() {
  // Refreshed from the store each frame, so code that spends or adds cash need not touch the
  // label.
  TotalText->text = std::to_string(world().prefs().readInt(SavedProgress::TotalCash));
}

// ---------------------------------------------------------------- settings

void MainMenuManager::AudioListenerValue() {
  const float value = SettingAudioSlider->value();
  SettingAudioText->text = numberText(value);
  // The slider counts in percent: 50 becomes a master volume of 0.5. Without an audio world the
  // label and the stored value are still updated.
  if (AudioWorld* audio = AudioWorld::of(world())) audio->setMasterVolume(value / 100);
  world().prefs().writeFloat(SavedProgress::Volume, value);
}

void MainMenuManager::SensListenerValue() {
  const float value = SettingSensSlider->value();
  SettingSensText->text = numberText(value);
  world().prefs().writeFloat(SavedProgress::Senstivity, value);
}

// ---------------------------------------------------------------- panels

void MainMenuManager::ChangeToSpecific(int index) {
  m_currentPanel = index;
  // Both shop buttons go away on every panel change; ShowClickedGun brings back the one that fits.
  showObject(BuyBtn, false);
  showObject(SelectButton, false);
  for (std::size_t i = 0; i < Panels.size(); ++i) {
    showObject(Panels[i], int(i) == index);
    showObject(NextBtn, index == 2 || index == 3);
  }
  // Any panel change returns to mode 1, so a mode has to be picked after panel 2 is open.
  ModeChoosed = 1;
}

// Switches just the image component, leaving the Bars object and its children active.
void MainMenuManager::setBarsImage(bool on) {
  if (SceneObject* bars = Bars.get())
    if (UiImage* image = bars->getComponent<UiImage>()) image->setEnabled(on);
}

void MainMenuManager::MainPlayFun() {
  showObject(Bars, true);
  ChangeToSpecific(2);
}

void MainMenuManager::WeaponBtnFun() {
  // Must come before ShowClickedGun, whose Buy or Select button it would otherwise hide again.
  ChangeToSpecific(1);
  ShowClickedGun(0);
  setBarsImage(true);
}

void MainMenuManager::SettingBtnFun() {
  ChangeToSpecific(4);
}

void MainMenuManager::BackBtnFun() {
  ChangeToSpecific(0);
  setBarsImage(false);
}

void MainMenuManager::MissionBtnFun() {
  ChangeToSpecific(3);
  SceneObject& missions = *Missions;
  // Starts at 1, leaving child 0 as the scene has it. With 3 levels unlocked, children 1 to 3
  // become clickable and 4 to 19 are faded to half.
  for (int i = 1; i < kMissionButtons; ++i) {
    const int unlocked = world().prefs().readInt(SavedProgress::LevelUnlocked);
    // Children are numbered without gaps, so the first missing one means the rest are missing too;
    // one log line is enough.
    if (std::size_t(i) >= missions.childCount()) {
      log::error("MainMenuManager: Missions has no button for mission " + std::to_string(i));
      return;
    }
    SceneObject& child = missions.childAt(std::size_t(i));
    if (i > unlocked) {
      if (CanvasGroup* group = child.getComponent<CanvasGroup>()) group->setAlpha(0.5f);
    } else if (Button* button = child.getComponent<Button>()) {
      button->interactable = true;
    }
  }
}

// ---------------------------------------------------------------- mode and mission

void MainMenuManager::ModeSelectionBtn(int Index) {
  ModeChoosed = Index;
}

void MainMenuManager::MissionSpecificButtonCode(int indx) {
  MissionSelect = indx;
}

void MainMenuManager::NextButtonFun() {
  if (m_currentPanel == 2) {
    // MissionBtnFun moves to panel 3 and sets the mode back to 1, so the survival test below
    // fails, while the panel 3 test already sees the new panel in this same click.
    if (ModeChoosed == 1) MissionBtnFun();
    if (ModeChoosed == 2) SurvivalButtonFun();
  }
  if (m_currentPanel == 3 && MissionSelect != -1) {
    world().prefs().writeInt(SavedProgress::SelectedLevel, MissionSelect);
    // Shown before the load is requested: enabling the screen makes LoadingProgress empty its bar
    // and note the failure count against which a failed load is recognised.
    showObject(LoadingScreen, true);
    world().loadScene(1, true);
  }
}

void MainMenuManager::SurvivalButtonFun() {
  showObject(LoadingScreen, true);
  world().loadScene(2, true);
}

// ---------------------------------------------------------------- gun shop

void MainMenuManager::ShowClickedGun(int val) {
  // A bad number leaves the display and GunChoosed as they were.
  if (val < 0 || std::size_t(val) >= GunsStatus.size()) {
    log::error("MainMenuManager: no gun on display for gun " + std::to_string(val));
    return;
  }
  // Set before showOwnership, which compares it with the carried gun to choose the label.
  GunChoosed = val;
  for (std::size_t i = 0; i < GunsStatus.size(); ++i) showObject(GunsStatus[i], int(i) == val);
  if (world().prefs().readInt(SavedProgress::gunKey(val)) == 1) {
    showObject(SelectButton, true);
    showObject(BuyBtn, false);
    showOwnership(true);
    return;
  }
  showObject(BuyBtn, true);
  showObject(SelectButton, false);
  showOwnership(false);
  if (std::optional<int> price = gunPrice(val)) GunPrice->text = std::to_string(*price);
}

void MainMenuManager::showOwnership(bool owned) {
  const int selected = world().prefs().readInt(SavedProgress::SelectedGun);
  // An owned gun has no price to pay: the label says whether it is the one carried.
  if (owned && GunPrice)
    GunPrice->text = Localization::Get(selected == GunChoosed ? "已选择" : "已拥有");
  // The marks follow the stored SelectedGun, not the gun on display: looking at gun 3 while
  // carrying gun 1 marks gun 1.
  for (const Ref<SceneObject>& part : PriceParts) showObject(part, !owned);
  for (std::size_t i = 0; i < SelectedMarks.size(); ++i)
    showObject(SelectedMarks[i], int(i) == selected);
}

void MainMenuManager::BuyGunButton() {
  const std::optional<int> price = gunPrice(GunChoosed);
  PreferenceStore& prefs = world().prefs();
  // The ownership write is handed to spendCash together with the price, so payment and gun are
  // dealt with in one call. Without a price, spendCash is not called at all.
  if (price && SavedProgress::spendCash(
                   prefs, *price, [&] { prefs.writeInt(SavedProgress::gunKey(GunChoosed), 1); })) {
    // Shows the gun again, now read as owned, which swaps Buy for Select.
    ShowClickedGun(GunChoosed);
    return;
  }
  GameSdkBridge::Instance().showGameMessage("您的金币不足");
}

void MainMenuManager::SelectGunButton() {
  // Stored before showOwnership, which reads SelectedGun back for the label and the marks.
  world().prefs().writeInt(SavedProgress::SelectedGun, GunChoosed);
  if (GunChoosed >= 0 && world().prefs().readInt(SavedProgress::gunKey(GunChoosed)) == 1)
    showOwnership(true);
}

void MainMenuManager::buyVideobuyReward() {
  if (GunChoosed != 2) return;
  PreferenceStore& prefs = world().prefs();
  prefs.writeTogether([&] {
    // Ownership comes first because SelectGunButton checks this key before it redraws.
    prefs.writeInt(SavedProgress::gunKey(2), 1);
    SelectGunButton();
  });
}

void MainMenuManager::ShowRewardedVideo() {
  // The new total appears through onFrame.
  SavedProgress::addCash(world().prefs(), 100);
}

// ---------------------------------------------------------------- host

void MainMenuManager::ModeBtnFun() {
  GameSdkBridge::Instance().openMoreGames();
}

void MainMenuManager::GameMenu() {
  GameSdkBridge::Instance().openMoreGames();
}

void MainMenuManager::RateUsFun() {
  GameSdkBridge::Instance().openReteGame();
}

void MainMenuManager::AdsAfterTime() {
  log::info("requesting banner 22222222222222222222222222222222");
}

}  // namespace outpost
