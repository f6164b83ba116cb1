#include "textdiff/ZPDiffEngine.h"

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

// Above the exact path's cell bound, and with enough left lines to be looked
// up on two threads, including many that occur only on the left.
TEST(ZPAlignmentOracleLarge, greedy_map_of_long_inputs_equals_the_plain_scan)
{
    const ZPLineOptions options{false, true};
    std::mt19937 random(99);
    const QStringList left = randomLines(random, 150'000, 3000, true);
    QStringList right = randomLines(random, 120'000, 2000, true);
    right.append(QStringLiteral("only on the right"));
    const QList<qint64> map = ZPDiffEngine::lcsMapA(left, right, options);
    ASSERT_EQ(map, ZPPlainGreedy::map(left, right, options));
    EXPECT_GT(std::count(map.begin(), map.end(), -1), 0);
}
