#pragma once

#include "extract/ZPFileAttributeRow.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

// The one-line captions under the media panes. Widget-free.
class ZPMediaCaption
{
public:
    // "W × H   ·   Kind", or the kind alone without a usable size.
    static QString imageCaption(const QSize &pixelSize, const QString &kindName);
    // From a file's media rows: "D   ·   Audio", "D   ·   W × H   ·   Video"
    // (the size as displayed, a rotation applied) or "D   ·   Video" without
    // a picture size; D is "—" when the duration is not known.
    static QString avCaption(const QList<ZPFileAttributeRow> &mediaRows, bool isVideo);
    // "m:ss" below an hour, "h:mm:ss" from an hour on; "—" for a negative,
    // infinite or unknown duration.
    static QString formatDuration(double seconds);
    // A file that is no media: its extension in capitals.
    static QString extensionCaption(const QUrl &url);
};
