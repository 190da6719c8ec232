package com.company.product;

/** Hosts whose instance field is declared with another type than their own. */
abstract class HostBase {
    public abstract void requestUserInfo();
}

class SuperTypedHost extends HostBase {
    static HostBase instance = new SuperTypedHost();
    static int count = 3;

    @Override
    public void requestUserInfo() {
        FitGame.sendMessageTo("ReceiveMobelData", "Echo", "super-typed");
    }
}

class InterfaceTypedHost implements Runnable {
    private static Runnable instance = new InterfaceTypedHost();

    public void run() {}

    public void echo(String text) {
        FitGame.sendMessageTo("ReceiveMobelData", "Echo", "interface-typed " + text);
    }
}
