#include "ui/ZPSectionPage.h"

#include <QFileInfo>
#include <QPalette>
#include <QWidget>

void ZPSectionPage::fillBackground(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette colors = widget->palette();
    colors.setColor(QPalette::Window, color);
    widget->setPalette(colors);
}

QString ZPSectionPage::pairTitle(const QString &leftPath, const QString &rightPath)
{
    return QStringLiteral("%1 — %2").arg(QFileInfo(leftPath).fileName(), QFileInfo(rightPath).fileName());
}
