// svcCommon.dll: error records per thread, the application data folder.
#include <gtest/gtest.h>
#include <thread>
#include "svcCommon.h"
#include "test_support.h"

using namespace zfctest;

// The leading reset matters because the record outlives a test on the same thread, and the first
// read expects none.
TEST(SvcCommon, ErrorRecordRoundTrips) {
    ResetModuleErrorInfo();
    DWORD v[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(0, GetModuleErrorInfo(&v[0], &v[1], &v[2], &v[3], &v[4]));
    EXPECT_EQ(7u, v[0]);   // untouched without a record

    // Setting takes six values but reading gives back five: the leading 0 has no counterpart in v,
    // so v[0] is the second argument, 4029.
    SetModuleErrorInfo(0, 4029, 2, 19151, 3, 3);
    ASSERT_EQ(1, GetModuleErrorInfo(&v[0], &v[1], &v[2], &v[3], &v[4]));
    EXPECT_EQ(4029u, v[0]);
    EXPECT_EQ(2u, v[1]);
    EXPECT_EQ(19151u, v[2]);
    EXPECT_EQ(3u, v[3]);
    EXPECT_EQ(3u, v[4]);

    SetModuleErrorInfo(0, 1001, 0, 19151, 26, 8);   // a later error replaces it
    ASSERT_EQ(1, GetModuleErrorInfo(&v[0], &v[1], &v[2], &v[3], &v[4]));
    EXPECT_EQ(1001u, v[0]);
    EXPECT_EQ(26u, v[3]);

    ResetModuleErrorInfo();
    EXPECT_EQ(0, GetModuleErrorInfo(&v[0], &v[1], &v[2], &v[3], &v[4]));
}

TEST(SvcCommon, ErrorRecordBelongsToItsThread) {
    ResetModuleErrorInfo();
    SetModuleErrorInfo(0, 3000, 0, 19151, 2, 1);
    int otherSawOne = -1;
    // Checks both directions: the new thread must not see the 3000 recorded here, and its own 1000
    // must not replace it. The join comes before the checks because otherSawOne is shared by
    // reference.
    std::thread([&] {
        DWORD c, f, m, a, s;
        otherSawOne = GetModuleErrorInfo(&c, &f, &m, &a, &s);
        SetModuleErrorInfo(0, 1000, 0, 19151, 7, 1);
    }).join();
    EXPECT_EQ(0, otherSawOne);
    EXPECT_EQ(3000u, CurrentError().code);
    ResetModuleErrorInfo();
}

TEST(SvcCommon, AppDataFolderHonoursTheVariable) {
    ScratchFolder root("appdata");
    // Has no trailing backslash, so the answer must add one.
    std::string wanted = root.path() + "sub\\deeper";
    ScopedEnv env("ZFCTX_APPDATA_DIR", wanted.c_str());
    // With the variable set, the third argument must make no difference. The second pass also
    // finds the folder already created and must still succeed.
    for (int a : {0, 1}) {
        char buf[260] = "sentinel";
        ASSERT_EQ(1, GetAppDataFolder(buf, sizeof buf, a, 1)) << a;
        EXPECT_EQ(wanted + "\\", buf) << a;
    }
    DWORD attr = GetFileAttributesA(wanted.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attr);
    EXPECT_TRUE(attr & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(SvcCommon, AppDataFolderWithoutCreateLeavesTheDiskAlone) {
    ScratchFolder root("appdata");
    // Already ends in a backslash, which must not be doubled.
    std::string wanted = root.path() + "absent\\";
    ScopedEnv env("ZFCTX_APPDATA_DIR", wanted.c_str());
    char buf[260];
    ASSERT_EQ(1, GetAppDataFolder(buf, sizeof buf, 0, 0));
    EXPECT_EQ(wanted, buf);
    EXPECT_FALSE(FileExists(wanted));
}

TEST(SvcCommon, AppDataFolderDefaultsToTheUsersFolder) {
    ScopedEnv env("ZFCTX_APPDATA_DIR", nullptr);
    char buf[260];
    ASSERT_EQ(1, GetAppDataFolder(buf, sizeof buf, 1, 1));
    // The user's folder differs between machines, so only its ending and the ZfcTx part are
    // checked.
    std::string path = buf;
    EXPECT_EQ('\\', path.back());
    EXPECT_NE(std::string::npos, path.find("ZfcTx\\"));
    EXPECT_TRUE(FileExists(path));
}

TEST(SvcCommon, TooSmallBufferIsAFailure) {
    ScopedEnv env("ZFCTX_APPDATA_DIR", "C:\\some\\folder");
    // The path needs 16 bytes: 14 characters, the added backslash and the NUL. The x filling shows
    // that a failure empties the buffer.
    char buf[8] = "xxxxxxx";
    EXPECT_EQ(0, GetAppDataFolder(buf, sizeof buf, 0, 0));
    EXPECT_STREQ("", buf);
    // The name has 9 characters, so 9 bytes lack room for the NUL and 10 fit exactly.
    char ini[9];
    EXPECT_EQ(0, GetAppIniPath(ini, 9));
    char ini2[10];
    ASSERT_EQ(1, GetAppIniPath(ini2, 10));
    EXPECT_STREQ("zfctx.ini", ini2);
}
