package org.outpoststrike.host;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;

/** The menu's coin store paying through the Java host. */
public class CoinStoreOnTheJvmTest {
  private JvmGame game;

  @Before
  public void openTheStore() {
    game = new JvmGame();
    game.openMenu();
    game.run("click Canvas/Main/CoinStoreBtn");
    game.run("frames 1");
    assertTrue(game.run("ui CoinStorePanel").contains("\"visible\":true"));
    game.services.takeRequests();
  }

  @After
  public void close() {
    game.close();
  }

  private int cash() {
    return Integer.parseInt(game.run("pref get TotalCash int"));
  }

  /** What a row's buy button does (the rows share one name, so no path tells them apart). */
  private void buy(int id) {
    game.run("call CoinStorePanel/Backdrop/Card/Panel NeiGouPanel Buy " + id);
  }

  @Test
  public void aPaymentOfPackThreeConfirmedInJavaCreditsItOnce() {
    final int before = cash();
    buy(3);
    assertEquals(Arrays.asList("pay(3)"), game.services.takeRequests());
    game.run("frames 1");
    assertEquals("nothing before the host confirms", before, cash());

    game.answers.paid(3);
    game.run("frames 1");
    assertEquals(before + 7000, cash());
    game.answers.paid(3);
    game.run("frames 1");
    assertEquals("a second confirmation pays nothing", before + 7000, cash());
  }

  @Test
  public void theFreePackIsAVideoWatchedInJava() {
    final int before = cash();
    buy(999);
    assertEquals(Arrays.asList("showRewardedVideo()"), game.services.takeRequests());
    game.answers.videoWatched();
    game.run("frames 1");
    assertEquals(before + 250, cash());
  }
}
