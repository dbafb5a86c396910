// Registration's per-file steps, as the scan and txhost's "Not registered"
// list both run them: where each kind of module file stops, with the
// module's answer and interface version, which hooks are told what, and that
// no module stays loaded and the current directory comes back.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "catalog/registration_steps.h"
#include "catalog_state.h"
#include "test_support.h"

using namespace zfc;
using namespace zfctest;

namespace {

struct Told {
    std::vector<int> steps;
    bool room = true;
    int roomAsked = 0;
};

void noteStep(void* context, TXASIDE_STEP step) { static_cast<Told*>(context)->steps.push_back(step); }

bool makeRoom(void* context) {
    Told* t = static_cast<Told*>(context);
    ++t->roomAsked;
    return t->room;
}

std::string currentDirectory() {
    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof dir, dir);
    return dir;
}

struct Case {
    const char* fixture;   // null: the file holds bytes that are not a library
    const char* fileName;  // as the directory search gives it
    RegistrationStep step;
    int answer;
    DWORD version;
    std::vector<int> steps;   // what the hooks were told
};

const std::vector<int> kNone = {};
const std::vector<int> kFreed = {TXASIDE_FREEING};
const std::vector<int> kAfter1 = {TXASIDE_INFO_1, TXASIDE_FREEING};
const std::vector<int> kAfter2 = {TXASIDE_INFO_1, TXASIDE_INFO_2, TXASIDE_FREEING};
const std::vector<int> kAll = {TXASIDE_INFO_1, TXASIDE_INFO_2, TXASIDE_INFO_3, TXASIDE_FREEING};

}  // namespace

TEST(RegistrationSteps, EachKindOfModuleStopsAtItsStep) {
    const Case cases[] = {
        {nullptr, "JUNK.TXE", kStepNotLoaded, 0, 0, kNone},
        {"GOODA.TXE", "TOOLONGNAME.TXE", kStepNameTooLong, 0, 0, kNone},
        {"NOINFO.TXE", "NOINFO.TXE", kStepNoInfoEntry, 0, 0, kFreed},
        {"FAIL1.TXE", "FAIL1.TXE", kStepCall1, 0, 0, kAfter1},
        {"C2ZERO.TXE", "C2ZERO.TXE", kStepCall2, 0, TXE_INTERFACE_VERSION, kAfter2},
        {"VER39.TXE", "VER39.TXE", kStepVersion, 1, 39, kAfter2},
        {"OVR1.TXE", "OVR1.TXE", kStepCall2Overran, 0, 0, kAfter2},
        {"FAIL3.TXE", "FAIL3.TXE", kStepCall3, 0, TXE_INTERFACE_VERSION, kAll},
        // Any answer but 0 keeps the descriptor.
        {"C3NEG.TXE", "C3NEG.TXE", kStepFilled, -5, TXE_INTERFACE_VERSION, kAll},
        {"GOODA.TXE", "gooda.txe", kStepFilled, 1, TXE_INTERFACE_VERSION, kAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        ScratchFolder folder("steps");
        const std::string file = folder / c.fileName;
        if (c.fixture) ASSERT_TRUE(CopyFileA(FixturePath(c.fixture).c_str(), file.c_str(), FALSE));
        else ASSERT_TRUE(WriteBytes(file, "not a library", 13));
        const std::string before = currentDirectory();
        Told told;
        EFFDESC record;
        memset(&record, 0xEE, sizeof record);
        const RegistrationAnswer a = RunRegistrationSteps(folder.path().c_str(), c.fileName, "TxEffectInfo", 7,
                                                          &record, {noteStep, makeRoom, &told});
        EXPECT_EQ(c.step, a.step);
        EXPECT_EQ(c.answer, a.answer);
        EXPECT_EQ(c.version, a.version);
        EXPECT_EQ(c.steps, told.steps);
        EXPECT_EQ(c.step == kStepNotLoaded, a.systemError != 0);
        EXPECT_EQ(before, currentDirectory());
        // No module stays loaded: its file can go.
        EXPECT_EQ(nullptr, GetModuleHandleA(file.c_str()));
        EXPECT_TRUE(DeleteFileA(file.c_str()));
        if (c.step == kStepFilled || c.step == kStepCall3) {
            // Call 3 had the record as a new table slot starts.
            EXPECT_EQ(1, told.roomAsked);
            EXPECT_EQ(7, record.nEffectNo);
            EXPECT_EQ(7, record.nEffectNoCopy);
        }
    }
}

// What call 3 leaves is the caller's: the upper-case name it was given, or
// the name a module claims instead (which registration then finds already in
// the table: the duplicate is dropped there).
TEST(RegistrationSteps, CallThreeFillsThePrefilledRecord) {
    ScratchFolder folder("steps");
    ASSERT_TRUE(CopyInto(FixturePath("GOODA.TXE"), folder.path()));
    ASSERT_TRUE(CopyInto(FixturePath("CLAIM.TXE"), folder.path()));
    EFFDESC record;
    const RegistrationHooks none = {nullptr, nullptr, nullptr};
    RegistrationAnswer a = RunRegistrationSteps(folder.path().c_str(), "gooda.txe", "TxEffectInfo", 0, &record, none);
    ASSERT_EQ(kStepFilled, a.step);
    EXPECT_STREQ("GOODA.TXE", record.szFileName);
    EXPECT_STREQ("Basic", record.szGroupName);
    EXPECT_STREQ("Alpha", record.szTitle);
    a = RunRegistrationSteps(folder.path().c_str(), "CLAIM.TXE", "TxEffectInfo", 0, &record, none);
    ASSERT_EQ(kStepFilled, a.step);
    EXPECT_STREQ("GOODA.TXE", record.szFileName);
    EXPECT_STREQ("Claimer", record.szTitle);
}

// No room for the descriptor (the table cannot grow): call 3 is not made,
// the module is freed.
TEST(RegistrationSteps, NoRoomMeansNoCallThree) {
    ScratchFolder folder("steps");
    ASSERT_TRUE(CopyInto(FixturePath("GOODA.TXE"), folder.path()));
    Told told;
    told.room = false;
    EFFDESC record;
    memset(&record, 0xEE, sizeof record);
    const RegistrationAnswer a = RunRegistrationSteps(folder.path().c_str(), "GOODA.TXE", "TxEffectInfo", 0,
                                                      &record, {noteStep, makeRoom, &told});
    EXPECT_EQ(kStepNoRoom, a.step);
    EXPECT_EQ(1, a.answer);
    EXPECT_EQ(static_cast<DWORD>(TXE_INTERFACE_VERSION), a.version);
    EXPECT_EQ(kAfter2, told.steps);
    EXPECT_EQ(0xEE, static_cast<BYTE>(record.szFileName[0]));   // untouched
    // An info entry by another name, or none, is no entry.
    EXPECT_EQ(kStepNoInfoEntry,
              RunRegistrationSteps(folder.path().c_str(), "GOODA.TXE", "", 0, &record, {}).step);
}
