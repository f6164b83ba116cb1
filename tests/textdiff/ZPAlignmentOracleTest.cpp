#include "textdiff/ZPDiffEngine.h"

#include "support/ZPPlainEditScript.h"
#include "support/ZPPlainLcs.h"

#include <gtest/gtest.h>

#include <random>

// The bit-parallel alignment must equal the plain programme cell for cell in
// its choices. Small alphabets make many lines repeat, which is where the tie
// rule decides; sizes around 64 cross the word boundaries of the bit rows.
namespace {

QStringList randomLines(std::mt19937 &random, int count, int alphabetSize, bool withVariants)
{
    static const QStringList variants = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral(" a"),
                                         QStringLiteral("a\t")};
    std::uniform_int_distribution<int> letter(0, alphabetSize - 1);
    std::uniform_int_distribution<int> variant(0, int(variants.size()) - 1);
    QStringList lines;
    for (int index = 0; index < count; ++index) {
        const int drawn = letter(random);
        lines.append(withVariants && drawn == 0 ? variants[variant(random)] : QString::number(drawn));
    }
    return lines;
}

struct OracleRun {
    const char *name;
    int maxLines;
    int rounds;
    bool ignoreWhitespace;
    bool ignoreCase;
};

void PrintTo(const OracleRun &testCase, std::ostream *out) { *out << testCase.name; }

class ZPAlignmentOracle : public ::testing::TestWithParam<OracleRun> {};

} // namespace

TEST_P(ZPAlignmentOracle, fast_map_equals_the_plain_programme)
{
    const OracleRun &run = GetParam();
    const ZPLineOptions options{run.ignoreWhitespace, run.ignoreCase};
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> size(0, run.maxLines);
    std::uniform_int_distribution<int> alphabet(1, 6);
    for (int round = 0; round < run.rounds; ++round) {
        const int alphabetSize = alphabet(random);
        const QStringList left = randomLines(random, size(random), alphabetSize, true);
        const QStringList right = randomLines(random, size(random), alphabetSize, true);
        const QList<qint64> expected = ZPPlainLcs::map(left, right, options);
        const QList<qint64> actual = ZPDiffEngine::lcsMapA(left, right, options);
        ASSERT_EQ(actual, expected) << "round " << round << "\nleft:  " << left.join(QLatin1Char(',')).toStdString()
                                    << "\nright: " << right.join(QLatin1Char(',')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ZPAlignmentOracle,
    ::testing::Values(OracleRun{"short_sequences", 12, 20000, false, false},
                      OracleRun{"across_word_boundaries", 200, 1500, false, false},
                      OracleRun{"several_words", 700, 60, false, false},
                      OracleRun{"ignoring_whitespace", 70, 2000, true, false},
                      OracleRun{"ignoring_case_and_whitespace", 70, 2000, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The greedy scan on long inputs, with enough left lines to be looked up on
// two threads, including many that occur only on the left.
TEST(ZPAlignmentOracleLarge, greedy_map_of_long_inputs_equals_the_plain_scan)
{
    const ZPLineOptions options{false, true};
    std::mt19937 random(99);
    const QStringList left = randomLines(random, 150'000, 3000, true);
    QStringList right = randomLines(random, 120'000, 2000, true);
    right.append(QStringLiteral("only on the right"));
    const QList<qint64> map = ZPDiffEngine::greedyMapA(left, right, options);
    ASSERT_EQ(map, ZPPlainGreedy::map(left, right, options));
    EXPECT_GT(std::count(map.begin(), map.end(), -1), 0);
}

namespace {

// Fails unless the map pairs only lines with equal keys, in increasing order
// on both sides; returns the lines it leaves unmatched on both sides.
qint64 changedLinesOf(const QList<qint64> &map, const QStringList &left, const QStringList &right,
                      const ZPLineOptions &options)
{
    qint64 matched = 0;
    qint64 previous = -1;
    for (qsizetype index = 0; index < map.size(); ++index) {
        if (map[index] < 0)
            continue;
        EXPECT_GT(map[index], previous) << "left line " << index;
        EXPECT_EQ(ZPDiffEngine::normalizeLine(left[index], options),
                  ZPDiffEngine::normalizeLine(right[map[index]], options))
            << "left line " << index;
        previous = map[index];
        ++matched;
    }
    return left.size() + right.size() - 2 * matched;
}

// The right lines: the left ones with a few lines removed, replaced and added,
// so the edit script stays short on long inputs as between two versions of a file.
QStringList editedCopy(std::mt19937 &random, const QStringList &left, int edits, int alphabetSize)
{
    QStringList right = left;
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> letter(0, alphabetSize - 1);
    for (int edit = 0; edit < edits; ++edit) {
        const qsizetype place = std::uniform_int_distribution<qsizetype>(0, right.size())(random);
        const QString line = QString::number(letter(random));
        if (place == right.size() || kind(random) == 0)
            right.insert(place, line);
        else if (kind(random) == 1)
            right.removeAt(place);
        else
            right[place] = line;
    }
    return right;
}

} // namespace

// Past the cell bound (lowered here to nothing), the alignment must be a
// shortest edit script: as many changed lines as the plain search finds.
TEST_P(ZPAlignmentOracle, past_the_bound_the_map_is_a_shortest_edit_script)
{
    const OracleRun &run = GetParam();
    const ZPLineOptions options{run.ignoreWhitespace, run.ignoreCase};
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> size(0, run.maxLines);
    std::uniform_int_distribution<int> alphabet(1, 6);
    for (int round = 0; round < run.rounds; ++round) {
        const int alphabetSize = alphabet(random);
        const QStringList left = randomLines(random, size(random), alphabetSize, true);
        const QStringList right = round % 2 == 0 ? randomLines(random, size(random), alphabetSize, true)
                                                 : editedCopy(random, left, size(random) / 10 + 1, alphabetSize);
        const QList<qint64> map = ZPDiffEngine::lcsMapA(left, right, options, 0);
        ASSERT_EQ(changedLinesOf(map, left, right, options), ZPPlainEditScript::length(left, right, options))
            << "round " << round << "\nleft:  " << left.join(QLatin1Char(',')).toStdString()
            << "\nright: " << right.join(QLatin1Char(',')).toStdString();
    }
}

// Long inputs with many repeated lines and a short script, as between two
// versions of a big file, at the real bound.
TEST(ZPAlignmentOracleLarge, past_the_bound_long_versions_get_a_shortest_edit_script)
{
    std::mt19937 random(7);
    const QStringList left = randomLines(random, 30'000, 40, false);
    const QStringList right = editedCopy(random, left, 300, 40);
    ASSERT_GT(qint64(left.size()) * right.size(), ZPDiffEngine::kMaxExactAlignmentCells);
    const QList<qint64> map = ZPDiffEngine::lcsMapA(left, right, {});
    EXPECT_EQ(changedLinesOf(map, left, right, {}), ZPPlainEditScript::length(left, right));
}

// Inputs that share only two frequent lines need a script far past the cost
// cap; the search then splits where it got furthest and still gives a valid map.
TEST(ZPAlignmentOracleLarge, past_the_cost_cap_the_map_stays_valid)
{
    std::mt19937 random(11);
    const QStringList left = randomLines(random, 40'000, 2, false);
    const QStringList right = randomLines(random, 40'000, 2, false);
    const QList<qint64> map = ZPDiffEngine::lcsMapA(left, right, {});
    EXPECT_LT(changedLinesOf(map, left, right, {}), left.size() + right.size());
}
