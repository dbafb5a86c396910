// The binding routine over descriptors of small test libraries: binding on
// first use, the hook variable, every answer a hook can give, the two
// exceptions, loading from this program's folder only, and a race.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include "binding_harness.h"
#include "test_support.h"

using namespace bindtest;
using namespace zfc::binding;
using zfctest::ModuleFilePath;
using zfctest::ProgramFolder;
using zfctest::ScopedEnv;

namespace {

using TagFn = int (*)();
using CombineFn = int (*)(int, int, int);

// The functions every test descriptor lists, in this order.
enum Function : size_t { kTag, kCombine, kOrdinal, kMissing, kFunctionCount };

// Listed in the order of Function, like the stubs and slots. The third entry is no pointer to
// text: it carries ordinal 7 together with the by-ordinal flag, for the function that the test
// library exports without a name.
const char* const kNames[] = {
    ZFC_IMPORT_NAME("LibraryTag"),
    ZFC_IMPORT_NAME("Combine"),
    reinterpret_cast<const char*>(static_cast<UINT_PTR>(kImportByOrdinalFlag | 7)),
    ZFC_IMPORT_NAME("NoSuchFunction"),
    nullptr,
};
const FARPROC kBound[kFunctionCount + 1] = {};

// The test libraries: built beside this program (A, B, C), missing, or
// present only in a subfolder that a test makes the current directory.
enum LibraryId { kLibraryA, kLibraryRace, kLibraryAbsent, kLibraryPlanted };
// Indexed by LibraryId, so the order must follow that enum. bindtest_b.dll has no entry because
// tests load it themselves and hand its handle over as a hook's answer.
const char* const kFileNames[] = {"bindtest_a.dll", "bindtest_c.dll", "bindtest_absent.dll",
                                  "bindtest_planted.dll"};

// A descriptor over static tables, put back to its unbound state by Reset.
template <int Id>
struct TestLibrary {
    // Null while unbound. A binding stores the module here through the descriptor, and Reset gives
    // the reference back.
    static HMODULE handle;
    // Calls go through these entries. Each function's entry starts as its stub and is overwritten
    // when a binding keeps the address it found; the extra last entry starts null.
    static FARPROC slots[kFunctionCount + 1];
    static const FARPROC stubs[kFunctionCount];
    static const ImportDescriptor descriptor;

