/*
 * Checks how the theme turns byte counts and dates into text, how it sizes fonts, and how it draws
 * named symbols in a colour. Byte counts and symbol names run as parameterised suites, so each row
 * is its own named test, while dates, fonts and unknown names have single tests. No state is
 * shared between tests, but Qt needs a QGuiApplication to exist before the symbol tests create
 * pixmaps.
 */
#include "ui/ZPTheme.h"
#include "ui/ZPThemeFactory.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct BytesCase
{
    const char *name;
    quint64 bytes;
    const char *expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BytesCase; without it, failures would show the struct as raw bytes.
void PrintTo(const BytesCase &value, std::ostream *out)
{
    *out << value.name;
}

class FormatBytesTest : public ::testing::TestWithParam<BytesCase>
{
};

TEST_P(FormatBytesTest, writes_the_count_in_the_largest_fitting_unit)
{
    EXPECT_EQ(ZPTheme::formatBytes(GetParam().bytes).toStdString(), GetParam().expected);
}

// Decimals shrink from two to one to none as the value reaches 10 and 100. The unit is picked
// before rounding: 1048575 / 1024 is 1023.999, which prints as "1024 KB", not "1.00 MB". Terabytes
// are the last unit, so 2^60 / 2^40 gives 1048576.
INSTANTIATE_TEST_SUITE_P(
    Counts, FormatBytesTest,
    ::testing::Values(BytesCase{"zero", 0, "0 B"}, BytesCase{"just_below_a_kilobyte", 1023, "1023 B"},
                      BytesCase{"one_kilobyte", 1024, "1.00 KB"}, BytesCase{"one_and_a_half_kilobytes", 1536, "1.50 KB"},
                      BytesCase{"ten_kilobytes", 10 * 1024, "10.0 KB"},
                      BytesCase{"hundred_kilobytes", 100 * 1024, "100 KB"},
                      BytesCase{"just_below_a_megabyte_rounds_up", (1ull << 20) - 1, "1024 KB"},
                      BytesCase{"one_megabyte", 1ull << 20, "1.00 MB"}, BytesCase{"one_gigabyte", 1ull << 30, "1.00 GB"},
                      BytesCase{"one_terabyte", 1ull << 40, "1.00 TB"},
                      BytesCase{"beyond_terabytes_stays_in_terabytes", 1ull << 60, "1048576 TB"},
                      BytesCase{"largest_count", std::numeric_limits<quint64>::max(), "16777216 TB"}),
    [](const ::testing::TestParamInfo<BytesCase> &info) { return std::string(info.param.name); });

TEST(ThemeFormatDate, absent_date_is_a_dash)
{
    EXPECT_EQ(ZPTheme::formatDate(QDateTime()), QStringLiteral("—"));
}

TEST(ThemeFormatDate, present_date_shows_day_month_and_year_without_time)
{
    // The hour 15 shares no digits with the day, month or year, so finding "15" can only mean the
    // time leaked in.
    const QString shown = ZPTheme::formatDate(QDateTime(QDate(2026, 3, 7), QTime(15, 42, 9)));
    EXPECT_TRUE(shown.contains(QLatin1String("2026"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QLatin1String("7"))) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(QLatin1String("15"))) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(QLatin1Char(':'))) << qPrintable(shown);
}

TEST(ThemeFonts, sizes_are_layout_points_and_weights_are_kept)
{
    // pixelSize() returns -1 for a font sized in points, so this also requires the size to be set
    // in pixels.
    EXPECT_EQ(ZPTheme::regularFontOfSize(13).pixelSize(), 13);
    EXPECT_EQ(ZPTheme::mediumFontOfSize(14).weight(), QFont::Medium);
    EXPECT_TRUE(ZPTheme::monoFontOfSize(12).fixedPitch() || !ZPTheme::monoFontOfSize(12).family().isEmpty());
}

class SymbolTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(SymbolTest, symbol_exists_and_is_drawn_entirely_in_the_given_colour)
{
    const QColor gold = ZPTheme::goldFill();
    const QPixmap symbol = ZPThemeFactory::symbolNamed(QString::fromLatin1(GetParam()), 16, gold, 2);
    ASSERT_FALSE(symbol.isNull());
    EXPECT_DOUBLE_EQ(symbol.devicePixelRatio(), 2.0);
    const QImage image = symbol.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaquePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Half-transparent edge pixels can shift slightly in colour when premultiplied alpha
            // is undone, so only opaque ones are compared exactly.
            if (pixel.alpha() < 255)
                continue;
            ++opaquePixels;
            ASSERT_EQ(pixel.rgb(), gold.rgb()) << "at " << x << "," << y;
        }
    }
    // A blank image would pass the loop without a single comparison.
    EXPECT_GT(opaquePixels, 20);
}

INSTANTIATE_TEST_SUITE_P(Names, SymbolTest,
                         ::testing::Values("house", "doc.text.magnifyingglass", "folder", "square.on.square",
                                           "gearshape", "doc.on.doc", "square.split.2x1",
                                           "exclamationmark.triangle.fill", "info.circle.fill", "clock", "doc"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "doc.on.doc" becomes "doc_on_doc"; results must stay unique.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(ThemeSymbols, unknown_name_gives_no_image)
{
    EXPECT_TRUE(ZPThemeFactory::symbolNamed(QStringLiteral("no.such.symbol"), 16, Qt::white).isNull());
    EXPECT_FALSE(ZPThemeFactory::hasSymbolNamed(QString()));
}

} // namespace
