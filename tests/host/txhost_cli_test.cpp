// txhost's command line as a new user meets it: help, unknown commands and
// options, effect names, failures said before the work, relative paths from
// the folder txhost was started in, render options and JSON, one row per
// case (arguments, exit code, a phrase of what it says).
#include <gtest/gtest.h>
#include <string>
#include "common/effect_names.h"
#include "gallery/gallery_page.h"
#include "imaging/images.h"
#include "commands/command_line.h"
#include "common/paths.h"
#include "render/frame_folder.h"
#include "render/key_list.h"
#include "test_support.h"
#include "txhost_runner.h"

using namespace zfctest;

namespace {

// A picture of `w` x `h` in two colours, as a PNG file.
void writePicture(const std::string& path, LONG w, LONG h, BYTE shade) {
    txhost::Imaging imaging;
    txhost::Picture p;
    p.resize(w, h);
    for (size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = (BYTE)(i % 7 ? shade : 255 - shade);
    std::string error;
    ASSERT_TRUE(imaging.writePng(path, p, error)) << error;
}

// A picture of `w` x `h` in three upright bands: the left quarter red, the
// middle half green, the right quarter blue.
void writeBands(const std::string& path, LONG w, LONG h) {
    txhost::Imaging imaging;
    txhost::Picture p;
    p.resize(w, h);
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) {
            BYTE* px = p.bits.data() + y * p.stride() + 3 * x;   // blue, green, red
            const int band = x < w / 4 ? 2 : x < 3 * w / 4 ? 1 : 0;
            for (int c = 0; c < 3; ++c) px[c] = c == band ? 255 : 0;
        }
    std::string error;
    ASSERT_TRUE(imaging.writePng(path, p, error)) << error;
}

// Which of blue (0), green (1) and red (2) holds the pixel, or -1.
int bandAt(const txhost::Picture& p, LONG x, LONG y) {
    const BYTE* px = p.bits.data() + y * p.stride() + 3 * x;
    for (int c = 0; c < 3; ++c)
        if (px[c] > 192 && px[(c + 1) % 3] < 64 && px[(c + 2) % 3] < 64) return c;
    return -1;
}

std::string replaced(std::string s, const std::string& key, const std::string& value) {
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
        s.replace(at, key.size(), value);
    return s;
}

// Runs of spaces and line ends as one space: messages wrap long paths.
std::string flat(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool space = c == ' ' || c == '\n';
        if (!(space && !out.empty() && out.back() == ' ')) out += space ? ' ' : c;
    }
    return out;
}

// Removes a folder and everything in it by wide-character calls (the
// scratch folder's own clean-up reads names in the ANSI code page, which
// loses the non-Latin ones).
void removeTreeW(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring full = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTreeW(full);
            else SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL), DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}

// The folders named in non-Latin scripts, made for a test and removed after.
struct ScriptFolders {
    explicit ScriptFolders(const std::string& work) : work_(work) {
        for (const char* f : kNames) {
            removeTreeW(Utf8ToWide(work_ + f));
            made = CreateDirectoryW(Utf8ToWide(work_ + f).c_str(), nullptr) && made;
        }
    }
    ~ScriptFolders() {
        for (const char* f : {"Кириллица", "Ελληνικά", "emoji 😀", "中文"}) removeTreeW(Utf8ToWide(work_ + f));
    }
    static constexpr const char* kNames[] = {"Кириллица", "Ελληνικά", "emoji 😀"};
    std::string work_;
    bool made = true;
};

struct Row {
    const char* args;   // {cache}: the installation's catalog cache file
    // {work}: the full path of the folder the rows run in, as txhost shows it
    int exitCode;
    const char* phrase;   // in stdout or stderr
};