    // Slots return to their stubs before the library is freed, so that none is left pointing into
    // unloaded code. FreeLibrary runs once per handle, however many slots were bound through it.
    static void Reset() {
        for (size_t i = 0; i < kFunctionCount; ++i) slots[i] = stubs[i];
        if (handle) FreeLibrary(handle);   // every binding took one reference
        handle = nullptr;
    }
    // Reads the slot at each call, so the first call lands in the stub and a later one in whatever
    // address the slot holds by then.
    static int Tag() { return SlotFunction<TagFn>(&slots[kTag])(); }
    static int Combine(int a, int b, int c) {
        return SlotFunction<CombineFn>(&slots[kCombine])(a, b, c);
    }
    static int Ordinal() { return SlotFunction<TagFn>(&slots[kOrdinal])(); }
    static int Missing() { return SlotFunction<TagFn>(&slots[kMissing])(); }
};

// The order must match Function and kNames, since the stub at an index binds the name at that
// index. Both tables are filled from this list, so neither relies on the other being initialized
// first; static members of a template have no fixed order of dynamic initialization.
#define TEST_STUBS(Id)                                                  \
    {ZFC_BINDING_STUB(TestLibrary<Id>::descriptor, kTag, TagFn),         \
     ZFC_BINDING_STUB(TestLibrary<Id>::descriptor, kCombine, CombineFn), \
     ZFC_BINDING_STUB(TestLibrary<Id>::descriptor, kOrdinal, TagFn),     \
     ZFC_BINDING_STUB(TestLibrary<Id>::descriptor, kMissing, TagFn)}

template <int Id>
HMODULE TestLibrary<Id>::handle = nullptr;
template <int Id>
const FARPROC TestLibrary<Id>::stubs[kFunctionCount] = TEST_STUBS(Id);
template <int Id>
FARPROC TestLibrary<Id>::slots[kFunctionCount + 1] = TEST_STUBS(Id);
// Points at the writable handle and slots, so that a binding made through it shows in the statics
// that the tests read and Reset restores.
template <int Id>
const ImportDescriptor TestLibrary<Id>::descriptor = {
    0, kFileNames[Id], &TestLibrary<Id>::handle, TestLibrary<Id>::slots, kNames, kBound,
    nullptr, 0};

using LibA = TestLibrary<kLibraryA>;
using LibRace = TestLibrary<kLibraryRace>;
using LibAbsent = TestLibrary<kLibraryAbsent>;
using LibPlanted = TestLibrary<kLibraryPlanted>;

// What a code-0 answer, a hook or a continuing handler may give instead.
int LocalCombine(int a, int b, int c) { return -(a * 10000 + b * 100 + c); }
// No library bound in these tests answers 'L', and LocalCombine gives a negative number, so a
// result alone tells whether a local function or an exported one ran.
int LocalTag() { return 'L'; }

int TagOf(char letter) { return letter; }
// Must follow the formula of Combine in the test library. Each argument has two decimal digits to
// itself, so swapped or lost arguments show: CombineOf('A', 1, 2, 3) is 65000000 + 10000 + 200 + 3
// = 65010203.
int CombineOf(char letter, int a, int b, int c) {
    return letter * 1000000 + a * 10000 + b * 100 + c;
}

// Loads by full path, so the current directory has no say in which file is found. The caller owns
// the reference until a binding takes the module as its handle; from then on Reset frees it.
HMODULE LoadBeside(const char* name) { return LoadLibraryA((ProgramFolder() + name).c_str()); }

using Codes = std::vector<DWORD>;

// Each test starts with every test library unbound and unloaded, and the
// hook variable naming the recording table.
class Binding : public ::testing::Test {
protected:
    // The library statics outlive a test, so they are reset before it as well as after it. The
    // asserts catch a reference left over from an earlier test, which would spoil the checks that
    // a library was not loaded.
    void SetUp() override {
        ResetAll();
        g_script = &script;
        ASSERT_EQ(nullptr, GetModuleHandleA("bindtest_a.dll"));
        ASSERT_EQ(nullptr, GetModuleHandleA("bindtest_b.dll"));
    }
    // The script dies with the fixture, so the global pointer to it is cleared first; a hook
    // called after that finds null and gives no answer.
    void TearDown() override {
        g_script = nullptr;
        ResetAll();
    }
    static void ResetAll() {
        LibA::Reset();
        LibRace::Reset();
        LibAbsent::Reset();
        LibPlanted::Reset();
    }

