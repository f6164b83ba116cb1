/*
 * Supplies the interface's fixed colours and its fonts, and passes size and date formatting on to
 * ZPFormat. Nothing is cached or shared: each call builds a new value, so callers can alter what
 * they get without affecting others. The colours don't follow the system's palette, while the font
 * families come from the system.
 */
#include "ui/ZPTheme.h"

#include "core/ZPFormat.h"

#include <QFontDatabase>

namespace {

QColor fraction(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

} // namespace

// Components run from 0 to 255; QColor yields an invalid colour for values outside that range.
QColor ZPTheme::colorR(int red, int green, int blue)
{
    return QColor::fromRgb(red, green, blue);
}

QColor ZPTheme::windowBackground() { return colorR(22, 22, 26); }
QColor ZPTheme::sidebarBackground() { return colorR(18, 18, 22); }
// Equal to windowBackground() but written out separately, so a change to one has to be repeated in
// the other to keep them matching.
QColor ZPTheme::contentBackground() { return colorR(22, 22, 26); }
QColor ZPTheme::cardBackground() { return colorR(32, 32, 38); }
QColor ZPTheme::elevatedBackground() { return colorR(38, 38, 44); }
QColor ZPTheme::sidebarSelection() { return colorR(58, 48, 32); }
QColor ZPTheme::accent() { return colorR(214, 168, 70); }
QColor ZPTheme::accentMuted() { return colorR(90, 72, 36); }
QColor ZPTheme::primaryText() { return colorR(244, 244, 246); }
QColor ZPTheme::secondaryText() { return colorR(156, 156, 164); }
QColor ZPTheme::tertiaryText() { return colorR(110, 110, 118); }
QColor ZPTheme::separator() { return colorR(48, 48, 54); }
QColor ZPTheme::dropBorder() { return colorR(72, 72, 80); }
QColor ZPTheme::iconFiles() { return colorR(110, 92, 58); }
QColor ZPTheme::iconFolders() { return colorR(74, 68, 104); }
QColor ZPTheme::iconDuplicates() { return colorR(48, 72, 70); }
QColor ZPTheme::identicalDot() { return colorR(130, 130, 138); }
// Repeats the numbers of accent() rather than calling it; a new accent doesn't recolour this dot.
QColor ZPTheme::differentDot() { return colorR(214, 168, 70); }
QColor ZPTheme::addedDot() { return colorR(88, 196, 120); }
QColor ZPTheme::removedDot() { return colorR(224, 92, 92); }
QColor ZPTheme::kindPhotoDot() { return colorR(91, 163, 230); }
QColor ZPTheme::kindVideoDot() { return colorR(168, 140, 232); }
QColor ZPTheme::kindAudioDot() { return colorR(80, 196, 168); }
QColor ZPTheme::kindArchiveDot() { return colorR(186, 140, 92); }
QColor ZPTheme::kindOtherDot() { return colorR(148, 156, 176); }
QColor ZPTheme::danger() { return colorR(232, 93, 93); }
QColor ZPTheme::dangerFill() { return colorR(232, 93, 93); }
QColor ZPTheme::goldFill() { return colorR(232, 195, 106); }
QColor ZPTheme::buttonFill() { return colorR(42, 42, 48); }
QColor ZPTheme::inputFill() { return colorR(28, 28, 34); }

// The diff colours are given as fractions from 0 to 1, where 0.34 is about 87 of 255.
QColor ZPTheme::diffAdded() { return fraction(0.10, 0.28, 0.18); }
QColor ZPTheme::diffRemoved() { return fraction(0.34, 0.12, 0.14); }
QColor ZPTheme::diffModified() { return fraction(0.34, 0.26, 0.10); }
QColor ZPTheme::diffSame() { return fraction(0.14, 0.16, 0.20); }
QColor ZPTheme::diffTokenSame() { return fraction(0.18, 0.22, 0.20); }
QColor ZPTheme::diffTokenChangedLeft() { return fraction(0.62, 0.28, 0.16); }
QColor ZPTheme::diffTokenChangedRight() { return fraction(0.28, 0.48, 0.18); }

QFont ZPTheme::fontOfSize(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The size is in pixels, not points, and must be above zero for Qt. It is rounded first: 12.5
    // becomes 13, and 0.3 becomes 0 and is raised to 1.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    return font;
}

QFont ZPTheme::mediumFontOfSize(qreal size)
{
    return fontOfSize(size, QFont::Medium);
}

QFont ZPTheme::regularFontOfSize(qreal size)
{
    return fontOfSize(size, QFont::Normal);
}

QFont ZPTheme::monoFontOfSize(qreal size)
{
    // Starts from the system's fixed-width font, so it can't go through fontOfSize(), and repeats
    // its rounding.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Normal);
    return font;
}

QString ZPTheme::formatBytes(quint64 byteCount)
{
    return ZPFormat::formatBytes(byteCount);
}

QString ZPTheme::mediumDateFormat()
{
    return ZPFormat::mediumDateFormat();
}

// An empty date is handed on as it is; ZPFormat decides what to show for it.
QString ZPTheme::formatDate(const std::optional<QDateTime> &date)
{
    return ZPFormat::formatDate(date);
}
