package org.outpoststrike;

import android.os.Bundle;
import org.libsdl.app.SDLActivity;
import org.outpoststrike.host.GameAnswers;
import org.outpoststrike.host.GameHost;
import org.outpoststrike.host.GameLibrary;
import org.outpoststrike.host.HostScreen;
import org.outpoststrike.host.HostServices;
import org.outpoststrike.host.OfflineServices;

/**
 * The game's Android activity: SDL's activity, which loads libSDL2.so and the game's libmain.so
 * and runs the game on a thread of its own, with the game's host handed to the game before it
 * starts. Not built or run on the machines the game is developed on (see docs/android.md).
 */
public class OutpostActivity extends SDLActivity {
  private final GameAnswers answers = new GameAnswers();

  @Override
  protected void onCreate(Bundle savedInstanceState) {
    super.onCreate(savedInstanceState); // loads the libraries; the game starts later
    HostScreen screen = new ActivityScreen(this);
    GameLibrary.setHost(new GameHost(createServices(answers, screen), screen));
  }

  /** The advertising and payment services. A build with a real SDK returns its own here. */
  protected HostServices createServices(GameAnswers answers, HostScreen screen) {
    return new OfflineServices(answers, screen);
  }

  @Override
  protected void onPause() {
    super.onPause();
    answers.pauseGame();
  }

  @Override
  protected void onResume() {
    super.onResume();
    answers.resumeGame();
  }
}
