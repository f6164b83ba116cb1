/*
 * Pins down the exact text shown for byte counts and dates. Byte counts run through a table of
 * named cases, while dates are checked for what they contain, since their full wording is not
 * fixed here.
 */
#include "core/ZPFormat.h"

#include <gtest/gtest.h>

namespace {

struct BytesCase {
    const char *name;
    quint64 bytes;
    const char *expected;
};

class FormatBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(FormatBytes, writes_the_count_in_the_largest_fitting_unit)
{
    EXPECT_EQ(ZPFormat::formatBytes(GetParam().bytes).toStdString(), GetParam().expected);
}

// The unit is chosen before rounding: 1048575 bytes is still below a megabyte, and 1023.999 KB
// rounds to "1024 KB". About three digits are kept, and past TB the number just grows: 2^60 / 2^40
// = 1048576 TB.
const BytesCase kBytesCases[] = {
    {"zero", 0, "0 B"},
    {"just_below_a_kilobyte", 1023, "1023 B"},
    {"one_kilobyte", 1024, "1.00 KB"},
    {"one_and_a_half_kilobytes", 1536, "1.50 KB"},
    {"ten_kilobytes", 10 * 1024, "10.0 KB"},
    {"hundred_kilobytes", 100 * 1024, "100 KB"},
    {"just_below_a_megabyte_rounds_up", (1ULL << 20) - 1, "1024 KB"},
    {"one_megabyte", 1ULL << 20, "1.00 MB"},
    {"one_terabyte", 1ULL << 40, "1.00 TB"},
    {"thousand_terabytes_stay_in_terabytes", 1ULL << 50, "1024 TB"},
    {"two_to_the_sixtieth", 1ULL << 60, "1048576 TB"},
    {"largest_count", ~0ULL, "16777216 TB"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatBytes, ::testing::ValuesIn(kBytesCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FormatDate, absent_or_invalid_date_is_a_dash)
{
    EXPECT_EQ(ZPFormat::formatDate(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(ZPFormat::formatDate(QDateTime()), QStringLiteral("—"));
}

TEST(FormatDate, present_date_has_day_and_year_but_no_time_of_day)
{
    const QDateTime when(QDate(2026, 3, 7), QTime(13, 45, 12));
    const QString text = ZPFormat::formatDate(when);
    EXPECT_TRUE(text.contains(QLatin1String("2026"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QLatin1String("7"))) << qPrintable(text);
    // 13 is the hour and occurs nowhere in 7 March 2026, so finding it would mean that the time
    // had slipped in.
    EXPECT_FALSE(text.contains(QLatin1String("13"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1String(":"))) << qPrintable(text);
}

} // namespace
