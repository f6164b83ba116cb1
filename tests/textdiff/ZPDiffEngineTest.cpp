/*
 * Pins down how the diff engine splits text into lines, aligns two line lists, classes the rows
 * and turns a result back into text. Table-driven cases compare whole row lists, and single tests
 * cover the alignment maps, the switch from exact to greedy alignment and the effect of the
 * settings. The row helpers serve both as expected output for comparisons and as input for the
 * merged and combined text tests. Tests that change settings hold a ZPScopedSettings, so their
 * changes do not reach later tests.
 */
#include "textdiff/ZPDiffEngine.h"

#include "support/ZPPrinters.h"
#include "support/ZPScopedSettings.h"
#include "store/ZPAppSettings.h"

#include <gtest/gtest.h>

namespace {

// rightText is given only when the two sides differ in writing yet count as equal under the ignore
// options; otherwise both sides carry leftText.
ZPDiffRow same(qint64 left, qint64 right, const char *leftText, const char *rightText = nullptr)
{
    return {ZPDiffRow::Same, left, right, QString::fromUtf8(leftText),
            QString::fromUtf8(rightText ? rightText : leftText)};
}
// The side without a line has number 0 and an empty text; real line numbers start at 1.
ZPDiffRow added(qint64 right, const char *text) { return {ZPDiffRow::Added, 0, right, QString(), QString::fromUtf8(text)}; }
ZPDiffRow removed(qint64 left, const char *text) { return {ZPDiffRow::Removed, left, 0, QString::fromUtf8(text), QString()}; }
ZPDiffRow modified(qint64 left, qint64 right, const char *leftText, const char *rightText)
{
    return {ZPDiffRow::Modified, left, right, QString::fromUtf8(leftText), QString::fromUtf8(rightText)};
}

struct TextCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char *name;
    const char *left;
    const char *right;
    bool ignoreWhitespace;
    bool ignoreCase;
    QList<ZPDiffRow> rows;
};

// Lets GoogleTest show the case name instead of the raw bytes of the struct. It is found through
// the argument's type, so it must stay in the same namespace as TextCase.
void PrintTo(const TextCase &testCase, std::ostream *out) { *out << testCase.name; }

class ZPDiffEngineTexts : public ::testing::TestWithParam<TextCase> {};

} // namespace

TEST_P(ZPDiffEngineTexts, align_into_the_expected_rows_and_counts)
{
    const TextCase &testCase = GetParam();
    const ZPLineOptions options{testCase.ignoreWhitespace, testCase.ignoreCase};
    const ZPDiffResult result =
        ZPDiffEngine::compareLeftText(QString::fromUtf8(testCase.left), QString::fromUtf8(testCase.right), options);

    EXPECT_EQ(result.rows, testCase.rows);
    // The expected counts are taken from the expected rows, so a table entry never has to state
    // them.
    const auto countOf = [&](qint64 kind) {
        return std::count_if(testCase.rows.begin(), testCase.rows.end(), [&](const ZPDiffRow &row) { return row.kind == kind; });
    };
    EXPECT_EQ(result.sameCount, countOf(ZPDiffRow::Same));
    EXPECT_EQ(result.addedCount, countOf(ZPDiffRow::Added));
    EXPECT_EQ(result.removedCount, countOf(ZPDiffRow::Removed));
    EXPECT_EQ(result.modifiedCount, countOf(ZPDiffRow::Modified));
    // Identical means that each row is a Same row. Two empty texts meet this with 0 == 0.
    EXPECT_EQ(result.identical, result.sameCount == qint64(result.rows.size()));
    EXPECT_FALSE(result.binary);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZPDiffEngineTexts,
    ::testing::Values(
        TextCase{"two_empty_texts", "", "", false, false, {}},
        TextCase{"left_empty_right_three_lines", "", "a\nb\nc", false, false, {added(1, "a"), added(2, "b"), added(3, "c")}},
        TextCase{"left_three_lines_right_empty", "a\nb\nc\n", "", false, false,
                 {removed(1, "a"), removed(2, "b"), removed(3, "c")}},
        TextCase{"middle_line_changed", "a\nb\nc", "a\nx\nc", false, false,
                 {same(1, 1, "a"), modified(2, 2, "b", "x"), same(3, 3, "c")}},
        TextCase{"gap_pairs_first_then_removes", "a\nb", "c", false, false, {modified(1, 1, "a", "c"), removed(2, "b")}},
        TextCase{"tie_leaves_the_later_left_line_unmatched", "x\na", "a\nx", false, false,
                 {added(1, "a"), same(1, 2, "x"), removed(2, "a")}},
        TextCase{"two_left_against_five_right", "p\nq\nk", "1\n2\n3\n4\n5\nk", false, false,
                 {modified(1, 1, "p", "1"), modified(2, 2, "q", "2"), added(3, "3"), added(4, "4"), added(5, "5"),
                  same(3, 6, "k")}},
        TextCase{"windows_and_unix_line_ends_are_identical", "a\r\nb\r\n", "a\nb\n", false, false,
                 {same(1, 1, "a"), same(2, 2, "b")}},
        TextCase{"lone_line_end_is_identical_to_empty", "\n", "", false, false, {}},
        TextCase{"two_final_line_ends_keep_one_empty_line", "a\n\n", "a\n", false, false, {same(1, 1, "a"), removed(2, "")}},
        TextCase{"lone_carriage_return_splits", "a\rb", "a\nb", false, false, {same(1, 1, "a"), same(2, 2, "b")}},
        TextCase{"whitespace_counts_by_default", "a  b", "ab", false, false, {modified(1, 1, "a  b", "ab")}},
        TextCase{"ignored_whitespace_keeps_both_texts", "a  b\n\tc d ", "ab\ncd", true, false,
                 {same(1, 1, "a  b", "ab"), same(2, 2, "\tc d ", "cd")}},
        TextCase{"ignored_case_keeps_both_texts", "ABC", "abc", false, true, {same(1, 1, "ABC", "abc")}},
        TextCase{"both_ignored", "A B\u00a0C", "abc", true, true, {same(1, 1, "A B\u00a0C", "abc")}},
        TextCase{"line_separators_stay_inside_lines", "a\u2028b", "a\nb", false, false, {modified(1, 1, "a\u2028b", "a"), added(2, "b")}}),
    [](const auto &info) { return std::string(info.param.name); });

