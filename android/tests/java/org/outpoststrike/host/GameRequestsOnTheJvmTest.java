package org.outpoststrike.host;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/** The game's requests reach the Java host by name with their arguments, and texts cross intact. */
public class GameRequestsOnTheJvmTest {
  private JvmGame game;

  @Before
  public void open() {
    game = new JvmGame();
    game.openMenu();
  }

  @After
  public void close() {
    game.close();
  }

  @Test
  public void theMenuStartsTheHostAndTheBridgesRequestsArriveByName() throws Exception {
    assertEquals(Arrays.asList("start()"), game.services.takeRequests());
    for (String request :
        new String[] {
          "showBanner", "hideBanner", "showInterstitial 0", "setBannerAlignType 4", "openMoreGames",
          "openReteGame", "openRank", "showGameMessage 您的金币不足"
        }) {
      game.run("call Sdk GameSdkBridge " + request);
    }
    assertEquals(
        Arrays.asList(
            "showBanner()",
            "hideBanner()",
            "showInterstitial(0)",
            "setBannerAlignment(4)",
            "openMoreGames()",
            "openRatePage()",
            "openRank()"),
        game.services.takeRequests());
    assertEquals(Arrays.asList("您的金币不足"), game.screen.toasts());
    assertFalse("no host call failed: " + game.log(), game.log().contains("\"error\""));
  }

  @Test
  public void aToastOfTheBackKeyIsShownFromTheUiThread() throws Exception {
    game.run("key Escape press");
    game.run("frames 1");
    assertEquals(Arrays.asList("再次点击返回退出游戏"), game.screen.toasts());
    assertEquals(Arrays.asList("ui"), game.screen.toastThreads());
  }

  @Test
  public void textsCrossAsUtf8BothWaysBeyondTheBasicPlaneAndWithNul() throws Exception {
    String text = "金币 \ud83d\ude00 é";
    game.run("call Sdk GameSdkBridge showGameMessage \"" + text + "\"");
    assertEquals(Arrays.asList(text), game.screen.toasts());

    game.log();
    game.answers.restored(7);
    game.answers.send("Sdk", "SdkCallRestoreSuccess", "8 \ud83d\ude00 金币");
    game.answers.send("Sdk", "SdkCallRestoreSuccess", "a\u0000b");
    String log = game.logAfterAFrame();
    assertTrue(log, log.contains("恢复内购成功!!!!! == 7\""));
    assertTrue(log, log.contains("恢复内购成功!!!!! == 8 \ud83d\ude00 金币\""));
    assertTrue(log, log.contains("恢复内购成功!!!!! == a\\u0000b\""));
  }

  @Test
  public void aMessageThatIsNoAnswerIsRefused() throws Exception {
    game.log();
    game.answers.send("Canvas", "QuitApp", "");
    game.answers.send("Sdk", "initGameSdk", "");
    String log = game.logAfterAFrame();
    assertTrue(log, log.contains("host answer refused: QuitApp to 'Canvas' is not an answer"));
    assertTrue(log, log.contains("host answer refused: initGameSdk to 'Sdk' is not an answer"));
    assertTrue(game.run("state").contains("\"quitRequested\":false"));
  }
}
