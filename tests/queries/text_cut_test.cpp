// Cutting gallery texts at a character boundary, in a single-byte and a
// double-byte code page.
#include <gtest/gtest.h>
#include <string>
#include "catalog/text_cut.h"

namespace {

TEST(TextCut, FitsAndStaysTerminated) {
    const struct {
        const char* text;
        size_t size;
        UINT codePage;
        const char* expected;
    } cases[] = {
        {"Fade", 25, 1252, "Fade"},
        {"A title well over the limit", 25, 1252, "A title well over the li"},
        {"", 25, 1252, ""},
        {"exactly twenty-four ch.s", 25, 1252, "exactly twenty-four ch.s"},
        // Shift-JIS: 0x82 0xA0 is one character.  It would end at byte 25,
        // so it goes whole; before it, 23 single bytes stay.
        {"12345678901234567890123\x82\xA0", 25, 932, "12345678901234567890123"},
        {"1234567890123456789012\x82\xA0", 25, 932, "1234567890123456789012\x82\xA0"},
        // In a single-byte code page the same bytes are two characters.
        {"12345678901234567890123\x82\xA0", 25, 1252, "12345678901234567890123\x82"},
        // A lead byte at the very end, without its trail byte, counts as one.
        {"ab\x82", 25, 932, "ab\x82"},
    };
    for (const auto& c : cases) {
        char field[64];
        memset(field, 0x7E, sizeof field);
        size_t n = zfc::CopyCutAtCharBoundary(field, c.size, c.text, c.codePage);
        EXPECT_STREQ(c.expected, field) << c.text << " in " << c.codePage;
        EXPECT_EQ(strlen(c.expected), n);
        EXPECT_EQ(0x7E, field[c.size]) << c.text;
    }
}

}  // namespace
