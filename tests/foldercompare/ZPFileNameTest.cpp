/*
 * Checks that a file name taken from disk as raw bytes survives being turned into a QString and
 * back, even when the bytes are not valid UTF-8. Chosen edge cases run through one parameterized
 * round trip, and a long run of random names covers the combinations nobody listed.
 */
#include "foldercompare/ZPFileName.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char *name;
    QByteArray bytes;
};

class FileNameRoundTrip : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameRoundTrip, encode_gives_back_the_bytes_on_disk)
{
    const QByteArray &bytes = GetParam().bytes;
    EXPECT_EQ(ZPFileName::encode(ZPFileName::decode(bytes)), bytes);
}

// A hex escape swallows every hex digit after it, so the character following one must not be 0-9
// or a-f.
const NameCase kNameCases[] = {
    {"ascii", QByteArray("notes.txt")},
    {"accented_utf8", QByteArray("caf\xc3\xa9.txt")},
    {"emoji_outside_the_basic_plane", QByteArray("\xf0\x9f\x98\x80.png")},
    {"latin1_byte", QByteArray("bad\xff.txt")},
    {"lone_continuation_byte", QByteArray("a\x80z")},
    {"cut_short_sequence", QByteArray("a\xe2\x82")},
    {"overlong_slash", QByteArray("\xc0\xaf")},
    {"encoded_surrogate", QByteArray("\xed\xa0\x80")},
    {"replacement_character_itself", QByteArray("bad\xef\xbf\xbd.txt")},
    {"escape_after_supplementary_character", QByteArray("\xf0\x90\x82\x80\x81")},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileNameRoundTrip, ::testing::ValuesIn(kNameCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FileName, an_invalid_byte_and_the_replacement_character_decode_differently)
{
    // A plain UTF-8 decoder turns the stray byte into U+FFFD too, which would make two different
    // files share one name.
    EXPECT_NE(ZPFileName::decode(QByteArray("bad\xff.txt")), ZPFileName::decode(QByteArray("bad\xef\xbf\xbd.txt")));
}

TEST(FileName, valid_utf8_decodes_as_usual)
{
    EXPECT_EQ(ZPFileName::decode(QByteArray("caf\xc3\xa9")), QStringLiteral("café"));
}

TEST(FileName, random_byte_names_survive_the_round_trip)
{
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    QRandomGenerator random(20261216);
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 1 to 12; the loop below fills every byte.
        QByteArray bytes(1 + int(random.bounded(12)), Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(1 + random.bounded(255));  // any byte but NUL
        const QString name = ZPFileName::decode(bytes);
        ASSERT_EQ(ZPFileName::encode(name), bytes) << bytes.toHex().constData();
    }
}

} // namespace
