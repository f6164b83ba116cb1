/*
 * Builds a one-page PDF for each combination of rotation and boxes, reads it back from a temporary
 * file and looks for five words. Their order and spacing are left open, so the test is about words
 * lost at the page's edges and not about layout.
 */
#include "extract/ZPDocumentText.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"
#include "ZPPdfBuilder.h"

#include <gtest/gtest.h>

namespace {

struct PageCase {
    const char *name;
    int rotation;
    QRectF mediaBox;
    QRectF cropBox;
};

class ZPPdfWholePageText : public ::testing::TestWithParam<PageCase> {};

} // namespace

// Every word of the page is read, whatever the page's rotation and wherever
// its boxes start.
TEST_P(ZPPdfWholePageText, keeps_every_word_of_the_page)
{
    const PageCase &page = GetParam();
    const QStringList words = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                               QStringLiteral("delta"), QStringLiteral("epsilon")};
    ZPTempTree tree;
    const QString path = tree.write("page.pdf", ZPPdfBuilder().addPage(words, page.rotation, page.mediaBox,
                                                                       page.cropBox).document());
    const std::optional<QString> text = ZPDocumentText::pdfTextFromURL(QUrl::fromLocalFile(path));
    ASSERT_TRUE(text.has_value());
    for (const QString &word : words)
        EXPECT_TRUE(text->contains(word)) << word.toStdString() << " missing from: " << text->toStdString();
}

// The last two cases catch a reader that takes the page to start at 0, 0. With the media box at
// 200, 300 the visible area reaches up to 1092, and the five words sit at heights 1062 down to
// 982, all above 792.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPPdfWholePageText,
    ::testing::Values(PageCase{"upright", 0, QRectF(0, 0, 612, 792), QRectF()},
                      PageCase{"rotated_90", 90, QRectF(0, 0, 612, 792), QRectF()},
                      PageCase{"rotated_180", 180, QRectF(0, 0, 612, 792), QRectF()},
                      PageCase{"crop_box_away_from_the_origin", 0, QRectF(0, 0, 612, 792), QRectF(100, 100, 400, 600)},
                      PageCase{"rotated_270_media_box_away_from_the_origin", 270, QRectF(200, 300, 612, 792), QRectF()}),
    [](const auto &info) { return std::string(info.param.name); });
