#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Small shared pieces of the section pages.
class ZPSectionPage
{
public:
    ZPSectionPage() = delete;

    static void fillBackground(QWidget *widget, const QColor &color);
    // A plain area that fills its place in a layout and holds content that
    // may be hidden, so that hiding it leaves the rest of the page in place.
    static QWidget *areaHolding(QWidget *content, QWidget *parent);
    // "left — right" of the two locations' last path components.
    static QString pairTitle(const QString &leftPath, const QString &rightPath);
};
