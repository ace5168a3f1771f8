package org.outpoststrike;

import android.app.Activity;
import android.widget.Toast;
import org.outpoststrike.host.HostScreen;

/** The host's screen on a phone: the activity's UI thread and Android's own short toasts. */
final class ActivityScreen implements HostScreen {
  private final Activity activity;

  ActivityScreen(Activity activity) {
    this.activity = activity;
  }

  @Override
  public void runOnUiThread(Runnable task) {
    activity.runOnUiThread(task);
  }

  @Override
  public void showToast(final String text) {
    // A toast is made on the UI thread, whichever thread asks for it.
    activity.runOnUiThread(
        new Runnable() {
          @Override
          public void run() {
            Toast.makeText(activity.getApplicationContext(), text, Toast.LENGTH_SHORT).show();
          }
        });
  }
}