    HookScript script;
    // A member, so that the variable names g_hostTable for the whole test. A test that needs
    // another value puts its own ScopedEnv over this one.
    ScopedEnv hooks{kHookVariable, TableValue(&g_hostTable).c_str()};
};

// --- the hook variable ---------------------------------------------------

struct VariableCase {
    const char* value;   // null: variable absent
    // The address that the text must be read as, 0 meaning no table. It is only compared, so it
    // need not point at anything.
    UINT_PTR table;
};

TEST(HookVariable, IsReadAsDecimalAddress) {
    // Leading zeros add length without changing the value: 257 of them with 77 make 259
    // characters, with 777 they make 260, so only the length can turn the second result into 0.
    const std::string longZeros(257, '0');
    const VariableCase cases[] = {
        {nullptr, 0},
        {"", 0},
        {"0", 0},
        {"1234", 1234},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", 0},            // 32-bit wrap-around
        {"4294967306", 10},
        {"12a", 0},                   // anything but digits names no table
        {"-5", 0},
        {" 12", 0},
        {"+12", 0},
    };
    for (const VariableCase& c : cases) {
        ScopedEnv env(kHookVariable, c.value);
        EXPECT_EQ(c.table, reinterpret_cast<UINT_PTR>(FindHostHookTable()))
            << (c.value ? c.value : "(absent)");
    }
    // 259 characters still fit the 260-byte buffer, 260 do not.
    {
        ScopedEnv env(kHookVariable, (longZeros + "77").c_str());
        EXPECT_EQ(77u, reinterpret_cast<UINT_PTR>(FindHostHookTable()));
    }
    {
        ScopedEnv env(kHookVariable, (longZeros + "777").c_str());
        EXPECT_EQ(0u, reinterpret_cast<UINT_PTR>(FindHostHookTable()));
    }
}

// All three cases must reach the function; they differ only in how many notifications are seen.
// With the table, one first call gives four: start, before the load, before the address lookup,
// and end. The reset in each round is needed because a slot bound in the round before would bypass
// the binding routine.
TEST_F(Binding, BindsWithTheVariableAbsentZeroOrSetToATable) {
    struct Case {
        const char* label;
        std::string value;
        bool absent;
        size_t notifications;
    };
    const Case cases[] = {
        {"absent", "", true, 0},
        {"zero", "0", false, 0},
        {"table", TableValue(&g_hostTable), false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ResetAll();
        script.Clear();
        ScopedEnv env(kHookVariable, c.absent ? nullptr : c.value.c_str());
        EXPECT_EQ(CombineOf('A', 1, 2, 3), LibA::Combine(1, 2, 3));
        ASSERT_NE(nullptr, LibA::handle);
        EXPECT_EQ(GetProcAddress(LibA::handle, "Combine"), LibA::slots[kCombine]);
        EXPECT_EQ(c.notifications, script.Codes().size());
    }
}

TEST_F(Binding, HookVariableIsReadAtEveryNotification) {
    // Withdrawing the table during code 1 leaves codes 2 and 5 unseen.
    script.onCall = [](DWORD code, BindingRecord*) -> FARPROC {
        // The script has logged code 1 before this runs, so that code still shows in the list. The
        // binding itself goes on without the table and reaches the library.
        if (code == kNotePreLoadLibrary) SetEnvironmentVariableA(kHookVariable, "0");
        return nullptr;
    };
    EXPECT_EQ(TagOf('A'), LibA::Tag());
    EXPECT_EQ((Codes{kNoteStart, kNotePreLoadLibrary}), script.Codes());
}

// --- a normal binding --------------------------------------------------------

TEST_F(Binding, FirstCallBindsAndLaterCallsGoStraightToTheFunction) {
    EXPECT_EQ(CombineOf('A', 4, 5, 6), LibA::Combine(4, 5, 6));
    ASSERT_EQ((Codes{kNoteStart, kNotePreLoadLibrary, kNotePreGetProc, kNoteEnd}),
              script.Codes());

    HMODULE module = GetModuleHandleA("bindtest_a.dll");
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(module, LibA::handle);
    EXPECT_EQ(ProgramFolder() + "bindtest_a.dll", ModuleFilePath(module));
    FARPROC function = GetProcAddress(module, "Combine");
    EXPECT_EQ(function, LibA::slots[kCombine]);
    EXPECT_EQ(LibA::stubs[kTag], LibA::slots[kTag]);   // other slots untouched

    // Each entry is a copy made during its own call, so together they show one record, at one
    // address, being filled in: the module is still null at the second call and set from the third
    // on, and the function is there at the last.
    std::vector<Seen> calls = script.Calls();
    const Seen& start = calls[0];
    // The record's size with four-byte pointers; a 64-bit build would give a larger one.
    EXPECT_EQ(36u, start.record.size);
    EXPECT_EQ(&LibA::descriptor, start.record.descriptor);
    EXPECT_EQ(&LibA::slots[kCombine], start.record.slot);
    EXPECT_EQ("bindtest_a.dll", start.fileName);   // the plain name, not the path
    EXPECT_EQ(1u, start.record.byName);
    EXPECT_EQ("Combine", start.name);
    EXPECT_EQ(nullptr, start.record.module);
    EXPECT_EQ(nullptr, start.record.function);
    EXPECT_EQ(0u, start.record.error);
    for (const Seen& s : calls) EXPECT_EQ(start.address, s.address) << s.code;
    EXPECT_EQ(nullptr, calls[1].record.module);
    EXPECT_EQ(module, calls[2].record.module);
    EXPECT_EQ(module, calls[3].record.module);
    EXPECT_EQ(function, calls[3].record.function);
    EXPECT_EQ(0u, calls[3].record.error);

    // The slot now holds the function itself, so this call does not pass through the stub and
    // nothing is logged.
    script.Clear();
    EXPECT_EQ(CombineOf('A', 7, 8, 9), LibA::Combine(7, 8, 9));
    EXPECT_TRUE(script.Codes().empty());
}

TEST_F(Binding, SecondFunctionOfALoadedLibrarySeesStartGetProcAndEnd) {
    // This call only gets the library loaded, and its codes are cleared. The next function finds
    // the handle set, so its binding has no load to announce and gives three codes instead of
    // four.
    EXPECT_EQ(TagOf('A'), LibA::Tag());
    script.Clear();
    EXPECT_EQ(CombineOf('A', 1, 1, 1), LibA::Combine(1, 1, 1));
    EXPECT_EQ((Codes{kNoteStart, kNotePreGetProc, kNoteEnd}), script.Codes());
}

TEST_F(Binding, BindsByOrdinal) {
    // A byName of 0 says that the record holds a number instead of a name. The 7 comes from the
    // flagged entry in kNames, and library A answers 7000 + 65 = 7065.
    EXPECT_EQ(7000 + 'A', LibA::Ordinal());
    std::vector<Seen> calls = script.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(0u, calls[0].record.byName);
    EXPECT_EQ(7u, calls[0].record.ordinal);
    EXPECT_EQ(GetProcAddress(LibA::handle, MAKEINTRESOURCEA(7)), LibA::slots[kOrdinal]);
}

// --- answers of the notification hook -----------------------------------------

TEST_F(Binding, CodeZeroAnswerIsCalledAndTheSlotKeepsItsStub) {
    // An answer to the first code ends the binding before any library is loaded: only the end
    // notification follows, with the answer in the record's function field. Nothing is stored in
    // the slot, so the second call goes through the stub and gives the same two codes again.
    script.answer[kNoteStart] = AsAnswer(&LocalCombine);
    EXPECT_EQ(LocalCombine(1, 2, 3), LibA::Combine(1, 2, 3));
    EXPECT_EQ((Codes{kNoteStart, kNoteEnd}), script.Codes());
    EXPECT_EQ(LibA::stubs[kCombine], LibA::slots[kCombine]);
    EXPECT_EQ(nullptr, LibA::handle);
    EXPECT_EQ(nullptr, GetModuleHandleA("bindtest_a.dll"));
    EXPECT_EQ(AsAnswer(&LocalCombine), script.Calls()[1].record.function);

    EXPECT_EQ(LocalCombine(3, 2, 1), LibA::Combine(3, 2, 1));   // binds again
    EXPECT_EQ((Codes{kNoteStart, kNoteEnd, kNoteStart, kNoteEnd}), script.Codes());
}

TEST_F(Binding, CodeOneAnswerSuppliesTheLibraryHandle) {
    HMODULE other = LoadBeside("bindtest_b.dll");   // handed over with the answer
    ASSERT_NE(nullptr, other);
    // The descriptor still names bindtest_a.dll, but the address is looked up in the module given
    // here, which the tag 'B' proves. The reference passes to LibA::handle, so the test must not
    // free it.
    script.answer[kNotePreLoadLibrary] = AsAnswer(other);
    EXPECT_EQ(TagOf('B'), LibA::Tag());
    EXPECT_EQ(other, LibA::handle);
    EXPECT_EQ(nullptr, GetModuleHandleA("bindtest_a.dll"));   // not loaded by the module
    EXPECT_EQ(GetProcAddress(other, "LibraryTag"), LibA::slots[kTag]);
    EXPECT_EQ((Codes{kNoteStart, kNotePreLoadLibrary, kNotePreGetProc, kNoteEnd}),
              script.Codes());
}

TEST_F(Binding, CodeTwoAnswerIsWrittenToTheSlot) {
    // This answer replaces the address lookup and, unlike one given at the start, is kept: the
    // second call runs LocalTag straight from the slot.
    script.answer[kNotePreGetProc] = AsAnswer(&LocalTag);
    EXPECT_EQ(LocalTag(), LibA::Tag());
    EXPECT_EQ(AsAnswer(&LocalTag), LibA::slots[kTag]);
    EXPECT_NE(nullptr, LibA::handle);   // the library was loaded before code 2
    script.Clear();
    EXPECT_EQ(LocalTag(), LibA::Tag());
    EXPECT_TRUE(script.Codes().empty());
}

// --- failures -------------------------------------------------------------------

TEST_F(Binding, MissingLibraryRaisesModuleNotFoundWithTheRecord) {
    struct Case {
        const char* label;
        bool withTable;
    };
    for (Case c : {Case{"no table", false}, Case{"table without answer", true}}) {
        SCOPED_TRACE(c.label);
        ResetAll();
        script.Clear();
        ScopedEnv env(kHookVariable, c.withTable ? TableValue(&g_hostTable).c_str() : nullptr);
        // With no address to continue with, the handler leaves the record's function null, and the
        // call made through the stub returns 0 instead of jumping to a null address.
        ExceptionCatcher catcher;
        EXPECT_EQ(0, LibAbsent::Tag());   // continued without an address
        ASSERT_EQ(1u, catcher.raised.size());
        const ExceptionCatcher::Raised& r = catcher.raised[0];
        EXPECT_EQ(kExceptionModuleNotFound, r.code);
        // The exception must be continuable, because resuming from a noncontinuable one makes
        // Windows raise another exception.
        EXPECT_EQ(0u, r.flags & EXCEPTION_NONCONTINUABLE);
        EXPECT_EQ(1u, r.parameterCount);
        EXPECT_EQ(36u, r.record.size);
        EXPECT_EQ("bindtest_absent.dll", r.fileName);
        EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), r.record.error);
        EXPECT_EQ(nullptr, r.record.module);
        EXPECT_EQ(&LibAbsent::slots[kTag], r.record.slot);
        EXPECT_EQ(LibAbsent::stubs[kTag], LibAbsent::slots[kTag]);
        EXPECT_EQ(nullptr, LibAbsent::handle);
        if (c.withTable) {
            EXPECT_EQ((Codes{kNoteStart, kNotePreLoadLibrary, kFailLoadLibrary}),
                      script.Codes());
            // The exception carries the address of the very record that the hooks were given, so
            // what a handler writes there reaches the binding routine.
            EXPECT_EQ(reinterpret_cast<ULONG_PTR>(script.Calls()[0].address), r.argument);
        }
        EXPECT_EQ(0, LibAbsent::Tag());   // the stub stayed: raised again
        EXPECT_EQ(2u, catcher.raised.size());
    }
}

