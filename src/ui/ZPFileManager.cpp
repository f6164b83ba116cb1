/*
 * Asks the desktop over the session bus to show items selected. Opening the first item's folder is
 * the fallback, used both when there is no bus connection and when the call comes back with an
 * error.
 */
#include "ui/ZPFileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

void openContainingFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

QStringList fileURLs(const QStringList &paths)
{
    QStringList urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    return urls;
}

} // namespace

void ZPFileManager::revealPaths(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return openContainingFolder(paths.first());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << fileURLs(paths) << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // Copied because the lambda runs after this method has returned, when the caller's list may be
    // gone.
    const QString first = paths.first();
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [first](QDBusPendingCallWatcher *done) {
        if (done->isError())
            openContainingFolder(first);
        // The watcher has no parent, so it has to dispose of itself; deleteLater() waits until its
        // own signal has been delivered.
        done->deleteLater();
    });
}
