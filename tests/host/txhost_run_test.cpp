// txhost.exe run on scratch installations (the program, the manager, its
// resource module, the service libraries and the shipped effects), with its
// output captured: what a person or a script sees.
#include <gtest/gtest.h>
#include <string>
#include "catalog_state.h"
#include "test_support.h"
#include "session/effect_folder.h"
#include "common/paths.h"
#include "txhost_runner.h"

using namespace zfctest;

namespace {

TEST(Txhost, CatalogPrintsTheGalleryTreeOfTheShippedEffects) {
    Installation inst;
    Output first = inst.run("catalog");
    ASSERT_EQ(0, first.exitCode) << first.err;
    EXPECT_TRUE(Has(first.out, "Effect folder  " + inst.effects())) << first.out;
    EXPECT_TRUE(Has(first.out, "none yet (a first start-up): every module was loaded")) << first.out;
    EXPECT_FALSE(Has(first.out, "could be opened")) << first.out;
    EXPECT_TRUE(Has(first.out, "Catalog        2 effects in 2 folders")) << first.out;
    EXPECT_TRUE(Has(first.out, "\nDissolves\n     0  Cross Dissolve            DISSOLVE.TXE  new\n"))
        << first.out;
    EXPECT_TRUE(Has(first.out, "\nWipes\n     1  Wipe                      WIPE.TXE      new\n"))
        << first.out;
    EXPECT_EQ("", first.err);

    // The next start-up reads the cache file it left.
    Output second = inst.run("catalog");
    ASSERT_EQ(0, second.exitCode) << second.err;
    EXPECT_TRUE(Has(second.out, "read: every module matched it")) << second.out;
    EXPECT_TRUE(Has(second.out, "DISSOLVE.TXE  confirmed")) << second.out;

    // A module gone since then is shown in its place.
    ASSERT_TRUE(DeleteFileA((inst.effects() + "WIPE.TXE").c_str()));
    Output third = inst.run("catalog");
    ASSERT_EQ(0, third.exitCode) << third.err;
    EXPECT_TRUE(Has(third.out, "read, out of date: 1 gone")) << third.out;
    EXPECT_TRUE(Has(third.out, "\nWipes\n     -  (module gone)             WIPE.TXE      gone\n"))
        << third.out;
    EXPECT_TRUE(Has(third.out, "Catalog        1 effect in 2 folders")) << third.out;
}

TEST(Txhost, CatalogAsJson) {
    Installation inst;
    Output r = inst.run("catalog --json");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "\"startResult\": 1")) << r.out;
    // A fresh installation has no cache file to open, so this is false although the start itself
    // succeeded.
    EXPECT_TRUE(Has(r.out, "\"opened\": false")) << r.out;
    EXPECT_TRUE(Has(r.out, "{\"effectNo\": 1, \"title\": \"Wipe\", \"fileName\": \"WIPE.TXE\", "
                           "\"state\": 0, \"stateName\": \"new\", \"placeholder\": false}"))
        << r.out;
    // Nothing may be printed ahead of the JSON object, or a script that parses the whole of stdout
    // would fail.
    EXPECT_EQ('{', r.out.front());
}

TEST(Txhost, InfoByFileNamePrefix) {
    Installation inst;
    // Two letters are enough here because WIPE.TXE is the one installed file name that begins with
    // them.
    Output r = inst.run("info WI");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "WIPE.TXE  (effect 1, new)\n  Title        Wipe\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  Group        Wipes\n  Type         2\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  Flags        0x00000000 (none)\n  Option size  0 bytes\n")) << r.out;

    Output json = inst.run("info DISSOLVE --json");
    ASSERT_EQ(0, json.exitCode) << json.err;
    EXPECT_TRUE(Has(json.out, "\"title\": \"Cross Dissolve\"")) << json.out;
    EXPECT_TRUE(Has(json.out, "\"group\": \"Dissolves\"")) << json.out;
    EXPECT_TRUE(Has(json.out, "\"optionSize\": 0")) << json.out;
}