// The address from the handler serves this one call: the slot keeps its stub, so a further call
// would try the load again. The sequence ends at the load failure, without an end notification,
// even though the call succeeds.
TEST_F(Binding, HandlerContinuingAfterModuleNotFoundGetsTheRecordAddressCalled) {
    ExceptionCatcher catcher(AsAnswer(&LocalCombine));
    EXPECT_EQ(LocalCombine(4, 5, 6), LibAbsent::Combine(4, 5, 6));
    ASSERT_EQ(1u, catcher.raised.size());
    EXPECT_EQ(LibAbsent::stubs[kCombine], LibAbsent::slots[kCombine]);
    EXPECT_EQ((Codes{kNoteStart, kNotePreLoadLibrary, kFailLoadLibrary}), script.Codes());
}

TEST_F(Binding, MissingFunctionRaisesProcNotFound) {
    ExceptionCatcher catcher;
    EXPECT_EQ(0, LibA::Missing());
    ASSERT_EQ(1u, catcher.raised.size());
    const ExceptionCatcher::Raised& r = catcher.raised[0];
    EXPECT_EQ(kExceptionProcNotFound, r.code);
    EXPECT_EQ(0u, r.flags & EXCEPTION_NONCONTINUABLE);
    EXPECT_EQ(1u, r.parameterCount);
    EXPECT_EQ(36u, r.record.size);
    EXPECT_EQ("bindtest_a.dll", r.fileName);
    EXPECT_EQ(LibA::handle, r.record.module);
    // Checked apart from the line above, since two null handles would also compare equal.
    EXPECT_NE(nullptr, r.record.module);
    EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), r.record.error);
    EXPECT_EQ(1u, r.record.byName);
    EXPECT_STREQ("NoSuchFunction", r.record.name);
    // No address came back: the stub stays rather than a null slot.
    EXPECT_EQ(LibA::stubs[kMissing], LibA::slots[kMissing]);
    // The end notification does come after a failed address lookup, in contrast to a failed load.
    EXPECT_EQ((Codes{kNoteStart, kNotePreLoadLibrary, kNotePreGetProc, kFailGetProc, kNoteEnd}),
              script.Codes());
}

