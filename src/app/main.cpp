/*
 * Starts the desktop program. Help and version requests are answered with plain C output and end
 * the program; otherwise the message filter, the application object and the delegate are set up in
 * that order before the event loop runs.
 */
#include "app/AppDelegate.h"
#include "app/ZPCommandLine.h"
#include "app/ZPMessageFilter.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

bool asksFor(int argc, char **argv, std::initializer_list<const char *> options)
{
    for (int index = 1; index < argc; ++index) {
        // Words after "--" are not options, so in "-- --help" the second word does not ask for
        // help.
        if (std::strcmp(argv[index], "--") == 0)
            return false;
        for (const char *option : options) {
            if (std::strcmp(argv[index], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Answered before any display is opened, so they work without one.
    if (asksFor(argc, argv, {"--help", "-h"})) {
        std::fputs(qPrintable(ZPCommandLine::usage()), stdout);
        return 0;
    }
    if (asksFor(argc, argv, {"--version"})) {
        std::printf("zephyne %s\n", ZEPHYNE_VERSION);
        return 0;
    }

    // Installed first so that messages logged while QApplication is constructed are filtered too.
    ZPMessageFilter::install();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zephyne"));
    QApplication::setApplicationName(QStringLiteral("Zephyne"));
    QApplication::setApplicationVersion(QStringLiteral(ZEPHYNE_VERSION));

    QStringList arguments = QApplication::arguments();
    // The first argument is the program's own name.
    arguments.removeFirst();

    AppDelegate delegate;
    AppDelegate::applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching(ZPCommandLine::parse(arguments));
    return QApplication::exec();
}