// Flags, option data and a hardware effect, from the instance tests' modules.
TEST(Txhost, InfoShowsFlagsOptionSizeAndHardwareValue) {
    Installation inst;
    // The modules go in before the first run, since a start-up registers what it finds in the
    // folder. With the two shipped effects that makes five, and OPT, HW and PLAIN must each still
    // pick out a single one.
    for (const char* file : {"OPTDATA.TXE", "HWFX.TXE", "PLAIN.TXE"})
        ASSERT_TRUE(CopyInto(FixturePath(file), inst.effects())) << file;
    Output options = inst.run("info OPT");
    ASSERT_EQ(0, options.exitCode) << options.err;
    EXPECT_TRUE(Has(options.out, "  Flags        0x00000100 (option data)\n  Option size  64 bytes\n"))
        << options.out;
    Output hardware = inst.run("info HW");
    ASSERT_EQ(0, hardware.exitCode) << hardware.err;
    EXPECT_TRUE(Has(hardware.out, "  Flags        0x00000800 (hardware)\n")) << hardware.out;
    EXPECT_TRUE(Has(hardware.out, "  Hardware     0x00001234\n")) << hardware.out;
    // A hardware value without the hardware flag is not reported.
    Output plain = inst.run("info PLAIN --json");
    ASSERT_EQ(0, plain.exitCode) << plain.err;
    // The newline in the expected text also requires that no comma follows, so this check fails if
    // another field is ever added after hardwareValue.
    EXPECT_TRUE(Has(plain.out, "\"hardwareValue\": 0\n")) << plain.out;
}

TEST(Txhost, NoSuchEffect) {
    Installation inst;
    // Letter case does not matter; a slip gets the nearest name.
    Output lower = inst.run("info wipe");
    EXPECT_EQ(0, lower.exitCode) << lower.err;
    EXPECT_TRUE(Has(lower.out, "WIPE.TXE  (effect 1, new)")) << lower.out;
    Output slip = inst.run("info wpie");
    EXPECT_EQ(2, slip.exitCode);
    EXPECT_EQ("", slip.out);
    EXPECT_TRUE(Has(slip.err, "no effect is named \"wpie\"")) << slip.err;
    EXPECT_TRUE(Has(slip.err, "Did you mean WIPE?")) << slip.err;
    EXPECT_TRUE(Has(slip.err, "Known: DISSOLVE.TXE, WIPE.TXE;")) << slip.err;

    Output json = inst.run("info NOPE --json");
    EXPECT_EQ(2, json.exitCode);
    EXPECT_TRUE(Has(json.out, "\"message\": \"no effect is named \\\"NOPE\\\"")) << json.out;
}

// A resource module without one of the default pictures: the start-up fails
// and the recorded error comes out in words.
TEST(Txhost, StartUpFailureShowsTheRecordedError) {
    Installation inst;
    // The last argument, FALSE, lets the copy overwrite the resource module that the installation
    // already holds.
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "..\\fixtures\\rc_no4021\\zfctxeffrc.dll").c_str(),
                          (inst.folder() + "zfctxeffrc.dll").c_str(), FALSE));
    Output r = inst.run("catalog");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "txhost: the catalog could not be started (vxInit gave 0)\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "  error 3002 (a bitmap is missing)\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "  in catalog start-up (vxInit), site 7: default bitmap 4021 is missing\n"))
        << r.err;
    EXPECT_TRUE(Has(r.err, "what to do: reinstall zfctxeffrc.dll")) << r.err;

    // The faulty resource module is still in place, so the second run fails in the same way. JSON
    // gives the code and the site as bare numbers, which a script can test without reading the
    // wording.
    Output json = inst.run("catalog --json");
    EXPECT_EQ(1, json.exitCode);
    EXPECT_TRUE(Has(json.out, "\"code\": 3002")) << json.out;
    EXPECT_TRUE(Has(json.out, "\"site\": 7")) << json.out;
}

