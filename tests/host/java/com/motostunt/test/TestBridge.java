// The host tests' bridge class: the game registers the native method through which the host answers.
package com.motostunt.test;

public class TestBridge {
    public static native void sendMessage(String object, String method, String text);
}
