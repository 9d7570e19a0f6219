// The way back from the host to the game: messages to a named scene object, from any thread.
package com.motostunt.player;

import android.util.Log;

public final class HostBridge {
    /** The scene object that receives the host's messages. */
    public static final String MESSAGE_OBJECT = "AndroidObj";

    private HostBridge() {}

    /**
     * Registered by the game's native host when it connects, and queued there for the game's main
     * thread; so it may be called from the UI thread or an ad network's own.
     */
    public static native void sendMessage(String object, String method, String text);

    /** Sends to the game's message object; before the game listens, the message is dropped with a log line. */
    static void send(String method, String text) {
        try {
            sendMessage(MESSAGE_OBJECT, method, text);
        } catch (UnsatisfiedLinkError | IllegalStateException e) {
            Log.w(PlayerActivity.TAG, "message " + method + "(" + text + ") not delivered: " + e);
        }
    }
}
