package org.outpoststrike.host;

import static org.junit.Assert.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.outpoststrike.desktop.DesktopScreen;
import org.outpoststrike.desktop.DesktopServices;

/**
 * The game's library loaded into this Java VM with a desktop host that answers only when a test
 * does, and one headless game session over it, driven through the automation console.
 */
final class JvmGame implements AutoCloseable {
  private static boolean loaded;

  final GameAnswers answers = new GameAnswers();
  final RecordingScreen screen = new RecordingScreen();
  final DesktopServices services;

  /** A session with these services, made from the answers; the game in Chinese. */
  JvmGame(java.util.function.Function<GameAnswers, DesktopServices> services) {
    this(services, null);
  }

  JvmGame() {
    this(answers -> new DesktopServices(answers, false));
  }

  /** With `host` in place of a GameHost over the services, when not null. */
  JvmGame(java.util.function.Function<GameAnswers, DesktopServices> services, Object host) {
    loadLibrary();
    this.services = services.apply(answers);
    GameLibrary.setHost(host != null ? host : new GameHost(this.services, screen));
    assertTrue(
        GameLibrary.open(new String[] {"--headless", "--fresh", "--language", "ChineseSimplified"}));
  }

  static synchronized void loadLibrary() {
    if (loaded) return;
    GameLibrary.loadFile(System.getProperty("outpost.library"));
    loaded = true;
  }

  /** Runs a console line that must succeed and returns its value as JSON text. */
  String run(String line) {
    String result = GameLibrary.command(line);
    String ok = "{\"ok\":true,\"value\":";
    assertTrue(line + " gave " + result, result.startsWith(ok) && result.endsWith("}"));
    return result.substring(ok.length(), result.length() - 1);
  }

  /** The log lines since last asked, as the console's JSON. */
  String log() {
    return run("log");
  }

  /** The log lines since last asked, after one more frame has taken what was sent. */
  String logAfterAFrame() {
    run("frames 1");
    return log();
  }

  /** The menu, with the login gifts all taken so that none is in the way. */
  void openMenu() {
    run("pref set totalRewardGet int 7");
    run("load 0");
  }

  @Override
  public void close() {
    GameLibrary.close();
    GameLibrary.setHost(null);
    screen.close();
  }

  /** The desktop's UI thread, noting on which thread each toast came. */
  static final class RecordingScreen implements HostScreen, AutoCloseable {
    private final DesktopScreen screen = new DesktopScreen();
    private final List<String> toastThreads = new ArrayList<>();

    @Override
    public void runOnUiThread(Runnable task) {
      screen.runOnUiThread(task);
    }

    @Override
    public void showToast(String text) {
      synchronized (toastThreads) {
        toastThreads.add(Thread.currentThread().getName());
      }
      screen.showToast(text);
    }

    /** The toasts shown, once the UI thread has run what it was given. */
    List<String> toasts() throws Exception {
      screen.drain();
      return screen.toasts();
    }

    List<String> toastThreads() throws Exception {
      screen.drain();
      synchronized (toastThreads) {
        return new ArrayList<>(toastThreads);
      }
    }

    @Override
    public void close() {
      screen.close();
    }
  }
}
