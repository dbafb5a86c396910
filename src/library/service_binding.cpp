// The descriptors and slot tables of the five service libraries.  Every slot
// starts at its binding stub; the tables are initialised data, so a call may
// bind before any start-up code of this module has run.
#include "services.h"

namespace zfc {
namespace svc {

namespace {

// Library handle slots: null until bound, never cleared (the libraries are
// never unloaded).
HMODULE g_hFileLibrary = nullptr;
// BindLibrary publishes the module here with an interlocked exchange and BindImport reads it
// first, so a second function bound from the same library skips the load. When two threads load at
// once, the later one finds the same handle and drops its extra reference.
HMODULE g_hConvertLibrary = nullptr;
HMODULE g_hBaseLibrary = nullptr;
HMODULE g_hCommonLibrary = nullptr;
HMODULE g_hImageLibrary = nullptr;

const char* const kFileNames[] = {ZFC_IMPORT_NAME("GetFileData"), nullptr};
// Must keep the order of g_convertSlots: StartRecord takes the name at the slot's distance from
// the table start. A call through g_convertSlots[2] reads kConvertNames[2], BufferToDib; swapped
// names would bind the wrong export without an error.
const char* const kConvertNames[] = {ZFC_IMPORT_NAME("ConvertBufferType"),
                                     ZFC_IMPORT_NAME("DibToBuffer"),
                                     ZFC_IMPORT_NAME("BufferToDib"), nullptr};
const char* const kBaseNames[] = {ZFC_IMPORT_NAME("FreeImageBuffer"),
                                  ZFC_IMPORT_NAME("ResampleInit"),
                                  ZFC_IMPORT_NAME("ResampleRun"),
                                  ZFC_IMPORT_NAME("ResampleEnd"), nullptr};
const char* const kCommonNames[] = {ZFC_IMPORT_NAME("SetModuleErrorInfo"),
                                    ZFC_IMPORT_NAME("GetAppDataFolder"),
                                    ZFC_IMPORT_NAME("GetAppIniPath"),
                                    ZFC_IMPORT_NAME("ResetModuleErrorInfo"), nullptr};
const char* const kImageNames[] = {ZFC_IMPORT_NAME("ReadImageFile"), nullptr};

// Bound-address tables: part of the descriptor layout, never consulted.
const FARPROC kFileBound[kFileSlotCount + 1] = {};
const FARPROC kConvertBound[kConvertSlotCount + 1] = {};
const FARPROC kBaseBound[kBaseSlotCount + 1] = {};
const FARPROC kCommonBound[kCommonSlotCount + 1] = {};
const FARPROC kImageBound[kImageSlotCount + 1] = {};

}  // namespace

// Not const: BindImport stores the resolved address over the stub, so later calls go straight to
// the export.
FARPROC g_fileSlots[kFileSlotCount + 1] = {
    ZFC_BINDING_STUB(kFileLibrary, kGetFileData, PFN_GetFileData),
    nullptr,
};
FARPROC g_convertSlots[kConvertSlotCount + 1] = {
    ZFC_BINDING_STUB(kConvertLibrary, kConvertBufferType, PFN_ConvertBufferType),
    ZFC_BINDING_STUB(kConvertLibrary, kDibToBuffer, PFN_DibToBuffer),
    ZFC_BINDING_STUB(kConvertLibrary, kBufferToDib, PFN_BufferToDib),
    nullptr,
};
// Slots bind one by one: a ResampleRun missing from the library shows up at its own first call,
// even after ResampleInit has bound.
FARPROC g_baseSlots[kBaseSlotCount + 1] = {
    ZFC_BINDING_STUB(kBaseLibrary, kFreeImageBuffer, PFN_FreeImageBuffer),
    ZFC_BINDING_STUB(kBaseLibrary, kResampleInit, PFN_ResampleInit),
    ZFC_BINDING_STUB(kBaseLibrary, kResampleRun, PFN_ResampleRun),
    ZFC_BINDING_STUB(kBaseLibrary, kResampleEnd, PFN_ResampleEnd),
    nullptr,
};
// A list shorter than the array still compiles and leaves null slots; a call through one would
// jump to address 0.
FARPROC g_commonSlots[kCommonSlotCount + 1] = {
    ZFC_BINDING_STUB(kCommonLibrary, kSetModuleErrorInfo, PFN_SetModuleErrorInfo),
    ZFC_BINDING_STUB(kCommonLibrary, kGetAppDataFolder, PFN_GetAppDataFolder),
    ZFC_BINDING_STUB(kCommonLibrary, kGetAppIniPath, PFN_GetAppIniPath),
    ZFC_BINDING_STUB(kCommonLibrary, kResetModuleErrorInfo, PFN_ResetModuleErrorInfo),
    nullptr,
};
FARPROC g_imageSlots[kImageSlotCount + 1] = {
    ZFC_BINDING_STUB(kImageLibrary, kReadImageFile, PFN_ReadImageFile),
    nullptr,
};

// Holds the address of the handle variable, not its value, so the descriptor stays const while
// BindLibrary writes through it. The file name is bare because LoadFromOwnFolder puts this
// module's folder in front.
const binding::ImportDescriptor kFileLibrary = {
    0, "svcFile.dll", &g_hFileLibrary, g_fileSlots, kFileNames, kFileBound, nullptr, 0};
const binding::ImportDescriptor kConvertLibrary = {
    0, "svcConvert.dll", &g_hConvertLibrary, g_convertSlots, kConvertNames, kConvertBound,
    nullptr, 0};
const binding::ImportDescriptor kBaseLibrary = {
    0, "svcBase.dll", &g_hBaseLibrary, g_baseSlots, kBaseNames, kBaseBound, nullptr, 0};
const binding::ImportDescriptor kCommonLibrary = {
    0, "svcCommon.dll", &g_hCommonLibrary, g_commonSlots, kCommonNames, kCommonBound,
    nullptr, 0};
// The library is loaded at the first bind, not at start-up, so its absence does not stop this
// module from loading.
const binding::ImportDescriptor kImageLibrary = {
    0, "svcImage.dll", &g_hImageLibrary, g_imageSlots, kImageNames, kImageBound, nullptr, 0};

}  // namespace svc
}  // namespace zfc
