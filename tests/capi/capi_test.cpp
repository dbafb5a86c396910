// The plain C interface (zfctx.h) against the class: the one session of
// session.c run through the class's members, through the plain exports from
// this program, with an editor's own derived object behind the exports, and
// from the C client built by the other compiler ABI (capi_client.exe beside
// this program).  Every path must pass every check and write the same
// transcript.
#include <windows.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "catalog_state.h"
#include "session.h"
#include "started_catalog.h"
#include "test_support.h"
#include "zfctxeff.h"

namespace {

using zfctest::TestEffect;

// The session's steps through the members, as a C++ editor with its own
// derived object makes them.  Static members serve as they are.
SESSION_OPS ClassOps() {
    SESSION_OPS o = {};
    o.CreateHost = []() -> ZFCTXHOST* { return new TestEffect; };
    o.DestroyHost = [](ZFCTXHOST* h) { delete h; return 1; };
    o.Init = [](ZFCTXHOST* h, const char* f, int n) { return h->vxInit(const_cast<char*>(f), n); };
    o.End = [](ZFCTXHOST* h) { return h->vxEnd(); };
    o.GetPreviewTitle = [](ZFCTXHOST* h, int n, char* t) { return h->vxGetPreviewTitle(n, t); };
    o.GetEffDescription = [](ZFCTXHOST* h, GETEFF* e, char* t) {
        return h->vxGetEffDescription(e, t);
    };
    o.GetTEType = [](ZFCTXHOST* h, GETEFF* e, int* t) { return h->vxGetTEType(e, t); };
    o.GetEffectNo = [](ZFCTXHOST* h, int* n, const char* g, const char* t) {
        return h->vxGetEffectNo(n, const_cast<char*>(g), const_cast<char*>(t));
    };
    o.GetEffectIDByName = [](ZFCTXHOST* h, int* n, const char* s) {
        return h->vxGetEffectIDByName(n, const_cast<char*>(s));
    };
    o.GetString = [](ZFCTXHOST* h, GETEFF* e, char* t) { return h->vxGetString(e, t); };
    o.GetEffectTitle = [](ZFCTXHOST* h, GETEFF* e, char* t, char* g) {
        return h->vxGetEffectTitle(e, t, g);
    };
    o.GetDLLHandle = [](ZFCTXHOST* h, int n) {
        return static_cast<TestEffect*>(h)->vxGetDLLHandle(n);
    };
    o.CreateFolderInfo = [](ZFCTXHOST* h, DSEFFFOLDER** f) { return h->vxCreateFolderInfo(f); };
    o.DeleteFolderInfo = [](ZFCTXHOST* h, DSEFFFOLDER* f) { return h->vxDeleteFolderInfo(f); };
    o.ClipAdd = [](ZFCTXHOST* h, GETEFF* e) { return h->vxClipAdd(e); };
    o.ClipDelete = [](ZFCTXHOST* h, GETEFF* e) { return h->vxClipDelete(e); };
    o.CompareGeteff = [](ZFCTXHOST* h, GETEFF* a, GETEFF* b) { return h->vxCompareGeteff(a, b); };
    o.GetDirection = [](ZFCTXHOST* h, GETEFF* e, int* d) { return h->vxGetDirection(e, d); };
    o.SetDirection = [](ZFCTXHOST* h, GETEFF* e, int d) { return h->vxSetDirection(e, d); };
    o.Pack = [](ZFCTXHOST* h, GETEFF* e, BYTE* b) { return h->vxPack(e, b); };
    o.Unpack = [](ZFCTXHOST* h, GETEFF* e, const BYTE* b, int n) {
        return h->vxUnpack(e, const_cast<BYTE*>(b), n);
    };
    o.OptionDB = [](ZFCTXHOST* h, GETEFF* e, OPTIONDATA* d) { return h->vxOptionDB(e, d); };
    o.IsHWVFX = [](ZFCTXHOST* h, GETEFF* e, unsigned long* v) { return h->vxIsHWVFX(e, v); };
    o.FillInHWEffectData = [](ZFCTXHOST* h, GETEFF* e, unsigned long n, HWOPTION* d) {
        return h->vxFillInHWEffectData(e, n, d);
    };
    o.GetDefaultDIB = [](ZFCTXHOST* h, int i, BITMAPINFOHEADER** d) {
        return h->vxGetDefaultDIB(i, d);
    };
    o.GetHWDIB = [](ZFCTXHOST* h, GETEFF* e, BITMAPINFOHEADER** d) { return h->vxGetHWDIB(e, d); };
    // The editor owns the class's hardware DIB: a locked movable block.
    o.ReleaseDIB = [](BITMAPINFOHEADER* d) {
        HGLOBAL block = GlobalHandle(d);
        return block && GlobalUnlock(block) == FALSE && GlobalFree(block) == nullptr ? 1 : 0;
    };
    o.GetMask = &CzTxEffect::vxGetMask;
    o.ApplyBegin = [](GETEFF* e, unsigned long n) { return CzTxEffect::vxApplyBegin(e, n); };
    o.ApplyBeginEx = [](GETEFF* e, unsigned long n, VXAPPLYEXTRA* x) {
        return CzTxEffect::vxApplyBegin(e, n, x);
    };
    o.Apply = [](int h, BITMAPINFOHEADER* th, void* tb, BITMAPINFOHEADER* h1, void* b1,
                 BITMAPINFOHEADER* h2, void* b2, unsigned long n, unsigned long f, int v,
                 unsigned long dv, unsigned long* r) {
        return CzTxEffect::vxApply(h, th, tb, h1, b1, h2, b2, n, f, v, dv, r);
    };
    o.ApplyEnd = [](int h) { return CzTxEffect::vxApplyEnd(h); };
    // The class has no members for these: a C++ editor calls the exports.
    o.GetEffectParams = vxGetEffectParams;
    o.FindPreset = vxFindPreset;
    o.ApplyPreset = vxApplyPreset;
    return o;
}

SESSION_OPS ExportOps() {
    SESSION_OPS o;
    SessionExportOps(&o);
    return o;
}

// The plain exports with the editor's own derived object as the handle,
// ended by vxDestroyHost through its virtual destructor.
SESSION_OPS ExportsOnDerivedObject() {
    SESSION_OPS o = ExportOps();
    o.CreateHost = ClassOps().CreateHost;
    return o;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct Transcript {
    int failures = -1;
    std::vector<std::string> lines;
};

// Each run starts the catalog for the first time: a fresh application data
// folder, and an effect folder with the two shipped transitions.
class SessionFolders {
public:
    SessionFolders() {
        for (const char* m : {"WIPE.TXE", "MASKLUMA.TXE"})
            EXPECT_TRUE(zfctest::CopyInto(zfctest::FixturePath(std::string("shipped\\") + m),
                                          effects_.path()))
                << m;
    }
private:
    zfctest::ScratchFolder appData_{"appdata"};
    zfctest::ScopedEnv env_{"ZFCTX_APPDATA_DIR", appData_.path().c_str()};
    zfctest::EffectFolder effects_;
};

Transcript RunHere(const SESSION_OPS& ops) {
    SessionFolders folders;
    Transcript t;
    t.failures = RunSession(
        &ops, [](void* c, const char* line) { static_cast<Transcript*>(c)->lines.push_back(line); },
        &t);
    return t;
}

// The C client in a process of its own, its stdout in a file.
Transcript RunClient() {
    SessionFolders folders;
    zfctest::ScratchFolder out("client");
    const std::string outPath = out / "transcript.txt";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    Transcript t;
    if (file == INVALID_HANDLE_VALUE) return t;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = file;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    const std::string program = zfctest::ProgramFolder() + "capi_client.exe";
    char cmd[] = "capi_client.exe";
    if (CreateProcessA(program.c_str(), cmd, nullptr, nullptr, TRUE, 0, nullptr,
                       zfctest::ProgramFolder().c_str(), &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        t.failures = static_cast<int>(code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(file);
    std::vector<unsigned char> bytes = zfctest::ReadBytes(outPath);
    t.lines = Lines(std::string(bytes.begin(), bytes.end()));
    return t;
}

void ExpectSame(const Transcript& expected, const Transcript& actual, const char* path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(0, actual.failures);
    ASSERT_EQ(expected.lines.size(), actual.lines.size());
    for (size_t i = 0; i < expected.lines.size(); ++i) EXPECT_EQ(expected.lines[i], actual.lines[i]);
}

TEST(PlainInterface, EveryPathRunsTheSessionAsTheClassDoes) {
    const Transcript byClass = RunHere(ClassOps());
    ASSERT_EQ(0, byClass.failures);
    for (const std::string& line : byClass.lines) EXPECT_EQ(std::string::npos, line.find("FAIL")) << line;
    ExpectSame(byClass, RunHere(ExportOps()), "plain exports");
    ExpectSame(byClass, RunHere(ExportsOnDerivedObject()), "plain exports, derived object");
    // The client reports its failed checks only as exit code 1.
    ExpectSame(byClass, RunClient(), "C client of the other compiler ABI");
}

// A null host object: every export that takes one fails and calls nothing.
TEST(PlainInterface, NullHostFailsEveryCall) {
    GETEFF eff = {};
    eff.nEffectNo = 0;
    char text[256] = "untouched";
    int n = -7;
    unsigned long v = 7;
    DSEFFFOLDER* tree = nullptr;
    BITMAPINFOHEADER* dib = nullptr;
    OPTIONDATA option = {};
    HWOPTION hw = {};
    struct Case {
        const char* name;
        int answer;
    } const cases[] = {
        {"vxDestroyHost", vxDestroyHost(nullptr)},
        {"vxInit", vxInit(nullptr, text, 0)},
        {"vxEnd", vxEnd(nullptr)},
        {"vxGetPreviewTitle", vxGetPreviewTitle(nullptr, 0, text)},
        {"vxGetEffDescription", vxGetEffDescription(nullptr, &eff, text)},
        {"vxGetTEType", vxGetTEType(nullptr, &eff, &n)},
        {"vxGetEffectNo", vxGetEffectNo(nullptr, &n, text, text)},
        {"vxGetEffectIDByName", vxGetEffectIDByName(nullptr, &n, text)},
        {"vxGetString", vxGetString(nullptr, &eff, text)},
        {"vxGetEffectTitle", vxGetEffectTitle(nullptr, &eff, text, text)},
        {"vxGetDLLHandle", vxGetDLLHandle(nullptr, 0) != nullptr},
        {"vxCreateFolderInfo", vxCreateFolderInfo(nullptr, &tree)},
        {"vxDeleteFolderInfo", vxDeleteFolderInfo(nullptr, tree)},
        {"vxClipAdd", vxClipAdd(nullptr, &eff)},
        {"vxClipDelete", vxClipDelete(nullptr, &eff)},
        {"vxCompareGeteff", vxCompareGeteff(nullptr, &eff, &eff)},
        {"vxGetDirection", vxGetDirection(nullptr, &eff, &n)},
        {"vxSetDirection", vxSetDirection(nullptr, &eff, 1)},
        {"vxPack", vxPack(nullptr, &eff, nullptr)},
        {"vxUnpack", vxUnpack(nullptr, &eff, reinterpret_cast<BYTE*>(text), 4)},
        {"vxOptionDB", vxOptionDB(nullptr, &eff, &option)},
        {"vxIsHWVFX", vxIsHWVFX(nullptr, &eff, &v)},
        {"vxFillInHWEffectData", vxFillInHWEffectData(nullptr, &eff, 25, &hw)},
        {"vxGetDefaultDIB", vxGetDefaultDIB(nullptr, 0, &dib)},
        {"vxGetHWDIB", vxGetHWDIB(nullptr, &eff, &dib)},
        {"vxReleaseDIB", vxReleaseDIB(nullptr)},
    };
    for (const Case& c : cases) EXPECT_EQ(0, c.answer) << c.name;
    EXPECT_STREQ("untouched", text);
    EXPECT_EQ(-7, n);
    EXPECT_EQ(7u, v);
    EXPECT_EQ(nullptr, tree);
    EXPECT_EQ(nullptr, dib);
    EXPECT_EQ(0, eff.nEffectNo);
}

// With a catalog started the effect number is good, so only the null-host
// guard stands between the call and the host object's module cache.
TEST(PlainInterface, NullHostGetsNoModuleHandleFromAStartedCatalog) {
    zfctest::StartedCatalog s({"FADE.TXE"});
    ASSERT_EQ(1, s.start());
    ASSERT_NE(nullptr, s.fx().vxGetDLLHandle(0));   // the number names a module
    EXPECT_EQ(nullptr, vxGetDLLHandle(nullptr, 0));
}

// Each export given a null pointer in each pointer argument, on a started
// catalog with a live instance: the stated failure value, nothing written
// through the other arguments, no crash.  The plain exports call the members,
// so the class gives the same answers.
class NullPointers : public zfctest::CatalogTest {};

TEST_F(NullPointers, EveryExportFailsWithItsStatedValue) {
    startWith({"PLAIN", "MASKWIPE", "HWFX"});
    ZFCTXHOST* h = fx_.get();
    GETEFF eff = Add("PLAIN");
    GETEFF mask = Add("MASKWIPE");
    const GETEFF kept = eff;
    char text[256] = "untouched";
    int n = -7;
    unsigned long v = 7;
    BITMAPINFOHEADER* dib = nullptr;
    void* pMask = &n;
    HWOPTION hw = {};
    BYTE stream[512] = {};
    BITMAPINFOHEADER frame = {};
    frame.biSize = sizeof frame;
    frame.biWidth = frame.biHeight = 16;
    frame.biPlanes = 1;
    frame.biBitCount = 24;
    static BYTE pixels[16 * 16 * 3];
    const int apply = vxApplyBegin(&eff, 10);
    ASSERT_NE(0, apply);
    struct Case {
        const char* call;
        int answer, expected;
    } const cases[] = {
        {"vxInit(h, NULL, 0) while started", vxInit(h, nullptr, 0), 0},
        {"vxGetPreviewTitle(h, 0, NULL)", vxGetPreviewTitle(h, 0, nullptr), 0},
        {"vxGetEffDescription(h, NULL, t)", vxGetEffDescription(h, nullptr, text), 0},
        {"vxGetEffDescription(h, e, NULL)", vxGetEffDescription(h, &eff, nullptr), 0},
        {"vxGetTEType(h, NULL, &n)", vxGetTEType(h, nullptr, &n), 0},
        {"vxGetTEType(h, e, NULL)", vxGetTEType(h, &eff, nullptr), 0},
        {"vxGetEffectNo(h, NULL, g, t)", vxGetEffectNo(h, nullptr, text, text), 1},
        {"vxGetEffectNo(h, &n, NULL, t)", vxGetEffectNo(h, &n, nullptr, text), 1},
        {"vxGetEffectNo(h, &n, g, NULL)", vxGetEffectNo(h, &n, text, nullptr), 1},
        {"vxGetEffectIDByName(h, NULL, s)", vxGetEffectIDByName(h, nullptr, text), 0},
        {"vxGetString(h, NULL, t)", vxGetString(h, nullptr, text), 0},
        {"vxGetString(h, e, NULL)", vxGetString(h, &eff, nullptr), 0},
        {"vxGetEffectTitle(h, NULL, t, g)", vxGetEffectTitle(h, nullptr, text, text), 0},
        {"vxGetEffectTitle(h, e, NULL, g)", vxGetEffectTitle(h, &eff, nullptr, text), 0},
        {"vxGetEffectTitle(h, e, t, NULL)", vxGetEffectTitle(h, &eff, text, nullptr), 0},
        {"vxCreateFolderInfo(h, NULL)", vxCreateFolderInfo(h, nullptr), 0},
        {"vxDeleteFolderInfo(h, NULL)", vxDeleteFolderInfo(h, nullptr), 0},
        {"vxClipAdd(h, NULL)", vxClipAdd(h, nullptr), 0},
        {"vxClipDelete(h, NULL)", vxClipDelete(h, nullptr), 1},
        {"vxCompareGeteff(h, NULL, e)", vxCompareGeteff(h, nullptr, &eff), 0},
        {"vxCompareGeteff(h, e, NULL)", vxCompareGeteff(h, &eff, nullptr), 0},
        {"vxCompareGeteff(h, NULL, NULL)", vxCompareGeteff(h, nullptr, nullptr), 0},
        {"vxGetDirection(h, NULL, &n)", vxGetDirection(h, nullptr, &n), 0},
        {"vxGetDirection(h, e, NULL)", vxGetDirection(h, &eff, nullptr), 0},
        {"vxSetDirection(h, NULL, 1)", vxSetDirection(h, nullptr, 1), 0},
        {"vxPack(h, NULL, b)", vxPack(h, nullptr, stream), 0},
        {"vxUnpack(h, NULL, b, n)", vxUnpack(h, nullptr, stream, 132), 0},
        {"vxUnpack(h, e, NULL, 132)", vxUnpack(h, &eff, nullptr, 132), 0},
        {"vxOptionDB(h, NULL, o)", vxOptionDB(h, nullptr, nullptr), 0},
        {"vxOptionDB(h, e, NULL)", vxOptionDB(h, &eff, nullptr), 0},
        {"vxIsHWVFX(h, NULL, &v)", vxIsHWVFX(h, nullptr, &v), 0},
        {"vxIsHWVFX(h, e, NULL)", vxIsHWVFX(h, &eff, nullptr), 0},
        {"vxFillInHWEffectData(h, NULL, 25, o)", vxFillInHWEffectData(h, nullptr, 25, &hw), 0},
        {"vxFillInHWEffectData(h, e, 25, NULL)", vxFillInHWEffectData(h, &eff, 25, nullptr), 0},
        {"vxGetDefaultDIB(h, 0, NULL)", vxGetDefaultDIB(h, 0, nullptr), 0},
        {"vxGetHWDIB(h, NULL, &d)", vxGetHWDIB(h, nullptr, &dib), 0},
        {"vxGetHWDIB(h, e, NULL)", vxGetHWDIB(h, &eff, nullptr), 0},
        {"vxGetMask(NULL, &m)", vxGetMask(nullptr, &pMask), 0},
        {"vxGetMask(e, NULL)", vxGetMask(&mask, nullptr), 0},
        {"vxReleaseDIB(NULL)", vxReleaseDIB(nullptr), 0},
        {"vxApplyBegin(NULL, 10)", vxApplyBegin(nullptr, 10), 0},
        {"vxApplyBeginEx(NULL, 10, NULL)", vxApplyBeginEx(nullptr, 10, nullptr), 0},
        {"vxApply(a, NULL header)",
         vxApply(apply, nullptr, pixels, &frame, pixels, &frame, pixels, 10, 1, 0, 0, nullptr), 0},
        {"vxApply(a, NULL source 1)",
         vxApply(apply, &frame, pixels, nullptr, pixels, &frame, pixels, 10, 1, 0, 0, nullptr), 0},
        {"vxApply(a, NULL source 2)",
         vxApply(apply, &frame, pixels, &frame, pixels, nullptr, pixels, 10, 1, 0, 0, nullptr), 0},
        {"vxApplyEx(a, NULL header, NULL extra)",
         vxApplyEx(apply, nullptr, pixels, &frame, pixels, &frame, pixels, 10, 1, 0, 0, nullptr, nullptr), 0},
        {"vxGetEffectParams(0, NULL, 0, NULL)", vxGetEffectParams(0, nullptr, 0, nullptr) > 0, 0},
        {"vxFindPreset(NULL, p)", vxFindPreset(nullptr, nullptr), VXPARAMS_FAILED},
        {"vxApplyPreset(NULL, s)", vxApplyPreset(nullptr, "shared"), VXPARAMS_FAILED},
        {"vxApplyPreset(e, NULL)", vxApplyPreset(&eff, nullptr), VXPARAMS_FAILED},
        {"vxCheckEffectParams(NULL, 32, NULL, 0)", vxCheckEffectParams(nullptr, 32, nullptr, 0),
         VXPARAMS_MALFORMED},
        {"vxDestroyHost(NULL)", vxDestroyHost(nullptr), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.answer) << c.call;
    EXPECT_EQ(1, vxApplyEnd(apply));
    EXPECT_STREQ("untouched", text);
    EXPECT_EQ(-1, n);   // vxGetTEType's "no type", as for an effect not in the catalog
    EXPECT_EQ(7u, v);
    EXPECT_EQ(nullptr, dib);
    EXPECT_EQ(nullptr, pMask);   // a null instance gives no mask
    EXPECT_EQ(0, memcmp(&kept, &eff, sizeof eff));
    GETEFF gone = eff;
    gone.nEffectNo = 999;
    EXPECT_EQ(0, vxGetEffectTitle(h, &gone, text, text));   // no such effect
    gone.nEffectNo = -1;
    EXPECT_EQ(0, vxGetEffectTitle(h, &gone, text, text));
    EXPECT_STREQ("untouched", text);
    // The second hardware-data call writes through the record's pointers.
    HWOPTION sizing = {};
    ASSERT_EQ(1, vxFillInHWEffectData(h, &eff, 25, &sizing));
    std::vector<TRACKKEY> keys(sizing.nKeys + 1);
    HWOPTION second = {};
    second.pKeys = keys.data();
    EXPECT_EQ(0, vxFillInHWEffectData(h, &eff, 25, &second));   // no pParams
    vxClipDelete(h, &eff);
    vxClipDelete(h, &mask);
}

// The class's members give the same answers where they used to crash.
TEST_F(NullPointers, TheMembersAnswerAsTheExports) {
    startWith({"PLAIN", "MASKWIPE"});
    char text[256] = "untouched";
    int n = -7;
    void* pMask = &n;
    GETEFF eff = Add("PLAIN");
    const struct {
        const char* call;
        int answer, expected;
    } cases[] = {
        {"vxGetPreviewTitle", fx_->vxGetPreviewTitle(0, nullptr), 0},
        {"vxGetEffDescription", fx_->vxGetEffDescription(nullptr, text), 0},
        {"vxGetTEType", fx_->vxGetTEType(&eff, nullptr), 0},
        {"vxGetEffectNo", fx_->vxGetEffectNo(nullptr, nullptr, nullptr), 1},
        {"vxGetEffectIDByName", fx_->vxGetEffectIDByName(nullptr, text), 0},
        {"vxGetString", fx_->vxGetString(nullptr, text), 0},
        {"vxGetEffectTitle", fx_->vxGetEffectTitle(&eff, nullptr, text), 0},
        {"vxClipAdd", fx_->vxClipAdd(nullptr), 0},
        {"vxClipDelete", fx_->vxClipDelete(nullptr), 1},
        {"vxCompareGeteff", fx_->vxCompareGeteff(&eff, nullptr), 0},
        {"vxGetDirection", fx_->vxGetDirection(nullptr, &n), 0},
        {"vxSetDirection", fx_->vxSetDirection(nullptr, 1), 0},
        {"vxUnpack", fx_->vxUnpack(&eff, nullptr, 132), 0},
        {"vxOptionDB", fx_->vxOptionDB(&eff, nullptr), 0},
        {"vxFillInHWEffectData", fx_->vxFillInHWEffectData(&eff, 25, nullptr), 0},
        {"vxGetDefaultDIB", fx_->vxGetDefaultDIB(0, nullptr), 0},
        {"vxGetHWDIB", fx_->vxGetHWDIB(nullptr, nullptr), 0},
        {"vxGetMask", CzTxEffect::vxGetMask(nullptr, &pMask), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.answer) << c.call;
    EXPECT_STREQ("untouched", text);
    EXPECT_EQ(-7, n);
    EXPECT_EQ(nullptr, pMask);
    fx_->vxClipDelete(&eff);
}

}  // namespace
