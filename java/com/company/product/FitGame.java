package com.company.product;

/**
 * The way into the game for a Java host. Each call queues one message; the
 * game hands it to the named object of its active scene in the message phase
 * of its next frame, in arrival order. Safe to call from any thread.
 */
public final class FitGame {
    private FitGame() {}

    /** A message for the game's receiver, e.g. ("ReceiveData", "{\"speed\":8.5}"). */
    public static native void sendMessage(String operation, String text);

    /** A message for another object of the active scene, by its path. */
    public static native void sendMessageTo(String objectPath, String operation, String text);

    /**
     * Keeps the workouts from now on in the SQLite file at {@code path} ("" for the game's
     * default file), or none with {@code null}. Takes effect at the game's next frame; a file
     * the game refuses (not a workout history, or a newer game's) is logged and left alone.
     */
    public static native void setHistory(String path);
}
