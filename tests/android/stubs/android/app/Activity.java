// Stub of the Android class, only as much as the app's sources use, so javac can check them here.
package android.app;

import android.content.Intent;
import android.os.Bundle;

public class Activity {
    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    public final void runOnUiThread(Runnable action) {
        action.run();
    }

    public void finish() {}

    public void startActivity(Intent intent) {}
}
