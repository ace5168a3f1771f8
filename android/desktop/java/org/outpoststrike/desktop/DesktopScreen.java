package org.outpoststrike.desktop;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import org.outpoststrike.host.HostScreen;

/**
 * The host's screen on a desktop Java VM: a UI thread of its own, as a phone has, and toasts that
 * are printed and kept in order.
 */
public final class DesktopScreen implements HostScreen, AutoCloseable {
  private final ExecutorService uiThread =
      Executors.newSingleThreadExecutor(
          task -> {
            Thread thread = new Thread(task, "ui");
            thread.setDaemon(true);
            return thread;
          });
  private final List<String> toasts = new ArrayList<>();
  private volatile Thread ui;

  @Override
  public void runOnUiThread(Runnable task) {
    uiThread.execute(
        () -> {
          ui = Thread.currentThread();
          task.run();
        });
  }

  @Override
  public void showToast(String text) {
    synchronized (toasts) {
      toasts.add(text);
    }
    System.out.println("toast: " + text);
  }

  /** The toasts shown so far, in order. */
  public List<String> toasts() {
    synchronized (toasts) {
      return new ArrayList<>(toasts);
    }
  }

  /** Waits until the UI thread has run everything handed to it so far. */
  public void drain() throws InterruptedException, ExecutionException, TimeoutException {
    uiThread.submit(() -> {}).get(10, TimeUnit.SECONDS);
  }

  /** The UI thread, once it has run something; null before. */
  public Thread uiThread() {
    return ui;
  }

  @Override
  public void close() {
    uiThread.shutdownNow();
  }
}
