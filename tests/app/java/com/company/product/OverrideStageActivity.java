package com.company.product;

/** A small Java host for the JNI test: answers as a fitness app would. */
public class OverrideStageActivity {
    public static OverrideStageActivity instance = new OverrideStageActivity();

    public void requestUserInfo() {
        FitGame.sendMessage("ReceiveUserInfo", "{\"userName\":\"小明\",\"sex\":\"1\",\"machineTypeIndex\":\"1\"}");
    }

    /** Sends back what it got, to check the text survives both ways. */
    public void echo(String text) {
        FitGame.sendMessageTo("ReceiveMobelData", "Echo", text);
    }

    /** Readings from a thread of the host's own, as a machine's driver would. */
    public void startMachine() throws InterruptedException {
        Thread t = new Thread(() -> {
            for (int i = 1; i <= 3; i++) {
                FitGame.sendMessage("ReceiveData", "{\"speed\":" + i + ".5}");
            }
        });
        t.start();
        t.join();
    }

    /** Chooses the game's history file; an empty text chooses none. */
    public void keepHistory(String path) {
        FitGame.setHistory(path.isEmpty() ? null : path);
    }

    public void setIndulgeModel(String state) {
        throw new IllegalStateException("indulge mode is broken: " + state);
    }
}
