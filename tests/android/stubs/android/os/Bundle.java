// Stub of the Android class, only as much as the app's sources use, so javac can check them here.
package android.os;

public final class Bundle {}
