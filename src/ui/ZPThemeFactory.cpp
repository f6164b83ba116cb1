/*
 * Builds the theme's widgets, symbol pictures and palette out of the colours and fonts of ZPTheme.
 * A symbol goes from its name to an SVG in the application's resources, is drawn into a
 * transparent image, has its own colours replaced by the requested one, and comes back as a pixmap
 * marked with its pixel density. Nothing is cached or shared between calls, so repeated requests
 * for a symbol read and draw it again.
 */
#include "ui/ZPThemeFactory.h"

#include "ui/ZPBoxView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace {

// A symbol that reports no usable size is drawn at this many points.
constexpr qreal kFallbackSymbolPoints = 16;
// The artwork of a symbol spans about 19 of the 24 units of its canvas; the
// canvas is drawn this much larger than the point size so that the visible
// glyph, not its margin, has the requested size.
constexpr qreal kSymbolCanvasScale = 24.0 / 19.0;

QString symbolResource(const QString &name)
{
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

} // namespace

ZPLabel *ZPThemeFactory::labelWithString(const QString &text, qreal size, QFont::Weight weight,
                                         const QColor &color, QWidget *parent)
{
    auto *label = new ZPLabel(QString(), parent);
    label->setFont(ZPTheme::fontOfSize(size, weight));
    label->setTextColor(color);
    label->setFullText(text);
    return label;
}

ZPBoxView *ZPThemeFactory::boxWithColor(const QColor &color, qreal radius, QWidget *parent)
{
    return new ZPBoxView(color, radius, parent);
}

bool ZPThemeFactory::hasSymbolNamed(const QString &name)
{
    // The name is checked first because an empty one would turn into the path ":/icons/.svg".
    return !name.isEmpty() && QFile::exists(symbolResource(name));
}

QPixmap ZPThemeFactory::symbolNamed(const QString &name, qreal size, const QColor &color, qreal devicePixelRatio)
{
    if (!hasSymbolNamed(name))
        return {};
    QSvgRenderer renderer(symbolResource(name));
    if (!renderer.isValid())
        return {};
    // A size of zero or less selects the fallback, and a ratio of zero or less, which is the
    // header's default, selects the application's own ratio. That second case needs a running
    // QGuiApplication.
    const qreal points = size > 0 ? size : kFallbackSymbolPoints;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : qGuiApp->devicePixelRatio();
    // Rounding up keeps the canvas from losing a fraction of a pixel: 16 points at ratio 2 give 16
    // × 24/19 × 2 = 40.4, so the image is 41 pixels square.
    const int pixels = qCeil(points * kSymbolCanvasScale * ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // SourceIn keeps the alpha already drawn and takes the colour from the fill, so the symbol
    // acts as a stencil and its soft edges survive. It must be set after rendering, and it needs
    // the transparent background to leave the margin empty.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    // With the ratio set, 41 pixels at ratio 2 take up 20.5 layout units; without it the symbol
    // would appear twice as large.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPalette ZPThemeFactory::applicationPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, ZPTheme::windowBackground());
    palette.setColor(QPalette::WindowText, ZPTheme::primaryText());
    palette.setColor(QPalette::Base, ZPTheme::inputFill());
    palette.setColor(QPalette::AlternateBase, ZPTheme::cardBackground());
    palette.setColor(QPalette::ToolTipBase, ZPTheme::elevatedBackground());
    palette.setColor(QPalette::ToolTipText, ZPTheme::primaryText());
    palette.setColor(QPalette::PlaceholderText, ZPTheme::tertiaryText());
    palette.setColor(QPalette::Text, ZPTheme::primaryText());
    palette.setColor(QPalette::Button, ZPTheme::buttonFill());
    palette.setColor(QPalette::ButtonText, ZPTheme::primaryText());
    palette.setColor(QPalette::BrightText, ZPTheme::goldFill());
    palette.setColor(QPalette::Light, ZPTheme::dropBorder());
    palette.setColor(QPalette::Midlight, ZPTheme::separator());
    palette.setColor(QPalette::Mid, ZPTheme::separator());
    palette.setColor(QPalette::Dark, ZPTheme::sidebarBackground());
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, ZPTheme::accentMuted());
    palette.setColor(QPalette::HighlightedText, ZPTheme::primaryText());
    palette.setColor(QPalette::Link, ZPTheme::accent());
    palette.setColor(QPalette::LinkVisited, ZPTheme::goldFill());
    // setColor without a group writes the active, inactive and disabled groups alike, so these
    // disabled colours have to come after the general ones or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, ZPTheme::tertiaryText());
    }
    return palette;
}
