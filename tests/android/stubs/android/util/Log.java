// Stub of the Android class, only as much as the app's sources use, so javac can check them here.
package android.util;

public final class Log {
    private Log() {}

    public static int i(String tag, String msg) {
        return 0;
    }

    public static int w(String tag, String msg) {
        return 0;
    }
}
