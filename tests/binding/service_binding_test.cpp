// The manager's own descriptors and slot tables (built into this program):
// the library set, and every function bound from this program's folder and
// called through the seam.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "binding_harness.h"
#include "library/services.h"
#include "test_support.h"

using namespace bindtest;
using namespace zfc::binding;
using zfctest::ModuleFilePath;
using zfctest::ProgramFolder;
using zfctest::ScopedEnv;

namespace {

// The order of functions matters: index f selects the expected name here and the entry in the
// descriptor's name, slot and bound tables, so a new function goes in at the same position as in
// its descriptor.
struct LibraryCase {
    const ImportDescriptor* descriptor;
    const char* fileName;
    std::vector<const char*> functions;
};

const std::vector<LibraryCase>& Libraries() {
    // A function-local static is built on the first call, so the list is ready when g_initial's
    // initializer asks for it before main.
    static const std::vector<LibraryCase> libraries = {
        {&zfc::svc::kFileLibrary, "svcFile.dll", {"GetFileData"}},
        {&zfc::svc::kConvertLibrary, "svcConvert.dll",
         {"ConvertBufferType", "DibToBuffer", "BufferToDib"}},
        {&zfc::svc::kBaseLibrary, "svcBase.dll",
         {"FreeImageBuffer", "ResampleInit", "ResampleRun", "ResampleEnd"}},
        {&zfc::svc::kCommonLibrary, "svcCommon.dll",
         {"SetModuleErrorInfo", "GetAppDataFolder", "GetAppIniPath", "ResetModuleErrorInfo"}},
        {&zfc::svc::kImageLibrary, "svcImage.dll", {"ReadImageFile"}},
    };
    return libraries;
}

// The slots and handle slots as they were before any test ran.
struct InitialState {
    // Indexed like Libraries(): slots[i][f] is function f of library i, and handles[i] is that
    // library's module handle.
    std::vector<std::vector<FARPROC>> slots;
    std::vector<HMODULE> handles;
};
// Binding overwrites the slots and handles for the rest of the process, so a copy taken during
// static initialization lets the descriptor test hold whichever test runs first.
const InitialState g_initial = [] {
    InitialState s;
    for (const LibraryCase& c : Libraries()) {
        // The range stops at functions.size(), leaving out the null that ends the slot table;
        // svcBase.dll gives four entries.
        s.slots.emplace_back(c.descriptor->functionSlots,
                             c.descriptor->functionSlots + c.functions.size());
        s.handles.push_back(*c.descriptor->handleSlot);
    }
    return s;
}();

TEST(ServiceBinding, DescriptorsListTheLibrariesAndTheirFunctions) {
    const std::vector<LibraryCase>& libraries = Libraries();
    for (size_t i = 0; i < libraries.size(); ++i) {
        const LibraryCase& c = libraries[i];
        const ImportDescriptor& d = *c.descriptor;
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(0u, d.attributes);
        EXPECT_STREQ(c.fileName, d.fileName);
        EXPECT_EQ(nullptr, d.unloadTable);
        EXPECT_EQ(0u, d.timeStamp);
        ASSERT_NE(nullptr, d.boundTable);
        // Checks the saved handle, since the live one is no longer null once another test has
        // bound the library.
        EXPECT_EQ(nullptr, g_initial.handles[i]);
        size_t n = c.functions.size();
        for (size_t f = 0; f < n; ++f) {
            const char* entry = d.nameEntries[f];
            EXPECT_EQ(0, entry[0]);   // the 2-byte hint
            EXPECT_EQ(0, entry[1]);
            EXPECT_STREQ(c.functions[f], entry + 2);
            EXPECT_NE(nullptr, g_initial.slots[i][f]) << f;   // a stub
            EXPECT_EQ(nullptr, d.boundTable[f]);
        }
        // Both tables must end right after the listed functions. For svcFile.dll n is 1, so index
        // 1 has to be null, and a function added to the descriptor but not to the list above fails
        // here.
        EXPECT_EQ(nullptr, d.functionSlots[n]);
        EXPECT_EQ(nullptr, d.nameEntries[n]);
    }
}

// Needs unbound slots, so it works once per process and before anything else calls through the
// seam. The error record test below binds ResetModuleErrorInfo, and run first it would leave no
// notes for that row.
TEST(ServiceBinding, EveryFunctionBindsFromTheProgramsFolderOnFirstCall) {
    namespace svc = zfc::svc;
    HookScript script;
    // The hooks reach the recorder through this global. It points to a local, so it is set back to
    // null at the end of the test.
    g_script = &script;
    ScopedEnv hooks(kHookVariable, TableValue(&g_hostTable).c_str());
    zfctest::ScratchFolder appData("svcbind");
    ScopedEnv folder("ZFCTX_APPDATA_DIR", appData.path().c_str());
    using Codes = std::vector<DWORD>;
    // The first call into a library announces a load and a lookup. Later functions of that library
    // find its handle already set, so the load note is missing.
    const Codes firstOfLibrary = {kNoteStart, kNotePreLoadLibrary, kNotePreGetProc, kNoteEnd};
    const Codes laterOfLibrary = {kNoteStart, kNotePreGetProc, kNoteEnd};

    // Each call fails or succeeds exactly as the library itself answers.
    struct Call {
        const char* name;
        std::function<int()> call;
        int expected;
        // Depends on the order of the rows below: the first row of a library has true and its
        // others false. Moving DibToBuffer above ConvertBufferType would mean swapping their
        // flags.
        bool first;   // the library's first function bound here
    };
    RESAMPLEJOB job = {nullptr, 16, 16, 4};
    BYTE pixels[16] = {};
    IMAGEREADREQUEST request = {nullptr, 0, 0, 0, 1};
    // The address of job is a recognizable non-null value. Together with the null gdi and dib and
    // the type of -1, it lets the checks after the loop show that the failed calls wrote no
    // output.
    void* image = &job;
    void* buffer = &job;
    HGDIOBJ gdi = nullptr;
    int type = -1;
    HGLOBAL dib = nullptr;
    char text[260];
    const Call calls[] = {
        {"SetModuleErrorInfo", [] { return svc::SetModuleErrorInfo(0, 4029, 2, 19151, 3, 3); },
         1, true},
        {"GetAppDataFolder", [&] { return svc::GetAppDataFolder(text, sizeof text, 0, 1); }, 1,
         false},
        {"GetAppIniPath", [&] { return svc::GetAppIniPath(text, sizeof text); }, 1, false},
        {"ResetModuleErrorInfo", [] { return svc::ResetModuleErrorInfo(); }, 1, false},
        {"GetFileData",
         [&] {
             return svc::GetFileData((appData.path() + "absent.bin").c_str(), 0) ? 1 : 0;
         },
         0, true},
        {"ConvertBufferType",
         [&] {
             return svc::ConvertBufferType(2, 0, 24, 32, buffer, &buffer, 0, gdi, &gdi, 0, 0);
         },
         0, true},
        {"DibToBuffer", [&] { return svc::DibToBuffer(image, &buffer, &gdi, &type, 0); }, 0,
         false},
        {"BufferToDib", [&] { return svc::BufferToDib(buffer, &dib, gdi, 0); }, 0, false},
        {"FreeImageBuffer", [] { return svc::FreeImageBuffer(nullptr); }, 0, true},
        {"ResampleInit", [&] { return svc::ResampleInit(&job); }, 0, false},
        {"ResampleRun",
         [&] { return svc::ResampleRun(4, pixels, nullptr, pixels, 16, 16, 4, &job); }, 0,
         false},
        {"ResampleEnd", [&] { return svc::ResampleEnd(&job); }, 0, false},
        {"ReadImageFile", [&] { return svc::ReadImageFile(&request, &image); }, 0, true},
    };
    // Calls each row twice. GetFileData, for example, must give the four notes of a first binding
    // and then none, while DibToBuffer gives three and then none. The answer must be the same both
    // times, so a row has to be repeatable.
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        // Without this the notes of the previous row would be counted with this one's.
        script.Clear();
        EXPECT_EQ(c.expected, c.call());
        EXPECT_EQ(c.first ? firstOfLibrary : laterOfLibrary, script.Codes());
        std::vector<Seen> seen = script.Calls();
        // Stops here when nothing was recorded, because the next line reads the first element.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(c.name, seen[0].name);
        script.Clear();
        EXPECT_EQ(c.expected, c.call());   // bound now: no binding
        EXPECT_TRUE(script.Codes().empty());
    }
    // The reset went through: what is left is the image library's record of
    // the request it refused, the last call.
    const zfctest::RecordedError left = zfctest::CurrentError();
    EXPECT_TRUE(left.set);
    EXPECT_EQ(kSvcImageModule, left.module);
    EXPECT_EQ(DWORD(kSvcImgBadRequest), left.code);
    EXPECT_STREQ("zfctx.ini", text);   // GetAppIniPath wrote last
    // Outputs of the failed calls are untouched.
    EXPECT_EQ(static_cast<void*>(&job), image);
    EXPECT_EQ(static_cast<void*>(&job), buffer);
    EXPECT_EQ(nullptr, gdi);
    EXPECT_EQ(-1, type);
    EXPECT_EQ(nullptr, dib);

