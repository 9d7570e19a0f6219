// The Android host as the host tests see it: records the game's calls and answers when told to.
package com.motostunt.test;

import java.util.ArrayList;
import java.util.List;

public class TestPlayer {
    /** The running "activity": null until start(). */
    public static Object currentActivity;
    /** Not static: a host that points here is misconfigured. */
    public Object instanceActivity;

    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> answering = new ArrayList<>();
    private static volatile boolean answerVideos;

    public static synchronized void start(boolean answer) {
        currentActivity = new TestPlayer();
        answerVideos = answer;
        calls.clear();
    }

    public static synchronized void stop() {
        currentActivity = null;
    }

    /** Waits for the answers sent from other threads; returns the calls seen since the last look. */
    public static String finish() throws InterruptedException {
        List<Thread> threads;
        synchronized (TestPlayer.class) {
            threads = new ArrayList<>(answering);
            answering.clear();
        }
        for (Thread t : threads) t.join();
        synchronized (TestPlayer.class) {
            String seen = String.join("\n", calls);
            calls.clear();
            return seen;
        }
    }

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public void GameVideo1(String code) {
        record("GameVideo1 " + code);
        if (!answerVideos) return;
        // A real host answers from its own thread once the video is over.
        Thread t = new Thread(() -> TestBridge.sendMessage("AndroidObj", "AdSuccessCallBack", code));
        synchronized (TestPlayer.class) {
            answering.add(t);
        }
        t.start();
    }

    public void ChaPing() {
        record("ChaPing");
    }

    /** Answers at once, from inside the call, on the game's thread. */
    public void Version() {
        record("Version");
        TestBridge.sendMessage("AndroidObj", "SetVersion", "Vivo");
    }

    /** Sends the text back unchanged; records its code points, so that the test sees what Java got. */
    public void Echo(String text) {
        StringBuilder points = new StringBuilder("Echo");
        text.codePoints().forEach(p -> points.append(' ').append(Integer.toHexString(p)));
        record(points.toString());
        TestBridge.sendMessage("AndroidObj", "Echo", text);
    }

    public void Pair(String first, String second) {
        record("Pair " + first + " " + second);
    }

    public void Crash() {
        throw new IllegalStateException("the host fell over");
    }
}
