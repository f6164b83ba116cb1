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
    // "left — right" of the two locations' last path components.
    static QString pairTitle(const QString &leftPath, const QString &rightPath);
};