const Row kRows[] = {
    // Help, and the nearest known name for a slip.
    {"help", 0, "usage: txhost COMMAND"},
    {"--help", 0, "usage: txhost COMMAND"},
    {"-h", 0, "  render   frames of a transition"},
    {"help render", 0, "\n  --fit HOW           how a source of another shape fits (letterbox, crop or stretch; default letterbox)"},
    {"render --help", 0, "\n  --sheet FILE.png    a contact sheet"},
    {"render -h", 0, "\n  --at P[,P...]       one frame per progress value"},
    {"gallery --help", 0, "\n  --html FOLDER"},
    {"inspect --help", 0, "\n  --stream            read FILE as a packed instance stream"},
    {"rendr WIPE", 2, "unknown command \"rendr\"; did you mean render?"},
    {"help rendr", 2, "did you mean render?"},
    {"frobnicate", 2, "unknown command \"frobnicate\"\n  txhost help lists the commands"},
    {"render WIPE --sheeet s.png", 2, "unknown option --sheeet; did you mean --sheet?"},
    {"render WIPE -x", 2, "unknown option -x"},
    {"info WIPE --jsn", 2, "unknown option --jsn; did you mean --json?"},
    {"catalog --retyr X.TXE", 2, "did you mean --retry?"},
    {"gallery --shet g.png", 2, "did you mean --sheet?"},
    {"inspect --cahce x.dat", 2, "did you mean --cache?"},
    {"check --jsn WIPE", 2, "did you mean --json?"},
    {"info", 2, "usage: txhost info EFFECT"},

    // Names: file name in any case, title, number; an ambiguous start is refused.
    {"info wipe", 0, "WIPE.TXE  (effect"},
    {"info WIPE.TXE", 0, "WIPE.TXE  (effect"},
    {"info \"cross dissolve\"", 0, "DISSOLVE.TXE  (effect"},
    {"info 0", 0, "(effect 0,"},
    {"info B", 2, "\"B\" fits 2 effects (start of the file name); name one of them"},
    {"render DIS --at 0.5 --sheet n.png", 2, "DISTANCE.TXE (Distance Dissolve)"},
    {"info wpie", 2, "no effect is named \"wpie\""},
    {"render wpie --at 0.5", 2, "Did you mean WIPE?"},
    {"render wipe --size 16x8 --at 0.5 --sheet lw.png", 0, "1 frame of 16x8 written to {work}lw.png"},
    {"render \"Distance Dissolve\" --size 16x8 --at 0.5 --sheet t.png", 0, "written to {work}t.png"},
    {"info B --json", 2, "\"message\": \"\\\"B\\\" fits 2 effects"},

    // Failures said before the work.
    {"render WIPE --size 12000x12000", 1, "frames of 12000x12000 need about"},
    {"render WIPE --size 8192x8192 --sheet big.png", 1, "a 32-bit process can count on about 1500 MB"},
    {"render WIPE --size 16x8 --gif missing\\x.gif", 1, "the folder {work}missing does not exist (make it first)"},
    {"render WIPE --size 16x8 --sheet missing\\x.png", 1, "the folder {work}missing does not exist"},
    {"render WIPE --size 16x8 --sheet ro.png", 1, "ro.png is read-only"},
    {"render WIPE --size 16x8 --out ro.png", 1, "ro.png is a file, not a folder"},
    {"render WIPE --size 16x8 --sheet sub", 1, "sub is a folder, not a file"},
    {"render WIPE missing.png b.png --at 0.5 --sheet x.png", 1, "missing.png: no such file"},
    {"render WIPE a.png b.png --at 0.5 --sheet B.PNG", 1, "{work}b.png is an input of this render"},
    {"render WIPE --at 0.5 --sheet same --gif same", 1, "same is named for two outputs"},

    // One still; the frames folder holds the latest render only.
    {"render WIPE --size 16x8 --at 0.5 --sheet one.png", 0, "1 frame of 16x8 written to "},
    {"render WIPE --size 16x8 --frames 3", 0, "3 frames of 16x8 written to {work}frames (3 PNG files)"},
    {"render WIPE --size 16x8 --frames 2", 0, "removed 3 frame files of an earlier render from "},

    // Masks said, and other shapes fitted as asked.
    {"render WIPE --size 16x8 --at 0.5 --mask a.png --sheet m.png", 0,
     "warning: WIPE.TXE is not a mask transition: --mask a.png is ignored"},
    {"render MASKLUMA --size 16x8 --at 0.5 --sheet m.png", 0, "runs on the default mask; --mask FILE"},
    {"masks", 1, "no mask pack is installed"},
    {"render WIPE a.png w.png --at 0.5 --sheet f.png", 0, "w.png (64x36) is letterboxed to the 64x48 frames"},
    {"render WIPE a.png w.png --fit crop --at 0.5 --sheet f.png", 0, "w.png (64x36) is cropped"},
    {"render WIPE a.png w.png --fit stretch --at 0.5 --sheet f.png", 0, "w.png (64x36) is stretched"},
    // Cropped to the middle (the picture's look is checked below, frame 1 = B).
    {"render WIPE a.png bands.png --fit crop --at 1 --out crop", 0, "bands.png (64x36) is cropped to the 64x48 frames"},
    {"render WIPE --fit squash", 2, "--fit takes letterbox, crop or stretch"},

    // One parser for every command: --opt=value, -- ends the options,
    // ranges and formats from the option table, refusals in words.
    {"render WIPE --size=16x8 --at=0.5 --sheet=eq.png", 0, "1 frame of 16x8 written to {work}eq.png"},
    {"info -- --json", 2, "no effect is named \"--json\""},
    {"render WIPE --reverse=yes", 2, "--reverse takes no value"},
    {"--version", 0, "txhost "},
    {"--json", 2, "--json is an option of a command: name the command first (e.g. txhost about --json)"},
    {"render WIPE --at 1.5", 2, "--at: progress 1.5 is outside 0 to 1"},
    {"render WIPE --keys 0:0,12:2", 2, "--keys: progress 2 at frame 12 is outside 0 to 1"},
    {"render WIPE --frames 100001", 2, "--frames takes a whole number from 1 to 100000 (not 100001)"},
    {"render WIPE --keys 0:0,200000:1", 2, "a render has 1 to 100000 (give --frames)"},
    {"render WIPE --sheet x.jpg", 2, "--sheet writes PNG, not JPG: name the file .png (x.jpg)"},
    {"render WIPE --gif x.png", 2, "--gif writes GIF, not PNG: name the file .gif (x.png)"},
    {"render WIPE --sheet -", 2, "--sheet - : this output cannot go to standard output; name a file"},
    {"render WIPE --out -", 2, "--out - : a folder cannot go to standard output"},
    {"render WIPE --size 160X120 --at 0.5 --sheet up.png", 0, "1 frame of 160x120 written"},
    {"gallery --sheet gx.png --size 32X24 WIPE", 0, "drawn into {work}gx.png"},
    {"gallery --sheet gy.png --size 8x8", 2, "--size takes WxH from 16x16 to 1920x1080"},
    {"render WIPE --size 0x9", 2, "--size takes WxH from 1x1 to 16384x16384"},
    {"help render", 0, "--frames N          how many frames (1 to 100000; default 25"},
    {"help render", 0, "\nexample: txhost render WIPE"},
    {"help", 0, "130 interrupted"},
    // The overwrite policy: replace by default, -n refuses before any work.
    {"render WIPE --size 16x8 --at 0.5 --sheet one.png", 0, "written to {work}one.png"},
    {"render WIPE --size 16x8 --at 0.5 --sheet one.png -n", 1, "{work}one.png exists and -n (--no-overwrite) keeps it"},
    {"-n render WIPE --size 16x8 --frames 2", 1, "frame0001.png exists and -n (--no-overwrite) keeps it; name another --out"},
    {"-n about", 2, "-n applies to a command that writes files; about writes none"},
    // A moving source sets the frame count, and -n checks that count's
    // frame files (seqn holds frame0030.png only).
    {"render WIPE seq\\s%d.png b.png --sheet seq.png", 0, "30 frames of 16x8 written to {work}seq.png"},
    {"-n render WIPE seq\\s%d.png b.png --out seqn", 1, "frame0030.png exists and -n (--no-overwrite) keeps it"},
    // Exit codes: a name that fits nothing is a bad command line, like one
    // that fits several; every command resolves names the same way.
    {"check NOPE", 2, "no effect is named \"NOPE\""},
    {"check B", 2, "\"B\" fits 2 effects"},
    {"catalog --retry NOSUCH.TXE", 1, "NOSUCH.TXE is not set aside"},
    {"render MASKLUMA --size 16x8 --at 0.5 --mask NOPE --sheet mm.png", 1,
     "Nor is a mask of that name in the installed pack"},
    // Paths in any script, printed as the host system writes them.
    {"render WIPE --size 16x8 --at 0.5 --sheet Кириллица\\к.png --gif Ελληνικά\\λ.gif --out 中文", 0,
     "written to {work}中文 (1 PNG file), {work}Ελληνικά/λ.gif, {work}Кириллица/к.png"},
    {"render WIPE Кириллица\\к.png \"emoji 😀\\b.png\" --at 0.5 --sheet \"emoji 😀\\s.png\"", 0,
     "written to {work}emoji 😀/s.png"},
    {"render WIPE nöpe.png b.png --at 0.5 --sheet n.png", 1, "{work}nöpe.png: no such file"},
    {"render WIPE --size 16x8 --at 0.5 --sheet 不存在\\x.png", 1, "the folder {work}不存在 does not exist"},
    {"inspect 中文\\frame0001.png", 1, "nor a packed instance stream: it starts as a PNG picture does"},
    // Parameters: the top of a field's range; --set to the nearest step
    // (soft has a step of 1: 90.6 is 91, compared below).  DISTANCE.TXE is
    // the module: plain "DISTANCE" is the preset of that name.
    {"render WIPE --size 16x8 --at 0.5 --param0 4294967295 --sheet top.png", 0, "1 frame of 16x8 written to {work}top.png"},
    {"render DISTANCE.TXE --size 64x48 --at 0.5 --set soft=90.6 --out soft906", 0, "written to {work}soft906"},
    {"render DISTANCE.TXE --size 64x48 --at 0.5 --param2 91 --out soft91", 0, "written to {work}soft91"},
    {"render DISTANCE.TXE --size 64x48 --at 0.5 --param2 90 --out soft90", 0, "written to {work}soft90"},
    {"catalog --retry", 2, "--retry needs a value (NAME)"},

    // JSON, and inspect's refusal of a file that is neither kind.
    {"catalog --json", 0, "\"effects\": [\n    {\"effectNo\": "},
    {"render fadefast --size 16x8 --at 0.5 --sheet p.png --json", 0, "\"preset\": \"fadefast\""},
    {"render WIPE a.png b.png --at 0.5 --sheet jf.png --json", 0, "\"fit\": \"letterbox\""},
    {"render WIPE --size 16x8 --at 0.5 --sheet js.png --json --param0 3", 0,
     "\"parameters\": {\"param0\": 3, "},
    {"about --json", 0, "\"hostObject\": \"CzTxEffect\""},
    {"render WIPE --size 16x8 --at 0.5 --sheet j.png --json", 0, "\"outputs\": [\n    {\"kind\": \"sheet\""},
    {"render WIPE --json --y4m -", 2, "--json and --y4m - both want stdout"},
    {"check WIPE --json", 0, "\"keepsContract\": true"},
    {"inspect \"{cache}\" --json", 0, "\"kind\": \"catalog cache file\""},
    {"inspect a.png", 1, "nor a packed instance stream: it starts as a PNG picture does (89 50 4E 47"},
};

