#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// One page of a PDF written for a test: its text lines and, when given, a
// block of colour over the lower half of the page.
struct ZPPdfTestPage {
    QString text;
    QColor block = QColor();
};

// Writes a PDF of US Letter pages with QPdfWriter; returns path.
QString writeTestPdf(const QString &path, const QList<ZPPdfTestPage> &pages);
// count pages reading "Page n of name" with n from 1.
QList<ZPPdfTestPage> numberedPages(int count, const QString &name = QStringLiteral("report"));
// A PDF the standard security handler protects with a password the reader
// does not know.
QByteArray encryptedPdfBytes();
// A well-formed PDF whose page tree has no pages.
QByteArray pagelessPdfBytes();
// A PDF whose cross-reference table and objects were cut short.
QByteArray damagedPdfBytes(const QString &scratchPath);
