#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the desktop program was asked to open: `zephyne A B` compares two
// files or two folders, `zephyne --duplicates DIR...` scans folders, and no
// operand opens the Start section.
class ZPCommandLine
{
public:
    enum class Request { Start, CompareFiles, CompareFolders, ScanDuplicates, Error };

    // arguments without the program name.
    static ZPCommandLine parse(const QStringList &arguments);
    static QString usage();

    Request request() const { return m_request; }
    QList<QUrl> locations() const { return m_locations; }
    // A sentence naming the operands at fault, for the error dialog.
    QString errorMessage() const { return m_errorMessage; }

private:
    static ZPCommandLine error(const QString &message);
    static ZPCommandLine comparison(const QStringList &paths);
    static ZPCommandLine duplicates(const QStringList &paths);

    Request m_request = Request::Start;
    QList<QUrl> m_locations;
    QString m_errorMessage;
};