// The lines are equal on purpose: the flag alone must suppress the rows and keep the result from
// being called identical.
TEST(ZPDiffEngine, binary_flag_gives_no_rows_and_not_identical)
{
    const ZPDiffResult result = ZPDiffEngine::compareLeftLines({QStringLiteral("a")}, {QStringLiteral("a")}, true);
    EXPECT_TRUE(result.binary);
    EXPECT_FALSE(result.identical);
    EXPECT_TRUE(result.rows.isEmpty());
    EXPECT_EQ(result.sameCount + result.addedCount + result.removedCount + result.modifiedCount, 0);
}

// The map is then an empty list, not one -1 for each left line, so a caller cannot index it by
// left line without checking.
TEST(ZPDiffEngine, lcs_map_of_an_empty_side_is_empty)
{
    EXPECT_TRUE(ZPDiffEngine::lcsMapA({QStringLiteral("a")}, {}).isEmpty());
    EXPECT_TRUE(ZPDiffEngine::lcsMapA({}, {QStringLiteral("a")}).isEmpty());
}

TEST(ZPDiffEngine, greedy_map_takes_the_first_match_after_the_cursor)
{
    const QStringList left = {QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    const QStringList right = {QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("b")};
    // Each entry is the right index matched to that left line, or -1. x takes 1, a is then sought
    // from 2 and found there, b takes 3, and nothing is left for the last a. The a at right index
    // 0 is passed over because the cursor never goes back.
    EXPECT_EQ(ZPDiffEngine::greedyMapA(left, right), (QList<qint64>{1, 2, 3, -1}));
}

// Left "x" then n-1 unique lines; right the same n-1 lines then "x". The exact
// alignment matches the n-1 lines, the greedy one matches "x" and nothing else.
class ZPDiffEngineCellBound : public ::testing::TestWithParam<int> {};

TEST_P(ZPDiffEngineCellBound, exact_up_to_the_cell_bound_greedy_beyond)
{
    const int lineCount = GetParam();
    QStringList left = {QStringLiteral("x")};
    QStringList right;
    for (int index = 1; index < lineCount; ++index) {
        left.append(QString::number(index));
        right.append(QString::number(index));
    }
    right.append(QStringLiteral("x"));

    const QList<qint64> map = ZPDiffEngine::lcsMapA(left, right);
    // Both sides have lineCount lines, so the product is the number of cells: 64,000,000 for 8000
    // lines and 64,016,001 for 8001.
    const bool isExact = qint64(lineCount) * lineCount <= ZPDiffEngine::kMaxExactAlignmentCells;
    // The greedy path gives "x" the last right line, index 8000 of 8001, which leaves nothing for
    // the lines after it. The exact path gives "x" up, and the last left line matches index
    // lineCount - 2, so 7998 for 8000 lines.
    EXPECT_EQ(map.first(), isExact ? -1 : lineCount - 1);
    EXPECT_EQ(map.last(), isExact ? lineCount - 2 : -1);
}

INSTANTIATE_TEST_SUITE_P(Bound, ZPDiffEngineCellBound, ::testing::Values(8000, 8001));

TEST(ZPDiffEngine, kind_titles)
{
    EXPECT_EQ(ZPDiffEngine::kindTitle(0), QStringLiteral("Same"));
    EXPECT_EQ(ZPDiffEngine::kindTitle(1), QStringLiteral("Added"));
    EXPECT_EQ(ZPDiffEngine::kindTitle(2), QStringLiteral("Removed"));
    EXPECT_EQ(ZPDiffEngine::kindTitle(3), QStringLiteral("Modified"));
    // One past the last kind and one below the first: numbers outside 0 to 3 fall back to the
    // title of Same.
    EXPECT_EQ(ZPDiffEngine::kindTitle(4), QStringLiteral("Same"));
    EXPECT_EQ(ZPDiffEngine::kindTitle(-1), QStringLiteral("Same"));
}

TEST(ZPDiffEngine, normalize_line_follows_the_settings_at_each_call)
{
    ZPScopedSettings scope;
    // Holds a space, a tab and a paragraph separator, so the test shows that ignoring whitespace
    // drops more than plain spaces, inside the line as well as at its ends.
    const QString line = QStringLiteral(" A\tb\u2029C ");
    EXPECT_EQ(ZPDiffEngine::normalizeLine(line), line);
    // No engine object or cache needs refreshing: the next call has to see the new value. The case
    // setting is added on top later, so the last form has both applied.
    scope.settings()->setIgnoreWhitespace(true);
    EXPECT_EQ(ZPDiffEngine::normalizeLine(line), QStringLiteral("AbC"));
    scope.settings()->setIgnoreCase(true);
    EXPECT_EQ(ZPDiffEngine::normalizeLine(line), QStringLiteral("abc"));
    // QString compares null and empty as equal, so this accepts either as the result.
    EXPECT_EQ(ZPDiffEngine::normalizeLine(QString()), QString());
}

TEST(ZPDiffEngine, options_given_outweigh_the_settings)
{
    ZPScopedSettings scope;
    scope.settings()->setIgnoreCase(true);
    scope.settings()->setIgnoreWhitespace(true);
    const QString left = QStringLiteral("A b");
    const QString right = QStringLiteral("ab");
    EXPECT_TRUE(ZPDiffEngine::compareLeftText(left, right).identical);
    // Passing options at all replaces both settings, even when the options are default ones;
    // nothing is merged from the settings.
    EXPECT_FALSE(ZPDiffEngine::compareLeftText(left, right, ZPLineOptions{}).identical);
    // Only case is ignored here, so the space stays although the setting would drop it.
    EXPECT_EQ(ZPDiffEngine::normalizeLine(left, ZPLineOptions{false, true}), QStringLiteral("a b"));
}

struct SplitCase {
    const char *name;
    const char *text;
    QStringList lines;
};

void PrintTo(const SplitCase &testCase, std::ostream *out) { *out << testCase.name; }

class ZPDiffEngineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ZPDiffEngineSplit, cuts_at_line_ends)
{
    EXPECT_EQ(ZPDiffEngine::splitLines(QString::fromUtf8(GetParam().text)), GetParam().lines);
}

