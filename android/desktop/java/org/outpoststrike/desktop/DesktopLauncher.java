package org.outpoststrike.desktop;

import org.outpoststrike.host.GameAnswers;
import org.outpoststrike.host.GameHost;
import org.outpoststrike.host.GameLibrary;

/**
 * Starts the game through its shared library on a desktop Java VM, with the Java host an
 * Android phone would have and a fake store that answers at once. The words are the game's own
 * command line. The library is the file named by -Doutpost.library, else "outpost" on
 * java.library.path.
 */
public final class DesktopLauncher {
  private DesktopLauncher() {}

  public static void main(String[] args) {
    String library = System.getProperty("outpost.library");
    if (library != null) {
      GameLibrary.loadFile(library);
    } else {
      GameLibrary.loadInstalled("outpost");
    }
    int exitCode;
    try (DesktopScreen screen = new DesktopScreen()) {
      GameAnswers answers = new GameAnswers();
      GameLibrary.setHost(new GameHost(new DesktopServices(answers, true), screen));
      exitCode = GameLibrary.run(args);
    }
    System.exit(exitCode);
  }
}
