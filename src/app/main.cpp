#include "app/AppDelegate.h"
#include "app/ZPCommandLine.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zephyne"));
    QApplication::setApplicationName(QStringLiteral("Zephyne"));
    QApplication::setApplicationVersion(QStringLiteral(ZEPHYNE_VERSION));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(qPrintable(ZPCommandLine::usage()), stdout);
        return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        std::printf("zephyne %s\n", ZEPHYNE_VERSION);
        return 0;
    }

    AppDelegate delegate;
    AppDelegate::applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching(ZPCommandLine::parse(arguments));
    return QApplication::exec();
}
