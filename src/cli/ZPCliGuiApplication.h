#pragma once

// Text layout and PDF writing need a GUI application object; the offscreen
// platform gives one without a display. Subcommands that write reports make
// it on first use, so the others start without it.
class ZPCliGuiApplication
{
public:
    ZPCliGuiApplication() = delete;

    static void ensure();
};
