#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>

class ZPBoxView;
class ZPLabel;
class QWidget;

// The interface-side part of the theme: labels, filled boxes and the
// application's own symbols, recoloured to one colour.
class ZPThemeFactory
{
public:
    ZPThemeFactory() = delete;

    static ZPLabel *labelWithString(const QString &text, qreal size, QFont::Weight weight, const QColor &color,
                                    QWidget *parent = nullptr);
    static ZPBoxView *boxWithColor(const QColor &color, qreal radius, QWidget *parent = nullptr);
    // The named symbol with a glyph of about size points, its whole shape in color, at
    // the screen's pixel density; a null pixmap for a name we have no symbol for.
    static QPixmap symbolNamed(const QString &name, qreal size, const QColor &color, qreal devicePixelRatio = 0);
    static bool hasSymbolNamed(const QString &name);
    // The dark palette every standard widget takes its colours from.
    static QPalette applicationPalette();
};
