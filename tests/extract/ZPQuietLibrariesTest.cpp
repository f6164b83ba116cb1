#include "extract/ZPDocumentText.h"
#include "extract/ZPMediaMetadata.h"
#include "support/ZPTempTree.h"
#include "ZPPdfBuilder.h"

#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// What the process writes on standard error while work runs.
template<typename Work>
QByteArray standardErrorOf(Work work)
{
    QTemporaryFile capture;
    EXPECT_TRUE(capture.open());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

QString fixturePath(const char *name)
{
    return QStringLiteral(ZP_TEST_DATA_DIR "/") + QLatin1String(name);
}

} // namespace

// The libraries behind the readers keep their complaints to themselves: a
// program's standard error carries only its own lines.
TEST(ZPQuietLibraries, damaged_pdf_and_odd_tiff_tags_print_nothing)
{
    ZPTempTree tree;
    // A document cut off in its page tree, with garbage for the rest.
    const QByteArray whole = ZPPdfBuilder().addPage({QStringLiteral("Minutes")}).document();
    const QUrl damaged = QUrl::fromLocalFile(tree.write("broken.pdf", whole.first(whole.size() / 3) + QByteArray(500, '\x9C')));
    const QUrl tiff = QUrl::fromLocalFile(fixturePath("media/unknown-tag.tif"));
    const QByteArray printed = standardErrorOf([&] {
        QString kind;
        ZPDocumentText::plainTextFromURL(damaged, &kind);
        EXPECT_EQ(kind, QStringLiteral("PDF"));
        EXPECT_FALSE(ZPMediaMetadata::rowsForURL(tiff, nullptr).isEmpty());
    });
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
}
