/*
 * Creates an offscreen QGuiApplication unless the process already has an application object.
 */
#include "cli/ZPCliGuiApplication.h"

#include <QGuiApplication>

void ZPCliGuiApplication::ensure()
{
    if (QGuiApplication::instance())
        return;
    // QGuiApplication keeps references to argc and argv, so these must live as long as it does.
    static int argumentCount = 3;
    static char programName[] = "zephyne-cli";
    static char platformOption[] = "-platform";
    static char platformName[] = "offscreen";
    static char *arguments[] = {programName, platformOption, platformName, nullptr};
    static QGuiApplication application(argumentCount, arguments);
}
