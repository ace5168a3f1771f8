package org.outpoststrike.host;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/** A death in a mission scene, with the revive's video and the advert network's events in Java. */
public class ReviveOnTheJvmTest {
  private static final String PLAYER = "PlayerRig/Player PlayerVitals";
  private JvmGame game;

  @Before
  public void playAMission() {
    game = new JvmGame();
    game.run("load 1");
    game.run("seconds 1.5");
    game.run("call " + PLAYER + " ApplyDamage 1000");
    game.run("frames 1");
    assertTrue(game.run("ui HUD/RevivePanel").contains("\"visible\":true"));
    assertEquals("0.0", game.run("timescale"));
    game.services.takeRequests();
  }

  @After
  public void close() {
    game.close();
  }

  @Test
  public void aVideoWatchedInJavaRevivesTheDeadPlayer() throws Exception {
    game.run("click HUD/RevivePanel/Card/Revive");
    game.run("frames 1");
    assertEquals(Arrays.asList("showRewardedVideo()"), game.services.takeRequests());
    assertEquals("0.0", game.run("timescale"));

    // A real advert SDK answers from a thread of its own.
    Thread sdk = new Thread(game.answers::videoWatched, "advert sdk");
    sdk.start();
    sdk.join();
    game.run("frames 1");
    assertEquals("100.0", game.run("get " + PLAYER + " hitPoints"));
    assertTrue(game.run("ui HUD/RevivePanel").contains("\"visible\":false"));
    assertEquals("1.0", game.run("timescale"));
  }

  @Test
  public void aRewardEventAfterTheFailurePanelLeavesThePanelAndTheDeadPlayer() throws Exception {
    game.run("click HUD/RevivePanel/Card/GiveUp");
    assertTrue(game.run("ui HUD/MissionFailed").contains("\"visible\":true"));
    game.log();

    game.answers.adEvent(GameAnswers.MISSION_MANAGER, "REWARDAPPROVED");
    game.answers.adEvent(GameAnswers.MISSION_MANAGER, "REWARDAPPROVEDINFO");
    String log = game.logAfterAFrame();
    assertTrue(game.run("ui HUD/MissionFailed").contains("\"visible\":true"));
    assertTrue(game.run("ui HUD/RevivePanel").contains("\"visible\":false"));
    assertEquals("0.0", game.run("get " + PLAYER + " hitPoints"));
    assertEquals("0.0", game.run("timescale"));
    assertTrue(log, log.contains("no revive on offer"));
  }
}