TEST_F(Binding, HandlerContinuingAfterProcNotFoundSuppliesTheSlot) {
    ExceptionCatcher catcher(AsAnswer(&LocalTag));
    EXPECT_EQ(LocalTag(), LibA::Missing());
    ASSERT_EQ(1u, catcher.raised.size());
    // A handler's address is stored here, whereas after a missing library it is not. The second
    // call therefore runs LocalTag directly, and the count of exceptions stays at 1.
    EXPECT_EQ(AsAnswer(&LocalTag), LibA::slots[kMissing]);
    EXPECT_EQ(LocalTag(), LibA::Missing());
    EXPECT_EQ(1u, catcher.raised.size());
}

// Answers from the failure hook stand in for what could not be found, so no exception is raised.
// The first call gets bindtest_b.dll in place of the absent library and finds LibraryTag there;
// the second asks the same module for a name it lacks and gets LocalTag instead.
TEST_F(Binding, FailureHookAnswers) {
    HMODULE other = LoadBeside("bindtest_b.dll");   // handed over with the answer
    ASSERT_NE(nullptr, other);
    script.answer[kFailLoadLibrary] = AsAnswer(other);
    script.answer[kFailGetProc] = AsAnswer(&LocalTag);
    ExceptionCatcher catcher;

    EXPECT_EQ(TagOf('B'), LibAbsent::Tag());
    EXPECT_EQ(other, LibAbsent::handle);
    EXPECT_EQ((Codes{kNoteStart, kNotePreLoadLibrary, kFailLoadLibrary, kNotePreGetProc,
                     kNoteEnd}),
              script.Codes());
    // The third call is the load failure. Its copy was made before the answer was given, so it
    // holds the error of the failed load.
    EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), script.Calls()[2].record.error);

    script.Clear();
    EXPECT_EQ(LocalTag(), LibAbsent::Missing());
    EXPECT_EQ(AsAnswer(&LocalTag), LibAbsent::slots[kMissing]);
    EXPECT_EQ((Codes{kNoteStart, kNotePreGetProc, kFailGetProc, kNoteEnd}), script.Codes());
    EXPECT_TRUE(catcher.raised.empty());
}

