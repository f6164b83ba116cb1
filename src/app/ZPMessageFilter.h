#pragma once

#include <QString>
#include <QtGlobal>

// The desktop program's message handler. Qt's image readers and media stack
// report every damaged picture or unplayable file they meet as a warning on
// standard error; the program already shows the user why a file could not
// be previewed, so those warnings are dropped. Everything else reaches the
// handler that was installed before.
class ZPMessageFilter
{
public:
    static void install();
    static bool isDecoderNoise(QtMsgType type, const char *category);
};
