// Stub of the Android class, only as much as the app's sources use, so javac can check them here.
package android.net;

public abstract class Uri {
    public static Uri parse(String uriString) {
        return null;
    }
}
