// The four service libraries beside svcCommon, called directly: file data,
// buffer release, and bad inputs failing without touching outputs (their
// image work is tested in tests/services/).
#include <gtest/gtest.h>
#include <string.h>
#include "svcBase.h"
#include "svcConvert.h"
#include "svcFile.h"
#include "svcImage.h"
#include "test_support.h"

using namespace zfctest;

namespace {

TEST(SvcFile, GetFileDataGivesAMovableBlockWithTheFileBytes) {
    ScratchFolder dir("svcfile");
    const char bytes[] = "BM\x01\x02\x03 some file data";
    // sizeof counts the terminating null, so the file and the expected block are 21 bytes: 20
    // characters and the null.
    ASSERT_TRUE(WriteBytes(dir / "data.bin", bytes, sizeof bytes));
    HGLOBAL block = GetFileData((dir / "data.bin").c_str(), 0);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(sizeof bytes, GlobalSize(block));
    void* p = GlobalLock(block);
    ASSERT_NE(nullptr, p);
    EXPECT_NE(static_cast<void*>(block), p);   // movable: the handle is not the address
    EXPECT_EQ(0, memcmp(bytes, p, sizeof bytes));
    GlobalUnlock(block);
    // The caller owns the block. GlobalFree returns null on success and the handle itself on
    // failure.
    EXPECT_EQ(nullptr, GlobalFree(block));
}

TEST(SvcFile, GetFileDataFailures) {
    ScratchFolder dir("svcfile");
    ASSERT_TRUE(WriteBytes(dir / "empty.bin", "", 0));
    // A readable file that is not empty, so the unknown flags are the one thing wrong in its case.
    ASSERT_TRUE(WriteBytes(dir / "one.bin", "x", 1));
    struct Case {
        const char* label;
        std::string path;
        DWORD flags;
        DWORD error;
    };
    const Case cases[] = {
        {"missing file", dir / "absent.bin", 0, ERROR_FILE_NOT_FOUND},
        {"empty file", dir / "empty.bin", 0, ERROR_HANDLE_EOF},
        {"unknown flags", dir / "one.bin", 1, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Clears the code left by the previous case, so a call that fails without setting an error
        // cannot pass on an old value.
        SetLastError(0);
        EXPECT_EQ(nullptr, GetFileData(c.path.c_str(), c.flags)) << c.label;
        EXPECT_EQ(c.error, GetLastError()) << c.label;
    }
    SetLastError(0);
    // Kept out of the table because its path is a std::string, which cannot hold a null pointer.
    EXPECT_EQ(nullptr, GetFileData(nullptr, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(SvcBase, FreeImageBufferReleasesProcessHeapBlocks) {
    // The buffer must come from the process heap, which FreeImageBuffer releases to. It answers 1
    // for a released block and 0 for null.
    void* buffer = HeapAlloc(GetProcessHeap(), 0, 64);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(1, FreeImageBuffer(buffer));
    EXPECT_EQ(0, FreeImageBuffer(nullptr));
}

// Bad inputs: each call fails and leaves every output as it found it.
TEST(ServiceLibraries, UnbuiltWorkFailsAndWritesNothing) {
    ScratchFolder dir("svcimg");
    // Starts with the bitmap signature but has six bytes, fewer than the 14 of a bitmap file
    // header, so the block loads as file data and is refused as an image.
    const unsigned char bmp[] = {'B', 'M', 0, 0, 0, 0};
    ASSERT_TRUE(WriteBytes(dir / "mask.bmp", bmp, sizeof bmp));
    HGLOBAL data = GetFileData((dir / "mask.bmp").c_str(), 0);
    ASSERT_NE(nullptr, data);

    int sentinel = 0;
    // The address of a local is neither null nor anything a call could have allocated, so an
    // output that still equals it was not written.
    void* const mark = &sentinel;
    void* image = mark;
    IMAGEREADREQUEST request = {data, 0, 0, 0, 1};
    EXPECT_EQ(0, ReadImageFile(&request, &image));
    EXPECT_EQ(mark, image);
    IMAGEREADREQUEST noData = {nullptr, 0, 0, 0, 1};
    EXPECT_EQ(0, ReadImageFile(&noData, &image));
    EXPECT_EQ(0, ReadImageFile(nullptr, &image));
    EXPECT_EQ(mark, image);

    void* buffer = mark;
    void* second = mark;
    HGDIOBJ gdi = reinterpret_cast<HGDIOBJ>(mark);
    HGDIOBJ secondGdi = reinterpret_cast<HGDIOBJ>(mark);
    int type = 77;
    HGLOBAL dib = reinterpret_cast<HGLOBAL>(mark);
    // The failed reads left image equal to mark, so this input is no real bitmap. Likewise buffer
    // stays mark for the two calls after it.
    EXPECT_EQ(0, DibToBuffer(image, &buffer, &gdi, &type, 0));
    EXPECT_EQ(0, ConvertBufferType(2, 0, 24, kSvcBufferGray8, buffer, &second, 0, gdi,
                                   &secondGdi, 0, 0));
    EXPECT_EQ(0, BufferToDib(buffer, &dib, gdi, 0));
    // Checked after all three calls, so a write by any of them shows.
    EXPECT_EQ(mark, buffer);
    EXPECT_EQ(mark, second);
    EXPECT_EQ(mark, static_cast<void*>(gdi));
    EXPECT_EQ(mark, static_cast<void*>(secondGdi));
    EXPECT_EQ(77, type);
    EXPECT_EQ(mark, static_cast<void*>(dib));

    BYTE source[16] = {1, 2, 3, 4};
    // The target starts with 9 and the source with 1, so a run that copied even the first byte
    // would change target[0].
    BYTE target[16] = {9, 9, 9, 9};
    // An all-zero header describes no image, so ResampleInit refuses the job, and the run and end
    // calls then get a job that was never set up.
    BITMAPINFOHEADER header = {};
    RESAMPLEJOB job = {&header, 4, 4, 4};
    EXPECT_EQ(0, ResampleInit(&job));
    EXPECT_EQ(0, ResampleRun(4, source, &header, target, 4, 4, 4, &job));
    EXPECT_EQ(0, ResampleEnd(&job));
    EXPECT_EQ(9, target[0]);
    // ReadImageFile did not take over the block when it failed, so the test still has to free it.
    GlobalFree(data);
}

}  // namespace
