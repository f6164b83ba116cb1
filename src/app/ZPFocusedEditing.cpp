/*
 * Applies menu commands to whichever widget has the focus. Slots are found by name through Qt's
 * meta-object system, so widgets need no common base class; false means that nothing was done.
 */
#include "app/ZPFocusedEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace {

bool centre(QAbstractScrollArea *view, const QRect &cursorRect)
{
    QScrollBar *bar = view->verticalScrollBar();
    // Positive when the cursor lies below the middle of the view. setValue() clamps to the bar's
    // range, so near the ends of the text the cursor can stay off centre.
    const int offset = cursorRect.center().y() - view->viewport()->height() / 2;
    bar->setValue(bar->value() + offset);
    return true;
}

} // namespace

bool ZPFocusedEditing::send(const char *slot)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return false;
    // Labels let the user select text but have no copy slot of their own.
    if (auto *label = qobject_cast<QLabel *>(focused); label && qstrcmp(slot, "copy") == 0) {
        if (!label->hasSelectedText())
            return false;
        QApplication::clipboard()->setText(label->selectedText());
        return true;
    }
    // The lookup needs the full signature, such as "copy()", while invokeMethod() takes the bare
    // name.
    const QByteArray signature = QByteArray(slot) + "()";
    if (focused->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(focused, slot);
}

bool ZPFocusedEditing::centreSelectionInFocusedView()
{
    QWidget *focused = QApplication::focusWidget();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focused))
        return centre(plain, plain->cursorRect());
    if (auto *rich = qobject_cast<QTextEdit *>(focused))
        return centre(rich, rich->cursorRect());
    return false;
}
