package org.outpoststrike.host;

/** Work the game hands to the UI thread: its native half runs once, on the thread that runs this. */
final class NativeTask implements Runnable {
  private long task;

  NativeTask(long task) {
    this.task = task;
  }

  @Override
  public void run() {
    long toRun;
    synchronized (this) {
      toRun = task;
      task = 0;
    }
    if (toRun != 0) GameLibrary.runTask(toRun);
  }
}