TEST(Txhost, ModuleFilesButNoEffect) {
    Installation inst;
    ASSERT_TRUE(DeleteFileA((inst.effects() + "WIPE.TXE").c_str()));
    ASSERT_TRUE(DeleteFileA((inst.effects() + "DISSOLVE.TXE").c_str()));
    // The junk file keeps the folder from being empty, so this is the case of files present but
    // none usable. The 13 bytes are the text without its closing zero.
    ASSERT_TRUE(WriteBytes(inst.effects() + "JUNK.TXE", "not a library", 13));
    Output r = inst.run("catalog");
    EXPECT_EQ(1, r.exitCode);
    // The empty catalog is still printed on stdout; the exit code of 1 and the message on stderr
    // mark the failure.
    EXPECT_TRUE(Has(r.out, "Catalog        0 effects in 0 folders")) << r.out;
    EXPECT_TRUE(Has(r.err, "no effect module in the effect folder could be registered")) << r.err;
}

TEST(Txhost, BadCommandLine) {
    Installation inst;
    Output r = inst.run("info");
    // A command line that cannot be understood ends with 2, which keeps it apart from the 1 given
    // for an unknown effect or a failed start.
    EXPECT_EQ(2, r.exitCode);
    EXPECT_TRUE(Has(r.err, "usage: txhost")) << r.err;
}

}  // namespace

namespace {

// Module files the catalog skipped are listed with the reason, as txhost
// finds it by running registration's steps on each.
TEST(Txhost, CatalogSaysWhyModulesWereNotRegistered) {
    Installation inst;
    ASSERT_TRUE(WriteBytes(inst.effects() + "JUNK.TXE", "not a library", 13));
    ASSERT_TRUE(CopyInto(ProgramFolder() + "..\\fixtures\\NOINFO.TXE", inst.effects()));
    for (const char* file : {"CALL1.TXE", "VERSION.TXE", "CALL3.TXE"})
        ASSERT_TRUE(CopyInto(ProgramFolder() + "..\\check_fixtures\\" + file, inst.effects())) << file;
    Output r = inst.run("catalog");
    // Modules that cannot be registered do not fail the command as long as others can: five bad
    // files sit beside the two shipped effects and the exit code stays 0.
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Catalog        2 effects in 2 folders")) << r.out;
    // The rows are expected in order of file name, not in the order the files were copied. The
    // reason for VERSION.TXE is too long for its row and continues on the next, indented to the
    // reason column.
    EXPECT_TRUE(Has(r.out, "\nNot registered\n"
                           "  CALL1.TXE     info call 1 (null record) answered 0; 1 or more is needed\n"
                           "  CALL3.TXE     info call 3 (the table slot) answered 0\n"
                           "  JUNK.TXE      it is not a library (no program header)\n"
                           "  NOINFO.TXE    it has no info entry (no export named TxEffectInfo)\n"
                           "  VERSION.TXE   info call 2 reported interface version 39; the manager needs\n"
                           "                40\n"))
        << r.out;

    // JSON carries the same reason as one unbroken string, without the line wrap of the text form.
    Output json = inst.run("catalog --json");
    ASSERT_EQ(0, json.exitCode) << json.err;
    EXPECT_TRUE(Has(json.out, "{\"fileName\": \"VERSION.TXE\", \"reason\": \"info call 2 reported interface "
                              "version 39; the manager needs 40\"}"))
        << json.out;
}

// The reasons come from registration's own steps, run without the scan's
// marker: a module that writes past its record is stopped by the same fence,
// a name that does not fit 8.3 form is never loaded, a module that names
// itself after another file (one that is there: the cache file notes each
// descriptor's file) is reported as such, and a second catalog finds the
// same, with no marker and no set-aside list left behind.
TEST(Txhost, NotRegisteredReasonsComeFromRegistrationItself) {
    Installation inst;
    for (const char* file : {"OVR1.TXE", "CLAIM.TXE", "GOODA.TXE"})
        ASSERT_TRUE(CopyInto(ProgramFolder() + "..\\fixtures\\" + file, inst.effects())) << file;
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "..\\fixtures\\GOODB.TXE").c_str(),
                          (inst.effects() + "TOOLONGNAME.TXE").c_str(), FALSE));
    for (int run = 0; run < 2; ++run) {
        Output r = inst.run("catalog --json");
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_TRUE(Has(r.out, "{\"fileName\": \"OVR1.TXE\", \"reason\": \"info call 2 wrote past the 300 "
                               "bytes of its record\"}"))
            << r.out;
        EXPECT_TRUE(Has(r.out, "{\"fileName\": \"CLAIM.TXE\", \"reason\": \"its info entry renamed it to "
                               "\\\"GOODA.TXE\\\" in call 3, a name already registered\"}"))
            << r.out;
        EXPECT_TRUE(Has(r.out, "{\"fileName\": \"TOOLONGNAME.TXE\", \"reason\": \"its file name does not "
                               "fit 8.3 form (at most 12 characters)\"}"))
            << r.out;
        EXPECT_FALSE(FileExists(inst.appData() + "TXSCAN.DAT"));
        EXPECT_FALSE(FileExists(inst.appData() + "TXASIDE.DAT"));
    }
}

