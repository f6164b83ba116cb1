#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

#include <optional>

// The application's look in one place: the named colours of its dark palette,
// its fonts, and the two value formats shown everywhere (byte sizes and
// dates, kept in ZPFormat). Every view takes its colours and fonts from here by name.
// Safe to call from any thread.
class ZPTheme
{
public:
    ZPTheme() = delete;

    static QColor colorR(int red, int green, int blue);

    static QColor windowBackground();
    static QColor sidebarBackground();
    static QColor contentBackground();
    static QColor cardBackground();
    static QColor elevatedBackground();
    static QColor sidebarSelection();
    static QColor accent();
    static QColor accentMuted();
    static QColor primaryText();
    static QColor secondaryText();
    static QColor tertiaryText();
    static QColor separator();
    static QColor dropBorder();
    static QColor iconFiles();
    static QColor iconFolders();
    static QColor iconDuplicates();
    static QColor identicalDot();
    static QColor differentDot();
    static QColor addedDot();
    static QColor removedDot();
    static QColor kindPhotoDot();
    static QColor kindVideoDot();
    static QColor kindAudioDot();
    static QColor kindArchiveDot();
    static QColor kindOtherDot();
    static QColor danger();
    static QColor dangerFill();
    static QColor goldFill();
    static QColor buttonFill();
    static QColor inputFill();

    static QColor diffAdded();
    static QColor diffRemoved();
    static QColor diffModified();
    static QColor diffSame();
    static QColor diffTokenSame();
    static QColor diffTokenChangedLeft();
    static QColor diffTokenChangedRight();

    // Sizes are in points of the layout, which Zephyne maps one to one onto
    // device-independent pixels, so a 13-point font fits a 13-point row.
    static QFont fontOfSize(qreal size, QFont::Weight weight);
    static QFont mediumFontOfSize(qreal size);
    static QFont regularFontOfSize(qreal size);
    static QFont monoFontOfSize(qreal size);

    // The value formats of ZPFormat under the theme's names.
    static QString formatBytes(quint64 byteCount);
    static QString formatDate(const std::optional<QDateTime> &date);
    static QString mediumDateFormat();
};