// One final line end is removed before the text is cut, and an empty remainder gives no lines. So
// "\n" gives none, while "\n\n" leaves one line end and thus two empty lines. A carriage return
// directly before a line feed forms one line end with it: in "a\r\r\nb" the first return ends "a",
// the pair ends an empty line, and "b" follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZPDiffEngineSplit,
    ::testing::Values(
        SplitCase{"empty", "", {}},
        SplitCase{"lone_line_feed", "\n", {}},
        SplitCase{"lone_carriage_return_and_line_feed", "\r\n", {}},
        SplitCase{"lone_carriage_return", "\r", {}},
        SplitCase{"two_line_feeds", "\n\n", {"", ""}},
        SplitCase{"final_line_end_removed", "a\nb\n", {"a", "b"}},
        SplitCase{"no_final_line_end", "a\nb", {"a", "b"}},
        SplitCase{"double_final_line_end", "a\n\n", {"a", ""}},
        SplitCase{"mixed_line_ends", "a\r\nb\rc", {"a", "b", "c"}},
        SplitCase{"carriage_return_before_line_feed_pair", "a\r\r\nb", {"a", "", "b"}},
        SplitCase{"other_separators_stay", "a\u2028b\fc\vd", {"a\u2028b\fc\vd"}}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// Only the rows are filled in and the counts keep their initial values, so the text functions
// tested below have to work from the rows alone.
ZPDiffResult resultOf(QList<ZPDiffRow> rows)
{
    ZPDiffResult result;
    result.rows = std::move(rows);
    return result;
}

} // namespace