    // By now the loop has called all the listed functions, so each slot must hold the address
    // exported by the library and no longer its stub.
    for (const LibraryCase& c : Libraries()) {
        SCOPED_TRACE(c.fileName);
        HMODULE module = *c.descriptor->handleSlot;
        ASSERT_NE(nullptr, module);
        // Compares full paths to prove which folder the library came from. Case is ignored because
        // Windows paths may differ in case and still name the same file.
        EXPECT_STRCASEEQ((ProgramFolder() + c.fileName).c_str(), ModuleFilePath(module).c_str());
        for (size_t f = 0; f < c.functions.size(); ++f)
            EXPECT_EQ(GetProcAddress(module, c.functions[f]), c.descriptor->functionSlots[f])
                << c.functions[f];
    }
    g_script = nullptr;
}

TEST(ServiceBinding, ErrorRecordMadeThroughTheSeamIsTheLibrarysOwn) {
    // The binding test leaves the image library's error behind, so the record is emptied before
    // the new one is made.
    zfctest::ClearError();
    // Reports through the manager's code and reads the result with the test helpers, then resets
    // through the seam and looks again. Both checks hold only if the two sides share one record.
    zfc::ReportError(zfc::kErrModuleLoad, zfc::kFlagMarked, zfc::kAreaModuleLoad,
                     zfc::site::registration::kLoadModule);
    EXPECT_TRUE(zfctest::HasRecordedError(4029u, 2u, 3u, 3u));
    zfc::svc::ResetModuleErrorInfo();
    EXPECT_FALSE(zfctest::CurrentError().set);
}

}  // namespace