// A module that takes txhost down in its info entry: the next catalog lists
// it as set aside with the way to retry it, and the retry loads it again.
TEST(Txhost, ACrashingModuleIsListedAsSetAsideAndCanBeRetried) {
    Installation inst;
    // FAULT2.TXE is installed under another name, so the messages checked below must take the name
    // from the file in the effect folder.
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "..\\fixtures\\FAULT2.TXE").c_str(),
                          (inst.effects() + "FAULTY.TXE").c_str(), FALSE));
    Output crash = inst.run("catalog");
    // A process ended by an unhandled exception has the exception code as its exit code.
    // 0xC0000005 does not fit a positive int, so the constant is cast the same way as run casts
    // the code it reads.
    EXPECT_EQ((int)EXCEPTION_ACCESS_VIOLATION, crash.exitCode);
    EXPECT_TRUE(Has(crash.err, "txhost: ended by exception 0xC0000005 at ")) << crash.err;
    // The crash guard names the module the scan had in hand.
    EXPECT_TRUE(Has(crash.err, "the effect module FAULTY.TXE ended the process in its info entry, call 2 of 3"))
        << crash.err;

    // What the crashed run recorded has to outlive its process, so this run must use the same
    // installation. It skips the module and therefore ends normally.
    Output listed = inst.run("catalog");
    ASSERT_EQ(0, listed.exitCode) << listed.err;
    EXPECT_TRUE(Has(listed.out, "Catalog        2 effects in 2 folders")) << listed.out;
    EXPECT_TRUE(Has(listed.out, "\nset aside (each ended the process while a start-up scanned it;"))
        << listed.out;
    EXPECT_TRUE(Has(listed.out, "\nNot registered\n"
                                "  FAULTY.TXE    set aside: it ended the process while a start-up scanned it\n"))
        << listed.out;
    EXPECT_TRUE(Has(listed.out,
                    "      the process ended in its info entry, call 2 of 3 (interface version)\n"
                    "      to try it again: txhost catalog --retry FAULTY.TXE\n"))
        << listed.out;

    // WIPE.TXE is installed and works, so there is nothing to retry; the command refuses with 1
    // instead of ignoring the option.
    Output unknown = inst.run("catalog --retry WIPE.TXE");
    EXPECT_EQ(1, unknown.exitCode);
    EXPECT_TRUE(Has(unknown.err, "txhost: WIPE.TXE is not set aside")) << unknown.err;

    // Letter case does not matter; the module is loaded again, and dies again.
    Output retried = inst.run("catalog --retry faulty.txe");
    // This line must reach stdout before the scan begins, because the same process then dies while
    // loading the module.
    EXPECT_TRUE(Has(retried.out, "faulty.txe is no longer set aside")) << retried.out;
    EXPECT_EQ((int)EXCEPTION_ACCESS_VIOLATION, retried.exitCode);
    Output again = inst.run("catalog");
    ASSERT_EQ(0, again.exitCode) << again.err;
    // The second crash sets the module aside afresh, and the hint shows the file's own upper-case
    // name, not the lower-case spelling typed for the retry.
    EXPECT_TRUE(Has(again.out, "txhost catalog --retry FAULTY.TXE")) << again.out;
}

