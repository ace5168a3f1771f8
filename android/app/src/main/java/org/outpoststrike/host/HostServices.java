package org.outpoststrike.host;

/**
 * The host's advertising, payment and ranking services: where a real ad or payment SDK plugs in.
 * The game calls them on its own thread and waits for nothing; results go back through {@link
 * GameAnswers}, from any thread, and only for success (a skipped video or a failed payment sends
 * nothing).
 */
public interface HostServices {
  /** Once per process, when the game starts its services. */
  void start();

  /** Plays a rewarded video; when it was watched to the end, {@link GameAnswers#videoWatched}. */
  void showRewardedVideo();

  /** Shows a full-screen advert; the game passes 0. */
  void showInterstitial(int placement);

  void showBanner();

  void hideBanner();

  /** Places the banner: 0 bottom middle, 1 bottom left, 2 bottom right, 3 to 5 the same on top. */
  void setBannerAlignment(int alignment);

  /** Takes the payment for goods; when paid, {@link GameAnswers#paid} with the same id. */
  void pay(int goodsId);

  void openRank();

  void submitScore(int rankId, int score);

  void openMoreGames();

  /** Opens the page where the player rates the game. */
  void openRatePage();
}