TEST(ZPDiffEngineMergedText, takes_one_line_per_row)
{
    const ZPDiffResult result = resultOf({same(1, 1, "a"), modified(2, 2, "b", "x"), added(3, "y"), removed(3, "z")});
    // The flag decides Modified rows only: false takes the left text b, true the right text x.
    // Added and Removed rows give their one text either way, and no line end follows the last
    // line.
    EXPECT_EQ(ZPDiffEngine::mergedTextFromResult(result, false), QStringLiteral("a\nb\ny\nz"));
    EXPECT_EQ(ZPDiffEngine::mergedTextFromResult(result, true), QStringLiteral("a\nx\ny\nz"));
}

TEST(ZPDiffEngineMergedText, same_rows_take_the_left_form)
{
    // The two forms differ in case and spacing, and the flag asks for the right side, yet a Same
    // row still yields its left text.
    const ZPDiffResult result = resultOf({same(1, 1, "A b", "ab")});
    EXPECT_EQ(ZPDiffEngine::mergedTextFromResult(result, true), QStringLiteral("A b"));
}

TEST(ZPDiffEngineCombinedText, keeps_both_sides_of_modified_rows)
{
    const ZPDiffResult result = resultOf({same(1, 1, "a"), modified(2, 2, "b", "x"), added(3, "y")});
    EXPECT_EQ(ZPDiffEngine::combinedTextFromResult(result), QStringLiteral("a\nb\nx\ny"));
}

TEST(ZPDiffEngineCombinedText, drops_empty_and_repeated_sides_of_modified_rows)
{
    const ZPDiffResult result = resultOf({modified(1, 1, "b", "b"), modified(2, 2, "", "x"), modified(3, 3, "y", ""),
                                          same(4, 4, "")});
    // The first row gives b once, and the next two give only their non-empty side. An empty Same
    // row is a real empty line and is kept, which is why the text ends in a line end.
    EXPECT_EQ(ZPDiffEngine::combinedTextFromResult(result), QStringLiteral("b\nx\ny\n"));
}

TEST(ZPDiffEngineCombinedText, empty_and_unknown_rows_give_nothing)
{
    EXPECT_EQ(ZPDiffEngine::combinedTextFromResult(ZPDiffResult{}), QString());
    EXPECT_EQ(ZPDiffEngine::mergedTextFromResult(ZPDiffResult{}, false), QString());
    // Kind 7 is none of the known ones. Its row is skipped whole, without leaving an empty line
    // before "a".
    const ZPDiffResult unknown = resultOf({ZPDiffRow{7, 1, 1, QStringLiteral("q"), QStringLiteral("q")}, same(2, 2, "a")});
    EXPECT_EQ(ZPDiffEngine::mergedTextFromResult(unknown, false), QStringLiteral("a"));
    EXPECT_EQ(ZPDiffEngine::combinedTextFromResult(unknown), QStringLiteral("a"));
}

TEST(ZPDiffEngineSplitStorage, lines_are_independent_terminated_strings_and_the_text_is_untouched)
{
    const QString text = QStringLiteral("alpha\r\nbeta\ngamma");
    QStringList lines = ZPDiffEngine::splitLines(text);
    ASSERT_EQ(lines, (QStringList{"alpha", "beta", "gamma"}));
    // Splitting must not write terminators or anything else into the caller's text.
    EXPECT_EQ(text, QStringLiteral("alpha\r\nbeta\ngamma"));
    for (const QString &line : std::as_const(lines))
        EXPECT_EQ(line.constData()[line.size()], QChar(u'\0')) << qPrintable(line);

    // Growing the first line and changing the second in place must leave the neighbouring lines as
    // they were, which would fail if lines wrote into shared storage.
    lines[0].append(QStringLiteral("!!!"));
    lines[1][0] = QLatin1Char('B');
    EXPECT_EQ(lines, (QStringList{"alpha!!!", "Beta", "gamma"}));

    // A line taken out must outlive the list it came from and still be able to grow.
    QString last = lines.takeLast();
    lines.clear();
    last.append(QStringLiteral(" and more"));
    EXPECT_EQ(last, QStringLiteral("gamma and more"));
}
