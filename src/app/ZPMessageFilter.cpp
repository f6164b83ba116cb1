/*
 * Drops Qt log messages below critical level when they come from the picture, colour profile or
 * media categories, and forwards the rest to the handler it replaced.
 */
#include "app/ZPMessageFilter.h"

#include <QMessageLogContext>

#include <cstring>

namespace {

QtMessageHandler previousHandler = nullptr;

void filterMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (ZPMessageFilter::isDecoderNoise(type, context.category))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void ZPMessageFilter::install()
{
    // Call this once: a second call would store filterMessage as its own predecessor and recurse
    // endlessly.
    previousHandler = qInstallMessageHandler(filterMessage);
}

bool ZPMessageFilter::isDecoderNoise(QtMsgType type, const char *category)
{
    if (type == QtCriticalMsg || type == QtFatalMsg || !category)
        return false;
    // The picture readers (Qt's own and the format plugins), colour profile
    // parsing, and the audio/video backends.
    for (const char *prefix : {"qt.gui.imageio", "qt.imageformats", "qt.gui.icc", "qt.multimedia"}) {
        const size_t length = std::strlen(prefix);
        // The prefix must end at a dot or the end: "qt.multimedia.ffmpeg" matches,
        // "qt.multimediawidgets" does not.
        if (std::strncmp(category, prefix, length) == 0 && (category[length] == '\0' || category[length] == '.'))
            return true;
    }
    return false;
}
