// Stub of the Android class, only as much as the app's sources use, so javac can check them here.
package android.content;

public class ActivityNotFoundException extends RuntimeException {
    private static final long serialVersionUID = 1L;
}
