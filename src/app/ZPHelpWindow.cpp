/*
 * Shows the built-in Markdown help page in a window of its own, or a short notice when the page
 * cannot be opened.
 */
#include "app/ZPHelpWindow.h"

#include <QFile>

namespace {

constexpr int kWidth = 820;
constexpr int kHeight = 760;
constexpr int kMargin = 24;

QString helpPage()
{
    QFile page(ZPHelpWindow::helpPagePath());
    if (!page.open(QIODevice::ReadOnly))
        return QStringLiteral("# Zephyne\n\nThe help page is missing from this build.");
    return QString::fromUtf8(page.readAll());
}

} // namespace

ZPHelpWindow::ZPHelpWindow(QWidget *parent) : QTextBrowser(parent)
{
    // A widget with a parent would otherwise be drawn inside it; the parent still owns this
    // window.
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Zephyne Help"));
    setOpenExternalLinks(true);
    setReadOnly(true);
    setViewportMargins(kMargin, kMargin, kMargin, kMargin);
    setMarkdown(helpPage());
    resize(kWidth, kHeight);
}
