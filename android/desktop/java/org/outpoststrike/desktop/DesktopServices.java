package org.outpoststrike.desktop;

import java.util.ArrayList;
import java.util.List;
import org.outpoststrike.host.GameAnswers;
import org.outpoststrike.host.HostServices;

/**
 * The host's services on a desktop Java VM: every request is written down, as "pay(3)", and
 * videos and payments are answered at once when asked to (a fake store to play with), or only by
 * whoever holds the answers (tests).
 */
public class DesktopServices implements HostServices {
  private final GameAnswers answers;
  private final boolean answerAtOnce;
  private final List<String> requests = new ArrayList<>();

  public DesktopServices(GameAnswers answers, boolean answerAtOnce) {
    this.answers = answers;
    this.answerAtOnce = answerAtOnce;
  }

  /** The requests since the last call, in order. */
  public List<String> takeRequests() {
    synchronized (requests) {
      List<String> out = new ArrayList<>(requests);
      requests.clear();
      return out;
    }
  }

  protected void record(String request) {
    synchronized (requests) {
      requests.add(request);
    }
    System.out.println("host request: " + request);
  }

  @Override
  public void start() {
    record("start()");
  }

  @Override
  public void showRewardedVideo() {
    record("showRewardedVideo()");
    if (answerAtOnce) answers.videoWatched();
  }

  @Override
  public void showInterstitial(int placement) {
    record("showInterstitial(" + placement + ")");
  }

  @Override
  public void showBanner() {
    record("showBanner()");
  }

  @Override
  public void hideBanner() {
    record("hideBanner()");
  }

  @Override
  public void setBannerAlignment(int alignment) {
    record("setBannerAlignment(" + alignment + ")");
  }

  @Override
  public void pay(int goodsId) {
    record("pay(" + goodsId + ")");
    if (answerAtOnce) answers.paid(goodsId);
  }

  @Override
  public void openRank() {
    record("openRank()");
  }

  @Override
  public void submitScore(int rankId, int score) {
    record("submitScore(" + rankId + ", " + score + ")");
  }

  @Override
  public void openMoreGames() {
    record("openMoreGames()");
  }

  @Override
  public void openRatePage() {
    record("openRatePage()");
  }
}
