/*
 * Checks from a table which Qt log messages count as decoder noise, judged by their severity and
 * their logging category together.
 */
#include "app/ZPMessageFilter.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    QtMsgType type;
    const char *category;
    bool dropped;
};

TEST(MessageFilter, drops_the_warnings_of_picture_readers_and_media_backends_only)
{
    // A category matches itself and its dotted children: "qt.gui.imageio.jpeg" is dropped, but
    // "qt.gui.imageiox" is kept although it begins with the same letters. Critical messages and a
    // null category are kept.
    const FilterCase cases[] = {
        {QtWarningMsg, "qt.gui.imageio", true},
        {QtWarningMsg, "qt.gui.imageio.jpeg", true},
        {QtWarningMsg, "qt.imageformats.tiff", true},
        {QtWarningMsg, "qt.gui.icc", true},
        {QtWarningMsg, "qt.multimedia.player", true},
        {QtDebugMsg, "qt.gui.imageio", true},
        {QtCriticalMsg, "qt.gui.imageio", false},
        {QtWarningMsg, "default", false},
        {QtWarningMsg, "qt.gui.imageiox", false},
        {QtWarningMsg, "qt.widgets", false},
        {QtWarningMsg, nullptr, false},
    };
    for (const FilterCase &testCase : cases) {
        EXPECT_EQ(ZPMessageFilter::isDecoderNoise(testCase.type, testCase.category), testCase.dropped)
            << (testCase.category ? testCase.category : "(none)") << " " << testCase.type;
    }
}

} // namespace