TEST(Txhost, EffectsFolderIsTriedWithACatalogCacheOfItsOwn) {
    // A module being written, in a folder of its own: every command that
    // starts the manager takes it there, and the installed catalog's cache
    // file stays as it was.
    Installation inst;
    ASSERT_EQ(0, inst.run("catalog").exitCode);
    const std::vector<unsigned char> installedCache = ReadBytes(inst.appData() + "TXCACHE.DAT");
    ASSERT_FALSE(installedCache.empty());
    ScratchFolder trial("trial");
    ASSERT_TRUE(CopyFileA((inst.effects() + "WIPE.TXE").c_str(), (trial / "TRYWIPE.TXE").c_str(), FALSE));
    ScratchFolder work("trialwork");
    const std::string shown = txhost::ShownPath(trial.path());
    struct Row {
        std::string args;
        int exitCode;
        std::string phrase;
    };
    const std::string at = " --effects " + trial.path();
    const size_t cut = trial.path().rfind('\\', trial.path().size() - 2) + 1;
    const std::string name = trial.path().substr(cut, trial.path().size() - cut - 1);
    const Row rows[] = {
        {"catalog" + at, 0, "Catalog        1 effect in 1 folder"},
        {"info TRYWIPE" + at, 0, "TRYWIPE.TXE  (effect 0, confirmed)"},
        {"info DISSOLVE" + at, 2, "no effect is named \"DISSOLVE\""},
        {"presets" + at, 0, "TRYWIPE.TXE"},
        {"render TRYWIPE --size 16x8 --at 0.5 --sheet s.png" + at, 0, "s.png"},
        {"gallery --sheet g.png --size 32x24" + at, 0, "g.png"},
        {"check TRYWIPE" + at, 0, "Checking " + shown + "TRYWIPE.TXE"},
        {"about" + at, 0, "/" + name + "/\ncatalog cache     "},
        {"about --json" + at, 0, "/Folders/"},
        // The folder relative to where txhost was started.
        {"info TRYWIPE --effects ..\\" + name, 0, "TRYWIPE.TXE"},
        {"info TRYWIPE --effects " + work.path() + "nothere", 1, "nothere does not exist"},
        {"info TRYWIPE --effects", 2, "--effects needs a value (FOLDER)"},
        {"info TRYWIPE" + at + at, 2, "--effects is given twice"},
        {"masks" + at, 2, "unknown option --effects"},
    };
    for (const Row& row : rows) {
        const Output r = inst.run(row.args, work.path());
        EXPECT_EQ(row.exitCode, r.exitCode) << row.args << "\n" << r.out << r.err;
        EXPECT_TRUE(Has(r.out + r.err, row.phrase)) << row.args << "\n" << r.out << r.err;
    }
    {
        // The folder named by the environment instead: the same, cache and all.
        ScopedEnv env("ZFCTX_EFFECTS_DIR", trial.path().c_str());
        const Output r = inst.run("info TRYWIPE", work.path());
        EXPECT_EQ(0, r.exitCode) << r.out << r.err;
        EXPECT_TRUE(Has(r.out, "TRYWIPE.TXE  (effect 0, confirmed)")) << r.out;
    }
    EXPECT_EQ(installedCache, ReadBytes(inst.appData() + "TXCACHE.DAT"));
    const std::string own = txhost::TrialDataFolder(inst.appData(), trial.path()) + "TXCACHE.DAT";
    EXPECT_FALSE(ReadBytes(own).empty()) << own;
}

}  // namespace