TEST_F(Binding, NullTableEntriesGiveNoAnswer) {
    // A null failure entry: the failure goes unanswered and raises.
    HostHookTable notifyOnly = {&NotifyHook, nullptr};
    {
        ScopedEnv env(kHookVariable, TableValue(&notifyOnly).c_str());
        // With a null failure entry this answer is not asked for, so the module does not end up in
        // a handle that Reset would free. The test frees it below; otherwise the next SetUp would
        // find bindtest_b.dll still loaded.
        script.answer[kFailLoadLibrary] = AsAnswer(LoadBeside("bindtest_b.dll"));
        ExceptionCatcher catcher;
        EXPECT_EQ(0, LibAbsent::Tag());
        ASSERT_EQ(1u, catcher.raised.size());
        EXPECT_EQ(kExceptionModuleNotFound, catcher.raised[0].code);
        EXPECT_EQ((Codes{kNoteStart, kNotePreLoadLibrary}), script.Codes());
        FreeLibrary(reinterpret_cast<HMODULE>(script.answer[kFailLoadLibrary]));
    }
    // A null notification entry: no notifications, failures still reported.
    script.Clear();
    script.answer[kFailLoadLibrary] = nullptr;
    HostHookTable failureOnly = {nullptr, &FailureHook};
    {
        ScopedEnv env(kHookVariable, TableValue(&failureOnly).c_str());
        ExceptionCatcher catcher;
        EXPECT_EQ(TagOf('A'), LibA::Tag());
        EXPECT_EQ(0, LibAbsent::Tag());
        // The single code belongs to LibAbsent; the successful binding of LibA leaves no trace in
        // the log.
        EXPECT_EQ((Codes{kFailLoadLibrary}), script.Codes());
        EXPECT_EQ(1u, catcher.raised.size());
    }
}

