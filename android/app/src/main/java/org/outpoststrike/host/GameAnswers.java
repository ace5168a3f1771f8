package org.outpoststrike.host;

/**
 * The answers the host sends the game. Each may be sent from any thread; the game takes it on its
 * next frame.
 */
public final class GameAnswers {
  /** The game's SDK object, which takes every answer but the advert network's events. */
  public static final String SDK = "Sdk";
  /** The objects that take the advert network's events: the mission scene's and the survival's. */
  public static final String MISSION_MANAGER = "LevelManager";

  public static final String SURVIVAL_MANAGER = "Manager";

  public void videoWatched() {
    GameLibrary.sendToGame(SDK, "SdkCallVideoSuccess", "");
  }

  public void paid(int goodsId) {
    GameLibrary.sendToGame(SDK, "SdkCallPaySuccess", Integer.toString(goodsId));
  }

  public void restored(int goodsId) {
    GameLibrary.sendToGame(SDK, "SdkCallRestoreSuccess", Integer.toString(goodsId));
  }

  /** The app went to the background. */
  public void pauseGame() {
    GameLibrary.sendToGame(SDK, "SdkCallPauseGame", "");
  }

  /** The app came back. */
  public void resumeGame() {
    GameLibrary.sendToGame(SDK, "SdkCallResumeGame", "");
  }

  public void shareSucceeded() {
    GameLibrary.sendToGame(SDK, "SdkCallShareSuccess", "");
  }

  public void shareFailed() {
    GameLibrary.sendToGame(SDK, "SdkCallShareFail", "");
  }

  /** An event of the advert network ("REWARDAPPROVED", "LOADED", ...) for the scene's manager. */
  public void adEvent(String manager, String event) {
    GameLibrary.sendToGame(manager, "onAppLovinEventReceived", event);
  }

  /** Anything else, as the game's messages are named; the game refuses what is not an answer. */
  public void send(String object, String method, String text) {
    GameLibrary.sendToGame(object, method, text);
  }
}
