// txhost's command line as a new user meets it: help, unknown commands and
// options, effect names, failures said before the work, relative paths from
// the folder txhost was started in, render options and JSON, one row per
// case (arguments, exit code, a phrase of what it says).
#include <gtest/gtest.h>
#include <string>
#include "common/effect_names.h"
#include "gallery/gallery_page.h"
#include "common/images.h"
#include "common/paths.h"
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
    {"help render", 0, "\n  --fit HOW           another shape: letterbox (default)"},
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
    {"info wpie", 1, "no effect is named \"wpie\""},
    {"render wpie --at 0.5", 1, "Did you mean WIPE?"},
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
    {"render WIPE --at 0.5 --sheet same.gif --gif same.gif", 1, "same.gif is named for two outputs"},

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

    // Parameters: the top of a field's range; --set to the nearest step
    // (soft has a step of 1: 90.6 is 91, compared below).
    {"render WIPE --size 16x8 --at 0.5 --param0 4294967295 --sheet top.png", 0, "1 frame of 16x8 written to {work}top.png"},
    {"render DISTANCE --size 64x48 --at 0.5 --set soft=90.6 --out soft906", 0, "written to {work}soft906"},
    {"render DISTANCE --size 64x48 --at 0.5 --param2 91 --out soft91", 0, "written to {work}soft91"},
    {"render DISTANCE --size 64x48 --at 0.5 --param2 90 --out soft90", 0, "written to {work}soft90"},
    {"catalog --retry", 2, "--retry needs a module file name"},

    // JSON, and inspect's refusal of a file that is neither kind.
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

// The rules of effect names on a made-up catalog, in their order: a whole
// name wins over a longer name it starts, a preset is a whole name.
TEST(EffectNames, RulesInOrder) {
    const std::vector<txhost::EffectName> effects = {
        {0, "WIPE.TXE", "Wipe"}, {1, "WIPE2.TXE", "Soft Wipe"}, {2, "BLUR.TXE", "Blur Dissolve"},
        {3, "BLINDS.TXE", "Venetian Blinds"}, {4, "7.TXE", "Seven"}};
    const txhost::PresetLookup presets = [](const std::string& name, int& effectNo) {
        effectNo = 3;
        return name == "shutters";
    };
    struct Case {
        const char* name;
        txhost::NameMatch::Kind kind;
        int effectNo;
        const char* how;
    } cases[] = {
        {"WIPE", txhost::NameMatch::Found, 0, "file name"},
        {"WIPE.TXE", txhost::NameMatch::Found, 0, "file name"},
        {"wipe2", txhost::NameMatch::Found, 1, "file name"},
        {"soft wipe", txhost::NameMatch::Found, 1, "title"},
        {"7", txhost::NameMatch::Found, 4, "file name"},
        {"2", txhost::NameMatch::Found, 2, "effect number"},
        {"shutters", txhost::NameMatch::Found, 3, "preset"},
        {"BLU", txhost::NameMatch::Found, 2, "start of the file name"},
        {"venet", txhost::NameMatch::Found, 3, "start of the title"},
        {"BL", txhost::NameMatch::Ambiguous, -1, "start of the file name"},
        {"WI", txhost::NameMatch::Ambiguous, -1, "start of the file name"},
        {"NOPE", txhost::NameMatch::NotFound, -1, "start of the title"},
        {"", txhost::NameMatch::NotFound, -1, ""},
    };
    for (const Case& c : cases) {
        const txhost::NameMatch m = txhost::MatchEffectName(effects, c.name, presets);
        EXPECT_EQ(c.kind, m.kind) << c.name;
        EXPECT_EQ(c.effectNo, m.effectNo) << c.name;
        EXPECT_EQ(c.how, m.how) << c.name;
    }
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

}  // namespace
