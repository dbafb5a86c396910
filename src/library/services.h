// The one seam through which the manager calls the in-house service
// libraries.  Call sites use only the functions of namespace zfc::svc below.
//
// No library is imported: each is loaded the first time one of its functions
// is called, and each function is resolved on its own first call, through
// the function slots declared here (deferred_binding.h tells how).  A bound
// function costs one indirect call.  A library that cannot be loaded, or a
// function it lacks, raises 0xC06D007E / 0xC06D007F out of the calling
// operation unless the editor's hooks answer; nothing is recorded with
// SetModuleErrorInfo, which is itself bound this way.
#pragma once
#include <windows.h>
#ifndef SVC_TYPES_ONLY
#define SVC_TYPES_ONLY
#endif
#include "svcBase.h"
#include "svcCommon.h"
#include "svcConvert.h"
#include "svcFile.h"
#include "svcImage.h"
#include "deferred_binding.h"
#include "zfcerrors.h"

namespace zfc {
namespace svc {

// The five libraries.
extern const binding::ImportDescriptor kFileLibrary;
extern const binding::ImportDescriptor kConvertLibrary;
extern const binding::ImportDescriptor kBaseLibrary;
extern const binding::ImportDescriptor kCommonLibrary;
extern const binding::ImportDescriptor kImageLibrary;

// Slot indices, in the order of each library's name table.
enum FileSlot : size_t { kGetFileData, kFileSlotCount };
enum ConvertSlot : size_t { kConvertBufferType, kDibToBuffer, kBufferToDib, kConvertSlotCount };
enum BaseSlot : size_t {
    kFreeImageBuffer, kResampleInit, kResampleRun, kResampleEnd, kBaseSlotCount
};
enum CommonSlot : size_t {
    kSetModuleErrorInfo, kGetAppDataFolder, kGetAppIniPath, kResetModuleErrorInfo,
    kCommonSlotCount
};
enum ImageSlot : size_t { kReadImageFile, kImageSlotCount };

// Function slots, each table ended by a zero entry.
extern FARPROC g_fileSlots[kFileSlotCount + 1];
extern FARPROC g_convertSlots[kConvertSlotCount + 1];
extern FARPROC g_baseSlots[kBaseSlotCount + 1];
extern FARPROC g_commonSlots[kCommonSlotCount + 1];
extern FARPROC g_imageSlots[kImageSlotCount + 1];

// svcFile.dll
inline HGLOBAL GetFileData(const char* path, DWORD flags) {
    return binding::SlotFunction<PFN_GetFileData>(&g_fileSlots[kGetFileData])(path, flags);
}

// svcConvert.dll
inline int ConvertBufferType(int mode, int flags, int fromType, int toType, void* buffer,
                             void** outBuffer, int reserved1, HGDIOBJ gdiObject,
                             HGDIOBJ* outGdiObject, int reserved2, int reserved3) {
    return binding::SlotFunction<PFN_ConvertBufferType>(&g_convertSlots[kConvertBufferType])(
        mode, flags, fromType, toType, buffer, outBuffer, reserved1, gdiObject, outGdiObject,
        reserved2, reserved3);
}
inline int DibToBuffer(void* image, void** buffer, HGDIOBJ* gdiObject, int* type,
                       int reserved) {
    return binding::SlotFunction<PFN_DibToBuffer>(&g_convertSlots[kDibToBuffer])(
        image, buffer, gdiObject, type, reserved);
}
inline int BufferToDib(void* buffer, HGLOBAL* dib, HGDIOBJ gdiObject, int reserved) {
    return binding::SlotFunction<PFN_BufferToDib>(&g_convertSlots[kBufferToDib])(
        buffer, dib, gdiObject, reserved);
}

// svcBase.dll
inline int FreeImageBuffer(void* buffer) {
    return binding::SlotFunction<PFN_FreeImageBuffer>(&g_baseSlots[kFreeImageBuffer])(buffer);
}
inline int ResampleInit(RESAMPLEJOB* job) {
    return binding::SlotFunction<PFN_ResampleInit>(&g_baseSlots[kResampleInit])(job);
}
inline int ResampleRun(int sourceMode, const void* sourceBits,
                       const BITMAPINFOHEADER* sourceHeader, void* targetBits, DWORD width,
                       DWORD height, int targetMode, RESAMPLEJOB* job) {
    return binding::SlotFunction<PFN_ResampleRun>(&g_baseSlots[kResampleRun])(
        sourceMode, sourceBits, sourceHeader, targetBits, width, height, targetMode, job);
}
inline int ResampleEnd(RESAMPLEJOB* job) {
    return binding::SlotFunction<PFN_ResampleEnd>(&g_baseSlots[kResampleEnd])(job);
}

// svcCommon.dll
inline int SetModuleErrorInfo(DWORD zero, DWORD code, DWORD flag, DWORD module, DWORD area,
                              DWORD site) {
    return binding::SlotFunction<PFN_SetModuleErrorInfo>(&g_commonSlots[kSetModuleErrorInfo])(
        zero, code, flag, module, area, site);
}
inline int ResetModuleErrorInfo() {
    return binding::SlotFunction<PFN_ResetModuleErrorInfo>(
        &g_commonSlots[kResetModuleErrorInfo])();
}
inline int GetAppDataFolder(char* buffer, DWORD size, int a, int create) {
    return binding::SlotFunction<PFN_GetAppDataFolder>(&g_commonSlots[kGetAppDataFolder])(
        buffer, size, a, create);
}
inline int GetAppIniPath(char* buffer, DWORD size) {
    return binding::SlotFunction<PFN_GetAppIniPath>(&g_commonSlots[kGetAppIniPath])(buffer,
                                                                                    size);
}

// svcImage.dll
inline int ReadImageFile(IMAGEREADREQUEST* request, void** image) {
    return binding::SlotFunction<PFN_ReadImageFile>(&g_imageSlots[kReadImageFile])(request,
                                                                                   image);
}

}  // namespace svc

// Records a failure of this module (zfcerrors.h names codes, areas, sites).
inline void ReportError(ErrorCode code, ErrorFlag flag, ErrorArea area, DWORD site) {
    svc::SetModuleErrorInfo(0, code, flag, kModuleNumber, area, site);
}

}  // namespace zfc
