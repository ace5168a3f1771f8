// The menu of scene 0: its five panels, the choice of mode and mission, the gun shop, the two
// settings, the coin balance and the start of the chosen scene behind the loading screen.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Slider;
class Text;

class MainMenuManager : public Component {
 public:
  std::vector<Ref<SceneObject>> Panels;  // 0 main, 1 gun shop, 2 mode, 3 mission, 4 settings
  Ref<SceneObject> Bars;                 // decoration with an image, shown once play is chosen

 private:
  int m_currentPanel = 0;

 public:
  static Ref<MainMenuManager> instance;  // the first live menu manager
  Ref<SceneObject> NextBtn;
  std::vector<Ref<SceneObject>> GunsStatus;  // the gun on display, one per menu gun number
  Ref<SceneObject> BuyBtn;
  Ref<SceneObject> SelectButton;
  Ref<Text> TotalText;
  Ref<Text> GunPrice;
  Ref<Text> SettingSensText;
  Ref<Text> SettingAudioText;
  Ref<Slider> SettingSensSlider;
  Ref<Slider> SettingAudioSlider;
  Ref<SceneObject> LoadingScreen;
  Ref<SceneObject> Missions;  // its children 0 to 19 are the buttons of missions 0 to 19
  int ModeChoosed = 1;        // 1 missions, 2 survival
  int MissionSelect = -1;     // -1: no mission chosen
  int GunChoosed = -1;        // -1: no gun on display
  // The shop's presentation: what goes with a price (its caption, the coin), hidden for an owned
  // gun, whose label says "Owned" or "Selected" instead; and one mark per gun button, shown on
  // the selected one.
  std::vector<Ref<SceneObject>> PriceParts;
  std::vector<Ref<SceneObject>> SelectedMarks;

  // The price of a gun of the shop, by menu number; none for gun 0 and numbers outside the shop.
  static std::optional<int> gunPrice(int gun);

  void onStart() override;
  void onFrame() override;

  void MainPlayFun();
  void WeaponBtnFun();
  void SettingBtnFun();
  void MissionBtnFun();
  void BackBtnFun();
  void ChangeToSpecific(int index);
  void ModeSelectionBtn(int Index);
  void MissionSpecificButtonCode(int indx);
  void NextButtonFun();
  void SurvivalButtonFun();
  void ShowClickedGun(int val);
  void BuyGunButton();
  void SelectGunButton();
  void buyVideobuyReward();
  void ShowRewardedVideo();
  void AudioListenerValue();
  void SensListenerValue();
  void ModeBtnFun();
  void GameMenu();
  void RateUsFun();
  void AdsAfterTime();

  int currentPanel() const { return m_currentPanel; }

  static void describe(TypeBuilder<MainMenuManager>& t);

 private:
  void setBarsImage(bool on);
  // The owned gun's label and the mark on the selected gun's button.
  void showOwnership(bool owned);
};

}  // namespace outpost
