package org.outpoststrike.host;

/**
 * The object the game's host calls land on. The game calls these public methods by name, with
 * int and String arguments, so their names and parameters are the game's protocol and must not
 * change; advertising and payment go on to the {@link HostServices}, the UI thread and toasts to
 * the {@link HostScreen}.
 */
public class GameHost {
  private final HostServices services;
  private final HostScreen screen;

  public GameHost(HostServices services, HostScreen screen) {
    this.services = services;
    this.screen = screen;
  }

  public void initSdk() {
    services.start();
  }

  public void showRewardVideo() {
    services.showRewardedVideo();
  }

  public void showInterstitial(int placement) {
    services.showInterstitial(placement);
  }

  public void showBanner() {
    services.showBanner();
  }

  public void hideBanner() {
    services.hideBanner();
  }

  public void setBannerAlignType(int alignment) {
    services.setBannerAlignment(alignment);
  }

  public void payGoods(int goodsId) {
    services.pay(goodsId);
  }

  public void openRank() {
    services.openRank();
  }

  public void submitScoreToRank(int rankId, int score) {
    services.submitScore(rankId, score);
  }

  public void openMoreGames() {
    services.openMoreGames();
  }

  public void openReteGame() {
    services.openRatePage();
  }

  /** The game's own message to the player. */
  public void showToastMsg(String text) {
    screen.showToast(text);
  }

  /** Work of the game for the UI thread. */
  public void runOnUiThread(Runnable task) {
    screen.runOnUiThread(task);
  }

  /** A toast the game shows from the UI thread. */
  public void showToast(String text) {
    screen.showToast(text);
  }
}
