// txhost render: its command line, and a render of the shipped wipe whose
// PNG frames are read back.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "imaging/images.h"
#include "commands/render_options.h"
#include "render/render_job.h"
#include "test_support.h"

using txhost::RenderOptions;

namespace {

// Checks the parsing of render options from plain word lists, then runs whole renders through
// RunRender and reads the written PNG files back. Words turns literals into the string vector the
// parser takes. The render tests set ZFCTX_APPDATA_DIR to a scratch folder before the first
// RunRender and compare frames by their pixel bits.
std::vector<std::string> Words(std::initializer_list<const char*> w) {
    return std::vector<std::string>(w.begin(), w.end());
}

TEST(RenderCommandLine, OptionsAndDefaults) {
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(txhost::ParseRenderOptions(
        Words({"WIPE", "a.png", "b.png", "--size", "64x48", "--frames", "7", "--tiles", "4x3",
               "--reverse", "--mask", "m.pgm", "--out", "here"}),
        o, error)) << error;
    EXPECT_EQ("WIPE", o.effect);
    EXPECT_EQ("a.png", o.sourceA);
    EXPECT_EQ("b.png", o.sourceB);
    EXPECT_EQ(64, o.width);
    EXPECT_EQ(48, o.height);
    EXPECT_EQ(7u, o.frames);
    EXPECT_EQ(4, o.tilesX);
    EXPECT_EQ(3, o.tilesY);
    EXPECT_TRUE(o.reverse);
    EXPECT_EQ("m.pgm", o.mask);
    EXPECT_EQ("here", o.outFolder);

    // A fresh object shows the defaults; a width of 0 means that no size was given.
    RenderOptions d;
    ASSERT_TRUE(txhost::ParseRenderOptions(Words({"DISSOLVE"}), d, error));
    EXPECT_TRUE(d.sourceA.empty());
    EXPECT_EQ(0, d.width);
    EXPECT_EQ(25u, d.frames);
    EXPECT_EQ(1, d.tilesX);
    EXPECT_EQ(1, d.tilesY);
    EXPECT_FALSE(d.reverse);
    EXPECT_EQ("frames", d.outFolder);
}

TEST(RenderCommandLine, BadCommandLines) {
    // A single picture is refused, while none or two are accepted. 0x48 is well formed but has a
    // width of zero.
    const std::vector<std::string> cases[] = {
        Words({}), Words({"WIPE", "only-one.png"}), Words({"WIPE", "--size", "64"}),
        Words({"WIPE", "--size", "0x48"}), Words({"WIPE", "--tiles", "4x"}),
        Words({"WIPE", "--frames", "0"}), Words({"WIPE", "--frames", "x"}), Words({"WIPE", "--out"}),
        Words({"WIPE", "--fast"})};
    for (const auto& words : cases) {
        RenderOptions o;
        std::string error;
        EXPECT_FALSE(txhost::ParseRenderOptions(words, o, error)) << words.size();
        EXPECT_FALSE(error.empty());
    }
}

// Every frame is written and reads back at the render size; PNG keeps the
// pixels exactly, so the reversed render's ends are the forward one's
// ends exchanged.  The sources are the default pictures.
TEST(RenderRun, WipeFramesAsPngFiles) {
    zfctest::ScratchFolder out("render"), appData("renderapp");
    // Locals are destroyed in reverse order, so env goes before the scratch folder it points to.
    zfctest::ScopedEnv env("ZFCTX_APPDATA_DIR", appData.path().c_str());
    RenderOptions o;
    o.effect = "WIPE";
    o.width = 64;
    o.height = 48;
    o.frames = 5;
    o.tilesX = 3;
    o.tilesY = 2;
    o.outFolder = out / "frames";
    ASSERT_EQ(0, txhost::RunRender(o));

    txhost::Imaging imaging;
    ASSERT_TRUE(imaging.ready());
    std::vector<txhost::Picture> frames(5);
    std::string error;
    for (int i = 0; i < 5; ++i) {
        // File numbers start at 1, so frames[4] is frame0005.png. The fixed 000 suits one-digit
        // numbers; ten frames or more need other padding here.
        std::string path = o.outFolder + "\\frame000" + std::to_string(i + 1) + ".png";
        ASSERT_TRUE(imaging.read(path, 0, 0, frames[i], error)) << error;
        EXPECT_EQ(64, frames[i].header.biWidth);
        EXPECT_EQ(48, frames[i].header.biHeight);
    }
    // Start, middle and end must differ: were they all alike, the reversed comparison below would
    // hold without proving anything.
    EXPECT_NE(frames[0].bits, frames[4].bits);
    EXPECT_NE(frames[0].bits, frames[2].bits);
    EXPECT_NE(frames[4].bits, frames[2].bits);

    // Reversed, the ends change places.
    o.reverse = true;
    o.outFolder = out / "reversed";
    ASSERT_EQ(0, txhost::RunRender(o));
    txhost::Picture first, last;
    ASSERT_TRUE(imaging.read(o.outFolder + "\\frame0001.png", 0, 0, first, error));
    ASSERT_TRUE(imaging.read(o.outFolder + "\\frame0005.png", 0, 0, last, error));
    EXPECT_EQ(frames[4].bits, first.bits);
    EXPECT_EQ(frames[0].bits, last.bits);
}

TEST(RenderRun, UnknownEffectFails) {
    zfctest::ScratchFolder out("render"), appData("renderapp");
    zfctest::ScopedEnv env("ZFCTX_APPDATA_DIR", appData.path().c_str());
    RenderOptions o;
    o.effect = "NOSUCH";
    o.outFolder = out / "frames";
    // An unknown effect gives 2, an absent mask file further down gives 1. Neither may leave a
    // first frame behind, so both must be found out before output starts.
    EXPECT_EQ(2, txhost::RunRender(o));
    EXPECT_FALSE(zfctest::FileExists(o.outFolder + "\\frame0001.png"));
    o.effect = "WIPE";
    o.mask = out / "no-such-mask.pgm";
    EXPECT_EQ(1, txhost::RunRender(o));
    EXPECT_FALSE(zfctest::FileExists(o.outFolder + "\\frame0001.png"));
}

}  // namespace
