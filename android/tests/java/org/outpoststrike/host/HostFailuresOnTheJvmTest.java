package org.outpoststrike.host;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import org.junit.Test;
import org.outpoststrike.desktop.DesktopServices;

/** A Java host that fails: the failure is logged with the method's name and the game goes on. */
public class HostFailuresOnTheJvmTest {
  @Test
  public void aJavaMethodThatThrowsIsLoggedAndTheGameGoesOn() {
    try (JvmGame game =
        new JvmGame(
            answers ->
                new DesktopServices(answers, false) {
                  @Override
                  public void showBanner() {
                    throw new IllegalStateException("no banner today");
                  }
                })) {
      game.openMenu();
      game.services.takeRequests();
      game.log();
      game.run("call Sdk GameSdkBridge showBanner");
      String log = game.log();
      assertTrue(
          log,
          log.contains(
              "\"host call showBanner failed: java.lang.IllegalStateException: no banner today\""));
      game.run("frames 5");
      game.run("call Sdk GameSdkBridge hideBanner");
      assertEquals(Arrays.asList("hideBanner()"), game.services.takeRequests());
    }
  }

  @Test
  public void aHostWithoutTheMethodsIsLoggedCallByCallAndTheGameGoesOn() {
    try (JvmGame game = new JvmGame(answers -> new DesktopServices(answers, false), new Object())) {
      game.openMenu();
      game.run("call Sdk GameSdkBridge showInterstitial 0");
      game.run("call Sdk GameSdkBridge showGameMessage 您的金币不足");
      String log = game.log();
      assertTrue(
          log,
          log.contains(
              "\"host call showInterstitial(I)V failed: java.lang.NoSuchMethodError: "));
      assertTrue(log, log.contains("host call showToastMsg(Ljava/lang/String;)V failed"));
      assertEquals("5", game.run("frames 4"));
    }
  }
}
