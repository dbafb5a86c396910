// ReadImageFile and the error record it leaves (svcImage.h), for the tests.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include "svcCommon.h"
#include "svcImage.h"

namespace svcreasons {

constexpr DWORD kAnySite = 0xFFFFFFFE;     // any site of the area
constexpr DWORD kAnyDetail = 0xFFFFFFFE;

inline void ClearError() { ResetModuleErrorInfo(); }

// ReadImageFile on the block, which it then frees; null on failure.
inline const SVCIMAGE* ReadBlock(HGLOBAL data) {
    if (!data) return nullptr;
    IMAGEREADREQUEST request = {data, 0, 0, 0, 1};
    void* image = nullptr;
    int result = ReadImageFile(&request, &image);
    GlobalFree(data);
    return result == 1 ? static_cast<const SVCIMAGE*>(image) : nullptr;
}

// Success when the calling thread holds this record of the image library.
inline ::testing::AssertionResult HasImageError(DWORD code, DWORD area, DWORD site, DWORD detail = kAnyDetail) {
    DWORD c = 0, flag = 0, module = 0, a = 0, s = 0;
    if (!GetModuleErrorInfo(&c, &flag, &module, &a, &s)) return ::testing::AssertionFailure() << "nothing recorded";
    if (module == kSvcImageModule && c == code && a == area && (site == kAnySite || s == site) &&
        (detail == kAnyDetail || flag == detail))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "recorded module " << module << " code " << c << " area " << a
                                         << " site " << s << " detail " << flag;
}

}  // namespace svcreasons
