#include "store/ZPAppSettings.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Test programs run with a GUI application object on the offscreen platform
// (fonts and PDF writing need one) and with settings kept in memory, so no
// test reads or writes the preferences of the user who runs it.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZPAppSettings::setStorageFile(QString());
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
