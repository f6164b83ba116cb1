/*
 * Checks how the diff engine splits a line into tokens and colours the parts that differ from the
 * line on the other side. Backgrounds come as ranges that may overlap, so the tests first flatten
 * them to one colour for each character and then compare the characters that carry a given colour.
 * That makes the checks independent of how the engine divides or layers its ranges.
 */
#include "store/ZPAppSettings.h"
#include "support/ZPScopedSettings.h"
#include "textdiff/ZPDiffEngine.h"

#include <gtest/gtest.h>

namespace {

// The colour shown on top at each character: later backgrounds win.
QList<ZPDiffColor> topColors(const ZPHighlightedText &styled)
{
    // Characters that no range covers keep DiffSame, so this list alone cannot tell an explicit
    // DiffSame background from none. Ranges have to lie inside the text, because they index this
    // list directly.
    QList<ZPDiffColor> colors(styled.text.size(), ZPDiffColor::DiffSame);
    for (const ZPHighlightRange &range : styled.backgrounds) {
        for (qsizetype i = range.start; i < range.start + range.length; ++i)
            colors[i] = range.background;
    }
    return colors;
}

// The characters whose top colour is the given one, in order.
QString charactersIn(const ZPHighlightedText &styled, ZPDiffColor color)
{
    // Picked characters are joined without gaps, so separate stretches of one colour run together
    // in the result.
    const QList<ZPDiffColor> colors = topColors(styled);
    QString picked;
    for (qsizetype i = 0; i < styled.text.size(); ++i) {
        if (colors.at(i) == color)
            picked.append(styled.text.at(i));
    }
    return picked;
}

TEST(DiffHighlight, tokens_are_runs_of_white_space_and_of_other_characters_covering_the_line)
{
    EXPECT_TRUE(ZPDiffEngine::tokenRangesInString(QString()).isEmpty());
    // The pairs are start and length, and each token starts where the one before it ends. The
    // comma does not split "b,c", a tab counts as white space, and the space and the no-break
    // space at 7 and 8 form a single run.
    const QList<ZPTextRange> expected{{0, 2}, {2, 1}, {3, 1}, {4, 3}, {7, 2}, {9, 1}};
    EXPECT_EQ(ZPDiffEngine::tokenRangesInString(QStringLiteral("  a\tb,c \u00A0x")), expected);
}

// One row kind with the colour expected over the whole of its own text. The own text is not stored
// here, since the loop derives it from the expected colour.
struct WholeLineCase {
    const char *name;
    qint64 kind;
    bool isLeft;
    QString other;
    ZPDiffColor expected;
};

// Added and removed rows take the changed colour of their side, and so does a modified row whose
// other side is empty, as there are no words to align. A modified line of 801 characters gets the
// plain DiffModified colour instead of word marks.
TEST(DiffHighlight, rows_without_word_alignment_take_one_colour_over_the_whole_line)
{
    const QList<WholeLineCase> cases{
        {"same", ZPDiffRow::Same, true, QStringLiteral("x"), ZPDiffColor::DiffSame},
        {"added", ZPDiffRow::Added, false, QString(), ZPDiffColor::DiffTokenChangedRight},
        {"removed", ZPDiffRow::Removed, true, QString(), ZPDiffColor::DiffTokenChangedLeft},
        {"modified, other side empty", ZPDiffRow::Modified, false, QString(), ZPDiffColor::DiffTokenChangedRight},
        {"modified, line of 801", ZPDiffRow::Modified, true, QStringLiteral("b"), ZPDiffColor::DiffModified},
    };
    for (const WholeLineCase &testCase : cases) {
        const QString own = testCase.expected == ZPDiffColor::DiffModified ? QString(801, QLatin1Char('a'))
                                                                         : QStringLiteral("one two");
        const ZPHighlightedText styled =
            ZPDiffEngine::highlightedText(own, testCase.other, testCase.isLeft, testCase.kind);
        EXPECT_EQ(charactersIn(styled, testCase.expected), own) << testCase.name;
        // Needed for the "same" case, where the check above would pass even if the engine returned
        // no ranges.
        EXPECT_FALSE(styled.backgrounds.isEmpty()) << testCase.name;
    }
}

TEST(DiffHighlight, empty_own_text_has_no_background)
{
    EXPECT_TRUE(ZPDiffEngine::highlightedText(QString(), QStringLiteral("x"), true, ZPDiffRow::Modified)
                    .backgrounds.isEmpty());
}

TEST(DiffHighlight, modified_row_marks_only_the_words_without_a_counterpart)
{
    const QString left = QStringLiteral("the quick fox");
    const QString right = QStringLiteral("the slow fox");
    // The first argument is the text to colour and the flag says which side it is from, so the
    // right side below swaps the texts and passes false.
    const ZPHighlightedText onLeft = ZPDiffEngine::highlightedText(left, right, true, ZPDiffRow::Modified);
    EXPECT_EQ(charactersIn(onLeft, ZPDiffColor::DiffTokenChangedLeft), QStringLiteral("quick"));
    // The spaces on both sides of "quick" have counterparts and count as same. Taking the word out
    // leaves them next to each other, hence the two spaces.
    EXPECT_EQ(charactersIn(onLeft, ZPDiffColor::DiffTokenSame), QStringLiteral("the  fox"));
    const ZPHighlightedText onRight = ZPDiffEngine::highlightedText(right, left, false, ZPDiffRow::Modified);
    EXPECT_EQ(charactersIn(onRight, ZPDiffColor::DiffTokenChangedRight), QStringLiteral("slow"));
    EXPECT_EQ(charactersIn(onRight, ZPDiffColor::DiffTokenSame), QStringLiteral("the  fox"));
}

TEST(DiffHighlight, ignore_case_matches_words_that_differ_in_case)
{
    ZPScopedSettings scoped;
    // The call below has no argument for case, so the option reaches the engine through the
    // settings and has to be set first. "Fox" then matches "fox", and "jumps" is left as the one
    // changed word.
    scoped.settings()->setIgnoreCase(true);
    const ZPHighlightedText styled = ZPDiffEngine::highlightedText(QStringLiteral("Fox jumps"),
                                                                   QStringLiteral("fox runs"), true,
                                                                   ZPDiffRow::Modified);
    EXPECT_EQ(charactersIn(styled, ZPDiffColor::DiffTokenChangedLeft), QStringLiteral("jumps"));
}

} // namespace