// --- where libraries come from ----------------------------------------------------

TEST_F(Binding, LibraryOnlyInTheCurrentDirectoryIsNotLoaded) {
    zfctest::ScratchFolder folder("planted");
    ASSERT_TRUE(zfctest::CopyInto(ProgramFolder() + "planted\\bindtest_planted.dll",
                                  folder.path()));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.path().c_str()));
    // A bare-name load would pick the planted file up.
    HMODULE bare = LoadLibraryA("bindtest_planted.dll");
    // Shows that the planted file can be loaded from here, so the failure below comes from where
    // the binding routine looks and not from a bad file. The module is freed at once, or the last
    // check on it would find it loaded.
    EXPECT_NE(nullptr, bare);
    if (bare) FreeLibrary(bare);
    {
        ExceptionCatcher catcher;
        EXPECT_EQ(0, LibPlanted::Tag());
        ASSERT_EQ(1u, catcher.raised.size());
        EXPECT_EQ(kExceptionModuleNotFound, catcher.raised[0].code);
    }
    EXPECT_EQ(nullptr, GetModuleHandleA("bindtest_planted.dll"));
    // The current directory belongs to the whole process, so later tests would inherit it; Windows
    // also refuses to remove a folder while it is the current one.
    SetCurrentDirectoryA(previous);
}

// --- concurrency -----------------------------------------------------------------

TEST_F(Binding, TwoThreadsBindingAtOnceEndWithOneLibraryReference) {
    // Both threads pass the "library not loaded" test before either loads it.
    Meeting meeting(2);
    // Each thread writes its own entry, picked by the arrivals counter. A thread that did not get
    // to the hook would leave its entry true, which the count of two load notifications below
    // catches.
    bool met[2] = {true, true};
    std::atomic<int> arrivals{0};
    script.onCall = [&](DWORD code, BindingRecord*) -> FARPROC {
        // Holds each thread after it has found the library unloaded and before it loads it, until
        // the other is there too. Without this wait one thread could finish first, and the other
        // would see the handle and skip this code.
        if (code == kNotePreLoadLibrary) met[arrivals++ & 1] = meeting.Arrive();
        return nullptr;
    };
    int results[2] = {};
    std::thread first([&] { results[0] = LibRace::Tag(); });
    std::thread second([&] { results[1] = LibRace::Tag(); });
    first.join();
    second.join();
    EXPECT_TRUE(met[0] && met[1]);
    EXPECT_EQ(TagOf('C'), results[0]);
    EXPECT_EQ(TagOf('C'), results[1]);
    std::vector<DWORD> codes = script.Codes();
    EXPECT_EQ(2, std::count(codes.begin(), codes.end(), DWORD(kNotePreLoadLibrary)));

    HMODULE module = LibRace::handle;
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(GetProcAddress(module, "LibraryTag"), LibRace::slots[kTag]);
    // If the slower thread had kept a reference of its own, the library would survive this one
    // call and the last check would fail. The handle is then cleared so that Reset does not free
    // the module a second time.
    FreeLibrary(module);   // the one reference left
    LibRace::handle = nullptr;
    EXPECT_EQ(nullptr, GetModuleHandleA("bindtest_c.dll"));
}

}  // namespace
