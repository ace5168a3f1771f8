package org.outpoststrike.host;

/**
 * The game's native library: the game it runs and the way the host's answers go back in. Load it
 * once per process before anything else here is used.
 */
public final class GameLibrary {
  private GameLibrary() {}

  /** Loads the library installed with the app (Android: lib/ of the APK; desktop: java.library.path). */
  public static void loadInstalled(String name) {
    System.loadLibrary(name);
  }

  /** Loads the library from a file; a relative path is taken from the working folder. */
  public static void loadFile(String path) {
    System.load(new java.io.File(path).getAbsolutePath());
  }

  /** The object whose public methods the game's host calls go to; set it before the game starts. */
  public static native void setHost(Object host);

  /** Runs the whole game with the program's command-line words; returns its exit code. */
  public static native int run(String[] args);

  /** Opens a headless game session driven by {@link #command}, in place of one still open. */
  public static native boolean open(String[] args);

  /** Runs one automation console line on the open session and returns its JSON result line. */
  public static native String command(String line);

  /** Ends the open session, if any. */
  public static native void close();

  /** An answer of the host, delivered on the game's next frame; from any thread. */
  static native void sendToGame(String object, String method, String text);

  /** Runs the native half of a {@link NativeTask}. */
  static native void runTask(long task);
}
