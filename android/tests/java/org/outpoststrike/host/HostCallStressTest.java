package org.outpoststrike.host;

import static org.junit.Assert.assertEquals;

import java.util.concurrent.atomic.AtomicInteger;
import org.junit.Test;

/**
 * The game's JNI host called from many native threads at once: every call arrives, the failing
 * ones are logged, and nothing crashes or piles up local references (-Xcheck:jni reports that).
 */
public class HostCallStressTest {
  static native int callFromThreads(Object host, int threads, int calls);

  /** Counts what arrives; an interstitial with a negative placement throws. */
  public static final class CountingHost {
    final AtomicInteger paid = new AtomicInteger();
    final AtomicInteger messages = new AtomicInteger();
    final AtomicInteger toasts = new AtomicInteger();
    final AtomicInteger garbled = new AtomicInteger();

    public void payGoods(int goodsId) {
      paid.incrementAndGet();
    }

    public void showToastMsg(String text) {
      messages.incrementAndGet();
      if (!text.startsWith("第 ") || !text.endsWith(" 次 \ud83d\ude00")) garbled.incrementAndGet();
    }

    public void showInterstitial(int placement) {
      if (placement < 0) throw new IllegalArgumentException("placement " + placement);
    }

    public void showToast(String text) {
      toasts.incrementAndGet();
      if (!text.equals("后")) garbled.incrementAndGet();
    }
  }

  @Test
  public void manyThreadsCallTheHostAtOnce() {
    System.load(System.getProperty("outpost.stress.library"));
    final int threads = 8;
    final int calls = 250; // five kinds of call, fifty of each per thread
    CountingHost host = new CountingHost();
    int errors = callFromThreads(host, threads, calls);
    final int each = threads * calls / 5;
    assertEquals(each, host.paid.get());
    assertEquals(each, host.messages.get());
    assertEquals(each, host.toasts.get());
    assertEquals(0, host.garbled.get());
    assertEquals("a throwing and a missing method, logged each time", 2 * each, errors);
  }
}
