/*
 * Helpers that give the section pages a solid background, a wrapper for hideable content and a
 * title for a pair of paths.
 */
#include "ui/ZPSectionPage.h"

#include <QFileInfo>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

void ZPSectionPage::fillBackground(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette colors = widget->palette();
    colors.setColor(QPalette::Window, color);
    widget->setPalette(colors);
}

QWidget *ZPSectionPage::areaHolding(QWidget *content, QWidget *parent)
{
    auto *area = new QWidget(parent);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return area;
}

QString ZPSectionPage::pairTitle(const QString &leftPath, const QString &rightPath)
{
    // Both names go in by one arg() call, so a "%1" inside a file name stays as it is.
    return QStringLiteral("%1 — %2").arg(QFileInfo(leftPath).fileName(), QFileInfo(rightPath).fileName());
}
