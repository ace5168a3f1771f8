package org.outpoststrike.host;

/**
 * The services of a build with no advertising or payment SDK plugged in, as the desktop game is:
 * no adverts, a rewarded video counts as watched at once, and payments are refused with a toast.
 */
public class OfflineServices implements HostServices {
  /** The toast of a refused payment, a text of the game's own tables. */
  public static final String NOT_AVAILABLE = "此版本中不可用";

  private final GameAnswers answers;
  private final HostScreen screen;

  public OfflineServices(GameAnswers answers, HostScreen screen) {
    this.answers = answers;
    this.screen = screen;
  }

  @Override
  public void start() {}

  @Override
  public void showRewardedVideo() {
    answers.videoWatched();
  }

  @Override
  public void showInterstitial(int placement) {}

  @Override
  public void showBanner() {}

  @Override
  public void hideBanner() {}

  @Override
  public void setBannerAlignment(int alignment) {}

  @Override
  public void pay(int goodsId) {
    screen.showToast(NOT_AVAILABLE);
  }

  @Override
  public void openRank() {}

  @Override
  public void submitScore(int rankId, int score) {}

  @Override
  public void openMoreGames() {}

  @Override
  public void openRatePage() {}
}
