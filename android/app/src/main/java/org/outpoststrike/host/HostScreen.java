package org.outpoststrike.host;

/** What the host shows around the game: its UI thread and its short toasts. */
public interface HostScreen {
  /** Runs the task later on the UI thread; from any thread. */
  void runOnUiThread(Runnable task);

  /** Shows the text as a short toast; from any thread. */
  void showToast(String text);
}
