// txhost's reading of the set-aside list, its retry and its words, on lists
// built by hand.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "session/set_aside.h"
#include "test_support.h"

using namespace zfctest;

namespace {

// The record is cleared first so that the bytes after the name's NUL, and any padding, are always
// zero; the retry test compares whole records with memcmp. The name is copied without a length
// check, so it must fit szFileName with its NUL.
TXASIDE Entry(const char* name, BYTE step, WORD dosDate, WORD dosTime, DWORD size) {
    TXASIDE e;
    memset(&e, 0, sizeof e);
    strcpy(e.szFileName, name);
    e.bStep = step;
    e.wDosDate = dosDate;
    e.wDosTime = dosTime;
    e.dwFileSize = size;
    return e;
}

// The count is passed apart from the entries so that a header can claim more records than the file
// holds.
bool WriteList(const std::string& path, const std::vector<TXASIDE>& entries, DWORD count) {
    // The header is 16 bytes: the 11 characters of the name, a zero byte at 11, then the count at
    // 12 to 15 in the machine's own byte order. The records follow from byte 16 with nothing
    // between them.
    std::vector<unsigned char> bytes(16, 0);
    memcpy(bytes.data(), "TXASIDE.DAT", 11);
    memcpy(bytes.data() + 12, &count, 4);
    for (const TXASIDE& e : entries) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&e);
        bytes.insert(bytes.end(), p, p + sizeof e);
    }
    return WriteBytes(path, bytes.data(), bytes.size());
}

// 2026-12-23 13:40:02: DOS date (46 << 9) | (12 << 5) | 23, time (13 << 11) | (40 << 5) | 1.
constexpr WORD kDate = 0x5D97, kTime = 0x6D01;

TEST(SetAside, TextNamesTheStepTheStampAndTheRetry) {
    // DOS time counts seconds in steps of two, so the 1 in the lowest bits of kTime must print as
    // 02.
    std::string text = txhost::SetAsideText({Entry("CRASH.TXE", TXASIDE_INFO_3, kDate, kTime, 4096)});
    EXPECT_NE(std::string::npos,
              text.find("  CRASH.TXE    4096 bytes, written 2026-12-23 13:40:02\n"
                        "      the process ended in its info entry, call 3 of 3 (filling its descriptor)\n"
                        "      to try it again: txhost catalog --retry CRASH.TXE\n"))
        << text;
    EXPECT_EQ("", txhost::SetAsideText({}));
}

TEST(SetAside, RetryRemovesOnlyThatEntryAndTheLastOneTakesTheFile) {
    ScratchFolder dir("aside");
    const std::string path = dir / "TXASIDE.DAT";
    const TXASIDE a = Entry("A.TXE", TXASIDE_LOADING, kDate, kTime, 1);
    const TXASIDE b = Entry("B.TXE", TXASIDE_FREEING, kDate, kTime, 2);
    ASSERT_TRUE(WriteList(path, {a, b}, 2));

    // A name that is not on the list answers false and must leave both records in place.
    EXPECT_FALSE(txhost::RetrySetAside(path, "C.TXE"));
    EXPECT_EQ(2u, txhost::ReadSetAside(path).size());

    // The lower-case name must find A.TXE: the match ignores case.
    EXPECT_TRUE(txhost::RetrySetAside(path, "a.txe"));
    std::vector<TXASIDE> left = txhost::ReadSetAside(path);
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(0, memcmp(&b, &left[0], sizeof b));

    // Taking out the last record deletes the file instead of leaving a header with a count of 0.
    EXPECT_TRUE(txhost::RetrySetAside(path, "B.TXE"));
    EXPECT_FALSE(FileExists(path));
}

TEST(SetAside, AListThatCannotBeReadWholeHasNoEntries) {
    ScratchFolder dir("aside");
    const std::string path = dir / "TXASIDE.DAT";
    const TXASIDE a = Entry("A.TXE", TXASIDE_INFO_1, kDate, kTime, 1);
    const struct {
        const char* what;
        std::vector<TXASIDE> entries;
        DWORD count;
    } cases[] = {
        {"count beyond the records", {a}, 2},
        {"count beyond 300", {a}, 301},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteList(path, c.entries, c.count));
        EXPECT_TRUE(txhost::ReadSetAside(path).empty()) << c.what;
    }
    // A missing file reads as an empty list, the same answer as for a damaged one.
    EXPECT_TRUE(txhost::ReadSetAside(dir / "NONE.DAT").empty());
}

}  // namespace
