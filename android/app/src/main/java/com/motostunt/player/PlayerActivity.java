// The app's one activity: SDL runs the game in it, and the game calls the host's methods on it.
package com.motostunt.player;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;
import org.libsdl.app.SDLActivity;

/**
 * The game reads {@link #currentActivity} and calls the public void methods below by name, each
 * with String arguments only, from its own thread (SDL's, not the UI thread). Answers go back
 * through {@link HostBridge}. The methods' names are the game's and must not change (the
 * shrinker keeps them, see proguard-rules.pro).
 */
public class PlayerActivity extends SDLActivity {
    static final String TAG = "motostunt";

    /** The distribution channel, answered to Version(); the publisher's build of each store sets its own. */
    static final String CHANNEL = "Official";
    static final String CUSTOMER_SERVICE_PAGE = "https://motostunt.example/support";
    static final String MORE_GAMES_PAGE = "https://motostunt.example/games";
    static final String PRIVACY_POLICY_PAGE = "https://motostunt.example/privacy";

    /** The running activity, read by the game through JNI; null while none is running. */
    public static volatile PlayerActivity currentActivity;

    @Override
    protected String[] getLibraries() {
        // SDL first: the game's library calls into it as it loads.
        return new String[] {"SDL2", "motostunt"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        currentActivity = this;
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    // ---- ads: where the publisher's ad SDK is called. Without it nothing is shown and nothing is
    // answered, which the game takes as a video that was never watched.

    /**
     * A rewarded video for the reward code ("0" to "6"). Only the ad network's "reward earned"
     * callback answers, once, with the code unchanged: HostBridge.send("AdSuccessCallBack", code).
     */
    public void GameVideo1(String code) {
        Log.i(TAG, "rewarded video " + code + ": no ad network in this build");
    }

    public void ChaPing() {
        Log.i(TAG, "interstitial: no ad network in this build");
    }

    public void BtnChaPing() {
        Log.i(TAG, "interstitial asked for by a button: no ad network in this build");
    }

    public void ShowBanner() {
        Log.i(TAG, "banner: no ad network in this build");
    }

    public void QvorToAndroidExit() {
        Log.i(TAG, "exit ad: no ad network in this build");
    }

    public void TimerAD() {
        Log.i(TAG, "timed ad: no ad network in this build");
    }

    public void DeleteAllAD() {
        Log.i(TAG, "removing the ads on screen: none are shown in this build");
    }

    // ---- pages and the channel

    public void KeFu() {
        openPage(CUSTOMER_SERVICE_PAGE);
    }

    public void MoreGame() {
        openPage(MORE_GAMES_PAGE);
    }

    public void Hide() {
        openPage(PRIVACY_POLICY_PAGE);
    }

    public void Version() {
        HostBridge.send("SetVersion", CHANNEL);
    }

    // ---- leaving: the activity ends; SDL then tells the game it is terminating.

    public void QuitGame() {
        runOnUiThread(this::finish);
    }

    public void Quit() {
        runOnUiThread(this::finish);
    }

    private void openPage(String address) {
        runOnUiThread(() -> {
            try {
                startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(address)));
            } catch (ActivityNotFoundException e) {
                Log.w(TAG, "no browser to open " + address + ": " + e);
            }
        });
    }
}