TEST(TxhostCommandLine, EveryCaseInWords) {
    Installation inst;
    for (const char* file : {"DISTANCE.TXE", "MASKLUMA.TXE", "BLUR.TXE", "BARNDOOR.TXE"})
        ASSERT_TRUE(CopyInto(ProgramFolder() + "..\\..\\dist\\EFFECTS\\" + file, inst.effects())) << file;
    // The rows run in a folder of their own, not the installation's.
    ScratchFolder work("txwork");
    writePicture(work / "a.png", 64, 48, 40);
    writePicture(work / "b.png", 64, 48, 200);
    writePicture(work / "w.png", 64, 36, 120);
    writeBands(work / "bands.png", 64, 36);
    ASSERT_TRUE(WriteBytes(work / "ro.png", "x", 1));
    ASSERT_TRUE(SetFileAttributesA((work / "ro.png").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryA((work / "sub").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((work / "seq").c_str(), nullptr));
    for (int n = 1; n <= 30; ++n) writePicture(work / ("seq\\s" + std::to_string(n) + ".png"), 16, 8, 8 * n);
    ASSERT_TRUE(CreateDirectoryA((work / "seqn").c_str(), nullptr));
    ASSERT_TRUE(CopyFileA((work / "a.png").c_str(), (work / "seqn\\frame0030.png").c_str(), FALSE));
    removeTreeW(Utf8ToWide(work / "中文"));
    const ScriptFolders scripts(work.path());
    ASSERT_TRUE(scripts.made);
    ASSERT_TRUE(CopyFileW(Utf8ToWide(work / "b.png").c_str(), Utf8ToWide(work / "emoji 😀\\b.png").c_str(), FALSE));
    ASSERT_EQ(0, inst.run("catalog").exitCode);   // leaves the cache file
    std::string shownWork = txhost::ShownPath(work / "x");
    shownWork.pop_back();

    for (const Row& row : kRows) {
        const std::string args = replaced(row.args, "{cache}", inst.appData() + "TXCACHE.DAT");
        const std::string phrase = replaced(row.phrase, "{work}", shownWork);
        Output r = inst.run(args, work.path());
        EXPECT_EQ(row.exitCode, r.exitCode) << args << "\n" << r.out << r.err;
        EXPECT_TRUE(Has(flat(r.out + r.err), flat(phrase))) << args << "\n" << phrase << "\n" << r.out << r.err;
        // stdout is for pipes: LF line ends only.
        EXPECT_EQ(std::string::npos, r.rawOut.find('\r')) << args;
    }
    SetFileAttributesA((work / "ro.png").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(FileExists(work / "n.png"));
    EXPECT_FALSE(FileExists(work / "big.png"));
    EXPECT_FALSE(FileExists(work / "x.png"));
    // The latest render's two frames only.
    EXPECT_TRUE(FileExists(work / "frames\\frame0002.png"));
    EXPECT_FALSE(FileExists(work / "frames\\frame0003.png"));
    EXPECT_FALSE(FileExists(inst.folder() + "frames"));
    // --set soft=90.6 renders as soft 91, which is not soft 90.
    const std::vector<unsigned char> soft91 = ReadBytes(work / "soft91\\frame0001.png");
    ASSERT_FALSE(soft91.empty());
    EXPECT_EQ(soft91, ReadBytes(work / "soft906\\frame0001.png"));
    EXPECT_NE(soft91, ReadBytes(work / "soft90\\frame0001.png"));
    // The wider picture cropped: scaled by 4/3 to the frames' height, its
    // middle 64 columns kept, so that the side bands show a third narrower
    // and the frame is full from top to bottom.
    txhost::Imaging imaging;
    txhost::Picture crop;
    std::string error;
    ASSERT_TRUE(imaging.read(work / "crop\\frame0001.png", 0, 0, crop, error)) << error;
    ASSERT_EQ(64, crop.header.biWidth);
    ASSERT_EQ(48, abs(crop.header.biHeight));
    const struct {
        LONG x;
        int band;
    } columns[] = {{2, 2}, {13, 1}, {32, 1}, {50, 1}, {61, 0}};
    for (LONG y : {0, 24, 47})
        for (const auto& c : columns) EXPECT_EQ(c.band, bandAt(crop, c.x, y)) << "column " << c.x << ", row " << y;
}

// The rules of effect names on a made-up catalog, in their order: a name
// with its extension is the module, a preset of exactly that name (any
// case) wins over a module's file name, a whole name wins over a longer
// name it starts, and where two modules claim one preset name the lower
// effect number has it.
TEST(EffectNames, RulesInOrder) {
    const std::vector<txhost::EffectName> effects = {
        {0, "WIPE.TXE", "Wipe"}, {1, "WIPE2.TXE", "Soft Wipe"}, {2, "BLUR.TXE", "Blur Dissolve"},
        {3, "BLINDS.TXE", "Venetian Blinds"}, {4, "7.TXE", "Seven"}, {5, "FADE.TXE", "Fade"}};
    const txhost::PresetList presets = {
        {"shutters", "Closing shutters", 3}, {"blur", "Horizontal blur", 2}, {"fade", "Fade the other way", 1},
        {"fade", "Fade again", 5},
    };
    struct Case {
        const char* name;
        txhost::NameMatch::Kind kind;
        int effectNo;
        const char* how;
        const char* preset;
    } cases[] = {
        {"WIPE", txhost::NameMatch::Found, 0, "file name", ""},
        {"WIPE.TXE", txhost::NameMatch::Found, 0, "file name", ""},
        {"wipe2", txhost::NameMatch::Found, 1, "file name", ""},
        {"soft wipe", txhost::NameMatch::Found, 1, "title", ""},
        {"7", txhost::NameMatch::Found, 4, "file name", ""},
        {"2", txhost::NameMatch::Found, 2, "effect number", ""},
        {"shutters", txhost::NameMatch::Found, 3, "preset", "shutters"},
        {"SHUTTERS", txhost::NameMatch::Found, 3, "preset", "shutters"},
        {"closing SHUTTERS", txhost::NameMatch::Found, 3, "preset title", "shutters"},
        // A preset's name beats a module's file name of the same stem; the
        // file name with its extension is still the module.
        {"blur", txhost::NameMatch::Found, 2, "preset", "blur"},
        {"BLUR", txhost::NameMatch::Found, 2, "preset", "blur"},
        {"BLUR.TXE", txhost::NameMatch::Found, 2, "file name", ""},
        {"blur.txe", txhost::NameMatch::Found, 2, "file name", ""},
        {"fade", txhost::NameMatch::Found, 1, "preset", "fade"},   // two claim it: the first
        {"FADE.TXE", txhost::NameMatch::Found, 5, "file name", ""},
        {"BLU", txhost::NameMatch::Found, 2, "start of the file name", ""},
        {"venet", txhost::NameMatch::Found, 3, "start of the title", ""},
        {"BL", txhost::NameMatch::Ambiguous, -1, "start of the file name", ""},
        {"WI", txhost::NameMatch::Ambiguous, -1, "start of the file name", ""},
        {"NOPE", txhost::NameMatch::NotFound, -1, "start of the title", ""},
        {"", txhost::NameMatch::NotFound, -1, "", ""},
    };
    for (const Case& c : cases) {
        const txhost::NameMatch m = txhost::MatchEffectName(effects, c.name, presets);
        EXPECT_EQ(c.kind, m.kind) << c.name;
        EXPECT_EQ(c.effectNo, m.effectNo) << c.name;
        EXPECT_EQ(c.how, m.how) << c.name;
        EXPECT_EQ(c.preset, m.preset) << c.name;
    }
    int missing = 0;
    const txhost::ErrorView nearest =
        txhost::NameError(effects, "shuters", txhost::MatchEffectName(effects, "shuters", presets), missing, presets);
    EXPECT_EQ(2, missing);
    EXPECT_TRUE(nearest.detail.rfind("Did you mean shutters?", 0) == 0) << nearest.detail;
    int code = 0;
    const txhost::ErrorView e =
        txhost::NameError(effects, "BL", txhost::MatchEffectName(effects, "BL"), code);
    EXPECT_EQ(2, code);
    EXPECT_EQ("Candidates: BLUR.TXE (Blur Dissolve), BLINDS.TXE (Venetian Blinds).", e.detail);
}

// Sources and outputs named relative to the folder txhost runs in land
// there, and the closing line gives each output's full path.
TEST(TxhostCommandLine, RelativePathsMeanTheStartingFolder) {
    Installation inst;
    ScratchFolder work("txrel");
    writePicture(work / "a.png", 32, 24, 30);
    writePicture(work / "b.png", 32, 24, 220);
    Output r = inst.run("render DISSOLVE a.png b.png --frames 3 --sheet s.png --gif g.gif", work.path());
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(FileExists(work / "s.png"));
    EXPECT_TRUE(FileExists(work / "g.gif"));
    EXPECT_FALSE(FileExists(inst.folder() + "s.png"));
    EXPECT_TRUE(Has(r.err, "3 frames of 32x24 written to " + txhost::ShownPath(work / "g.gif") + ", " +
                               txhost::ShownPath(work / "s.png") + "\n"))
        << r.err;
}

TEST(TxhostCommandLine, MasksListsTheInstalledPack) {
    Installation inst;
    const std::string masks = inst.folder() + "MASKS\\";
    ASSERT_TRUE(CreateDirectoryA(masks.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(masks + "TINY.PGM", "P5\n4 2\n255\n\0\0\0\0\0\0\0\0", 19));
    writePicture(masks + "WIDE.PNG", 8, 2, 0);
    Output r = inst.run("masks");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "(2 files; dark areas change first)")) << r.out;
    EXPECT_TRUE(Has(r.out, "  TINY.PGM       8-bit PGM   4 x 2\n  WIDE.PNG       PNG         8 x 2\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "txhost render MASKLUMA --mask ")) << r.out;
}

// The page's words are escaped; a module without a description shows its
// raw fields, and a preset that did not render keeps its card, without a
// picture.
TEST(TxhostCommandLine, GalleryPageHtmlWords) {
    txhost::PageEntry e;
    e.title = "Odd <one> & \"two\"";
    e.group = "Odd's";
    e.fileName = "ODD.TXE";
    e.parameters = {{"param0", "5", ""}};
    e.strip = "ODD.png";
    e.presets.push_back({"odd_big", "Big", {{"Size", "3 pixels", "How big the <odd> parts are"}}, ""});
    const std::string page = txhost::GalleryPageHtml({e}, 32, 24);
    EXPECT_TRUE(Has(page, "<h2>Odd &lt;one&gt; &amp; &quot;two&quot;</h2>\n<p class=\"meta\">Odd&#39;s &middot; ODD.TXE")) << page;
    EXPECT_TRUE(Has(page, "<tr><td>param0</td><td>5</td></tr>")) << page;
    EXPECT_TRUE(Has(page, "<tr title=\"How big the &lt;odd&gt; parts are\"><td>Size</td><td>3 pixels</td></tr>")) << page;
    const size_t at = page.find("data-preset=\"odd_big\"");
    ASSERT_NE(std::string::npos, at) << page;
    EXPECT_FALSE(Has(page.substr(at, page.find("</article>", at) - at), "<img")) << page;
    EXPECT_EQ(page.find("<img src=\"ODD.png\""), page.rfind("<img src=\"ODD.png\"")) << page;
}

// The page: a section per transition with its strip, slider and words, and
// a card per preset with its own strip (or its module's, when the preset
// keeps the defaults) and its settings by title.
TEST(TxhostCommandLine, GalleryPage) {
    Installation inst;
    ScratchFolder work("txpage");
    Output r = inst.run("gallery --html page --size 32x24", work.path());
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "2 transitions on the page " + txhost::ShownPath(work / "page\\index.html"))) << r.err;
    const std::string page = ReadText(work / "page\\index.html");
    for (const char* file : {"DISSOLVE", "WIPE"}) {
        EXPECT_TRUE(Has(page, std::string("data-file=\"") + file + ".TXE\"")) << file;
        EXPECT_TRUE(Has(page, std::string("<img src=\"") + file + ".png\" width=\"672\" height=\"24\"")) << file;
        txhost::Imaging imaging;
        txhost::Picture strip;
        std::string error;
        ASSERT_TRUE(imaging.read(work / ("page\\" + std::string(file) + ".png"), 0, 0, strip, error)) << error;
        EXPECT_EQ(32 * 21, strip.header.biWidth);
    }
    EXPECT_TRUE(Has(page, "<h2>Cross Dissolve</h2>\n<p class=\"meta\">Dissolves &middot; DISSOLVE.TXE</p>")) << page;
    EXPECT_TRUE(Has(page, "<td>Mode</td><td>even</td>")) << page;   // by title, at its default
    EXPECT_TRUE(Has(r.err, ", with ")) << r.err;
    struct PresetCase {
        const char* name;
        const char* strip;
        const char* setting;
    };
    for (const PresetCase& c : {PresetCase{"fade", "DISSOLVE.png", "<td>Mode</td><td>even</td>"},
                                PresetCase{"fadefast", "DISSOLVE.fadefast.png", "<td>Mode</td><td>fast</td>"}}) {
        const size_t at = page.find(std::string("data-preset=\"") + c.name + "\"");
        ASSERT_NE(std::string::npos, at) << c.name;
        const std::string card = page.substr(at, page.find("</article>", at) - at);
        EXPECT_TRUE(Has(card, std::string("<img src=\"") + c.strip + "\" width=\"672\" height=\"24\"")) << card;
        EXPECT_TRUE(Has(card, std::string("<code>") + c.name + "</code> &middot; DISSOLVE.TXE")) << card;
        EXPECT_TRUE(Has(card, c.setting)) << card;
        EXPECT_TRUE(FileExists(work / ("page\\" + std::string(c.strip)))) << c.strip;
    }
    EXPECT_TRUE(Has(page, "<input type=\"range\" min=\"0\" max=\"1\"")) << page;
    // Offline: nothing is fetched from anywhere else.
    EXPECT_FALSE(Has(page, "http")) << page;
}

// A picture of one colour, as a PNG file.
void writeSolid(const std::string& path, LONG w, LONG h, BYTE shade) {
    txhost::Imaging imaging;
    txhost::Picture p;
    p.resize(w, h);
    for (BYTE& b : p.bits) b = shade;
    std::string error;
    ASSERT_TRUE(imaging.writePng(path, p, error)) << error;
}

// -q keeps the notes back, never a failure; a failure asked for as JSON is
// said on stderr too.
TEST(TxhostCommandLine, QuietNotesAndReasonsOnStderr) {
    Installation inst;
    ScratchFolder work("txquiet");
    Output quiet = inst.run("render WIPE --size 16x8 --frames 2 -q", work.path());
    EXPECT_EQ(0, quiet.exitCode) << quiet.err;
    EXPECT_EQ("", quiet.err);
    EXPECT_TRUE(FileExists(work / "frames\\frame0002.png"));
    Output failed = inst.run("info NOPE --json -q", work.path());
    EXPECT_EQ(2, failed.exitCode);
    EXPECT_TRUE(Has(failed.out, "\"message\": \"no effect is named")) << failed.out;
    EXPECT_TRUE(Has(failed.err, "no effect is named \"NOPE\"")) << failed.err;
}

// --out removes only the frame files its own manifest lists: 40 frames
// another program wrote into the folder stay, and so do they after a
// second render.
TEST(TxhostCommandLine, OutRemovesOnlyWhatItWrote) {
    Installation inst;
    ScratchFolder work("txout");
    ASSERT_TRUE(CreateDirectoryA((work / "f").c_str(), nullptr));
    char name[32];
    for (int n = 1; n <= 40; ++n) {
        snprintf(name, sizeof name, "f\\frame%04d.png", n);
        ASSERT_TRUE(WriteBytes(work / name, "foreign", 7));
    }
    Output first = inst.run("render WIPE --size 16x8 --frames 3 --out f", work.path());
    ASSERT_EQ(0, first.exitCode) << first.err;
    EXPECT_FALSE(Has(first.err, "removed")) << first.err;
    Output second = inst.run("render WIPE --size 16x8 --frames 2 --out f", work.path());
    ASSERT_EQ(0, second.exitCode) << second.err;
    EXPECT_TRUE(Has(second.err, "removed 3 frame files of an earlier render")) << second.err;
    // Frames 1 and 2 are this render's; 3 was txhost's and is gone; 4 to 40
    // are the other program's, untouched.
    EXPECT_NE(7u, ReadBytes(work / "f\\frame0001.png").size());
    EXPECT_FALSE(FileExists(work / "f\\frame0003.png"));
    for (int n = 4; n <= 40; ++n) {
        snprintf(name, sizeof name, "f\\frame%04d.png", n);
        EXPECT_EQ(7u, ReadBytes(work / name).size()) << name;
    }
    EXPECT_TRUE(Has(ReadText(work / "f\\txhost-frames.txt"), "\nframe0001.png\nframe0002.png\n"));
}

// Frame files keep one width for the whole render: four digits, one more
// for every power of ten past 9999 frames.
TEST(TxhostCommandLine, FrameFileNamesHaveOneWidth) {
    EXPECT_EQ("frame0001.png", txhost::FrameFileName(1, 25));
    EXPECT_EQ("frame9999.png", txhost::FrameFileName(9999, 9999));
    EXPECT_EQ("frame00001.png", txhost::FrameFileName(1, 10000));
    EXPECT_EQ("frame10000.png", txhost::FrameFileName(10000, 10000));
    EXPECT_EQ("frame000007.png", txhost::FrameFileName(7, 100000));
}

// A sheet's labels are the values the frames were rendered at: a track
// rescaled to another frame count by the manager's arithmetic.  Solid
// sources through the cross dissolve show each frame's own progress.
TEST(TxhostCommandLine, KeyTrackLabelsMatchTheFrames) {
    Installation inst;
    ScratchFolder work("txkeys");
    writeSolid(work / "a.png", 8, 8, 0);
    writeSolid(work / "b.png", 8, 8, 200);
    Output r = inst.run("render DISSOLVE a.png b.png --keys 0:0,12:1,24:0 --frames 10 --out k --sheet k.png",
                        work.path());
    ASSERT_EQ(0, r.exitCode) << r.err;
    std::vector<TRACKKEY> keys;
    std::string error;
    ASSERT_TRUE(txhost::ParseKeyList("0:0,12:1,24:0", keys, error)) << error;
    EXPECT_DOUBLE_EQ(0.25, txhost::KeyTrackValue(keys, 1, 10));   // not 0.2
    txhost::Imaging imaging;
    for (DWORD n = 1; n <= 10; ++n) {
        txhost::Picture frame;
        ASSERT_TRUE(imaging.read(work / ("k\\" + txhost::FrameFileName(n, 10)), 0, 0, frame, error)) << error;
        const double label = txhost::KeyTrackValue(keys, n - 1, 10);
        EXPECT_NEAR(200.0 * label, frame.bits[0], 1.5) << "frame " << n << " labelled " << label;
    }
}

// A mask of the installed pack is taken by its name.
TEST(TxhostCommandLine, PackMasksByName) {
    Installation inst;
    ASSERT_TRUE(CopyInto(ProgramFolder() + "..\\..\\dist\\EFFECTS\\MASKLUMA.TXE", inst.effects()));
    const std::string masks = inst.folder() + "MASKS\\";
    ASSERT_TRUE(CreateDirectoryA(masks.c_str(), nullptr));
    writeSolid(masks + "CLOUDS.PNG", 16, 8, 90);
    ScratchFolder work("txmask");
    Output r = inst.run("render MASKLUMA --mask clouds --size 16x8 --at 0.5 --sheet m.png", work.path());
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(Has(r.err, "default mask")) << r.err;
    EXPECT_FALSE(Has(r.err, "cannot be found")) << r.err;
}

// Every example of txhost help runs as written, in a folder where the
// catalog's files are (inspect's example reads the cache file).
TEST(TxhostCommandLine, HelpExamplesRun) {
    Installation inst;
    const std::string masks = inst.folder() + "MASKS\\";
    ASSERT_TRUE(CreateDirectoryA(masks.c_str(), nullptr));
    writeSolid(masks + "CLOUDS.PNG", 16, 8, 90);
    ASSERT_EQ(0, inst.run("catalog").exitCode);
    for (const txhost::CommandHelp& c : txhost::Commands()) {
        Output r = inst.run(c.example, inst.appData());
        EXPECT_EQ(0, r.exitCode) << c.example << "\n" << r.out << r.err;
        Output help = inst.run(std::string("help ") + c.name);
        EXPECT_TRUE(Has(help.out, std::string("\nexample: txhost ") + c.example + "\n")) << help.out;
    }
}

// Every ./run.sh command line of the README runs (in a folder of pictures,
// on a full installation); lines with placeholders are left out.  A line
// piped into another program writes its stream to the captured stdout.
TEST(TxhostCommandLine, ReadmeCommandLinesRun) {
    const std::string readme = ReadText(ProgramFolder() + "..\\..\\..\\README.md");
    ASSERT_FALSE(readme.empty());
    Installation inst;
    for (const std::string& folder : {std::string("EFFECTS\\"), std::string("MASKS\\")}) {
        CreateDirectoryA((inst.folder() + folder).c_str(), nullptr);
        WIN32_FIND_DATAA found;
        const std::string from = ProgramFolder() + "..\\..\\dist\\" + folder;
        HANDLE h = FindFirstFileA((from + "*").c_str(), &found);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << from;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                CopyInto(from + found.cFileName, inst.folder() + folder);
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    ScratchFolder work("txreadme");
    writePicture(work / "a.png", 64, 48, 40);
    writePicture(work / "b.png", 64, 48, 200);
    size_t ran = 0;
    for (size_t at = readme.find("\n    ./run.sh"); at != std::string::npos; at = readme.find("\n    ./run.sh", at + 1)) {
        std::string line = readme.substr(at + 13, readme.find('\n', at + 1) - at - 13);
        line = line.substr(0, line.find(" #"));
        line = line.substr(0, line.find(" |"));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        while (!line.empty() && line[0] == ' ') line.erase(0, 1);
        // Placeholders, the SDK's samples (built and checked by the SDK
        // test), and clip, which run.sh runs on the Linux side with ffmpeg
        // (clip_join runs the README's clip lines).
        if (line.find('<') != std::string::npos || line.find("NAME") != std::string::npos ||
            line.find("/tmp/samples") != std::string::npos || line.compare(0, 5, "clip ") == 0)
            continue;
        Output r = inst.run(line, work.path());
        EXPECT_EQ(0, r.exitCode) << "./run.sh " << line << "\n" << r.err;
        ++ran;
    }
    EXPECT_GE(ran, 12u);
}

}  // namespace
