// Parameters and presets in txhost: --set's reading of values in each
// parameter's unit and byte order, and the commands that show and use the
// descriptions (info, presets, catalog --json, render by preset name).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "common/params_view.h"
#include "test_support.h"
#include "txhost_runner.h"

using namespace zfctest;
using txhost::ApplySetting;
using txhost::ParamsInfo;

namespace {

// A module's description read straight from its entry.
ParamsInfo describe(const std::string& path) {
    // Stays empty when the library does not load or has no such entry. The refusal test relies on
    // this for FADE.TXE, and the value test checks for it before using the fixture and crop.
    ParamsInfo info;
    HMODULE m = LoadLibraryA(path.c_str());
    if (!m) return info;
    auto entry = reinterpret_cast<TXE_PARAMS_ENTRY>(reinterpret_cast<void*>(GetProcAddress(m, "TxEffectParams")));
    if (entry) {
        // The entry is called twice: with no buffer it answers the size in bytes, then it fills a
        // block of that size. The library must stay loaded until the second call is done, because
        // the entry is code inside it.
        std::vector<BYTE> block((size_t)entry(nullptr, 0));
        entry(block.data(), (int)block.size());
        info = txhost::ParamsFromBlock(block.data());
    }
    FreeLibrary(m);
    return info;
}

// The five fields set here hold distinct values other than zero, so a setting that writes outside
// its own bits or into another field shows up in the comparison.
GETEFF pattern() {
    GETEFF f{};
    f.dwParam0 = 0xAAAA0000;
    f.dwParam1 = 0x12345678;
    f.dwParam2 = 0x00000007;
    f.fParam1 = 0.125f;
    f.fParam2 = 0.875f;
    return f;
}

TEST(SetParameter, ValuesGoIntoTheirBitsInTheirUnit) {
    const ParamsInfo fixture = describe(ProgramFolder() + "..\\fixtures\\PGOOD.TXE");
    const ParamsInfo crop = describe(ProgramFolder() + "EFFECTS\\CROP.TXE");
    const ParamsInfo dip = describe(ProgramFolder() + "EFFECTS\\DIP.TXE");
    const ParamsInfo iris = describe(ProgramFolder() + "EFFECTS\\IRIS.TXE");
    ASSERT_EQ(3u, fixture.params.size());
    ASSERT_FALSE(crop.params.empty());
    // The expected values follow from pattern(). Level 90 is 0x5A and replaces the 0x56 in
    // 0x12345678, giving 0x12345A78. Crop keeps red highest, so #FF8000 goes in as FF8000, and its
    // marker turns the top byte 0x12 into 0x13. Dip keeps red lowest, so the same colour becomes
    // 0080FF under an unchanged 0x12. Softness 0.5 is 5000 in 1/10000, or 0x1388, with bit 31 as
    // the marker. A choice can be given by name or by number.
    struct Case {
        const ParamsInfo* info;
        const char* set;
        DWORD p0, p1, p2;
        float f1;
    } cases[] = {
        // Bits 8..15 only: the field's other bits stay.
        {&fixture, "level=90", 0xAAAA0000, 0x12345A78, 7, 0.125f},
        {&fixture, "mode=high", 2, 0x12345678, 7, 0.125f},
        {&fixture, "mode=1", 1, 0x12345678, 7, 0.125f},
        {&fixture, "spot=0.75", 0xAAAA0000, 0x12345678, 7, 0.75f},
        // A colour is written #RRGGBB whatever order the module keeps it
        // in; crop's marker bit 24 comes with it.
        {&crop, "colour=#FF8000", 0xAAAA0000, 0x13FF8000, 7, 0.125f},
        {&dip, "colour=#FF8000", 0xAAAA0000, 0x120080FF, 7, 0.125f},
        {&dip, "colour=0x0000ff", 0xAAAA0000, 0x12FF0000, 7, 0.125f},
        // A softness relative to the diagonal: the fraction in 1/10000 and
        // the marker bit.
        {&iris, "soft=0.5", 0xAAAA0000, 0x12345678, 0x80001388, 0.125f},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that one setting cannot hide what another left behind.
        GETEFF f = pattern();
        std::string error;
        ASSERT_TRUE(ApplySetting(*c.info, c.set, f, error)) << c.set << ": " << error;
        EXPECT_EQ(c.p0, f.dwParam0) << c.set;
        EXPECT_EQ(c.p1, f.dwParam1) << c.set;
        EXPECT_EQ(c.p2, f.dwParam2) << c.set;
        // The floats are compared exactly; this works because 0.125, 0.75 and 0.875 have exact
        // binary forms.
        EXPECT_EQ(c.f1, f.fParam1) << c.set;
        // No case sets fParam2, so it must keep its starting value throughout.
        EXPECT_EQ(0.875f, f.fParam2) << c.set;
    }
}

TEST(SetParameter, RefusedValuesSayWhatIsAllowed) {
    const ParamsInfo fixture = describe(ProgramFolder() + "..\\fixtures\\PGOOD.TXE");
    const ParamsInfo none = describe(ProgramFolder() + "..\\fixtures\\FADE.TXE");
    // Several values lie just past an end: 101 and -1 for a level of 0 to 100, and 3 for a choice
    // whose three names are numbered 0 to 2. The wrong name and the missing "=" must list the
    // parameters that do exist.
    struct Case {
        const ParamsInfo* info;
        const char* set;
        const char* error;
    } cases[] = {
        {&fixture, "level=101", "level takes 0 to 100 percent, not \"101\""},
        {&fixture, "level=-1", "level takes 0 to 100 percent"},
        {&fixture, "level=x", "level takes 0 to 100 percent"},
        {&fixture, "mode=top", "mode takes one of low, mid, high, not \"top\""},
        {&fixture, "mode=3", "mode takes one of low, mid, high"},
        {&fixture, "spot=1.5", "spot takes 0 to 1 of the frame"},
        {&fixture, "size=2", "no parameter \"size\"; the parameters are mode, level, spot"},
        {&fixture, "level", "--set takes NAME=VALUE; the parameters are mode, level, spot"},
        {&none, "level=1", "this module has none"},
    };
    for (const Case& c : cases) {
        GETEFF f = pattern();
        // A refused setting must leave the record as it was, so the whole record is compared with
        // this copy and not just the field that was named.
        const GETEFF before = f;
        std::string error;
        EXPECT_FALSE(ApplySetting(*c.info, c.set, f, error)) << c.set;
        EXPECT_TRUE(Has(error, c.error)) << c.set << ": " << error;
        EXPECT_EQ(0, memcmp(&before, &f, sizeof f)) << c.set;
    }
}

// The installation's two modules and these besides.
void addModules(const Installation& inst) {
    // A copy that fails is reported here but does not stop the test, so later failures in the same
    // test may come from it.
    for (const char* file : {"IRIS.TXE", "CROP.TXE", "DIP.TXE"})
        EXPECT_TRUE(CopyInto(ProgramFolder() + "..\\..\\dist\\EFFECTS\\" + file, inst.effects())) << file;
}

TEST(TxhostParams, InfoPresetsAndCatalogShowTheDescriptions) {
    Installation inst;
    addModules(inst);
    Output info = inst.run("info WIPE");
    ASSERT_EQ(0, info.exitCode) << info.err;
    EXPECT_TRUE(Has(info.out, "\nParameters\n  direction    Direction            dwParam0, choice\n")) << info.out;
    EXPECT_TRUE(Has(info.out, "  soft         Softness             dwParam2 bits 0-15, fraction\n")) << info.out;
    // A preset is listed as the NAME=VALUE settings that --set reads. The spaces between columns
    // are part of the expected text, so a change of column width breaks these checks.
    EXPECT_TRUE(Has(info.out, "  wipeleft         Wipe left                      direction=left soft=0 profile=linear\n")) << info.out;

    Output json = inst.run("info IRIS --json");
    ASSERT_EQ(0, json.exitCode) << json.err;
    // These settings are the readable form of the raw fields used for circleopen in the render
    // test below: hold=0.167 is --param1 167, and soft=0.5 is the 0x1388 in the low half of
    // 0xC0001388.
    EXPECT_TRUE(Has(json.out, "\"name\": \"circleopen\", \"title\": \"Circle open\", \"settings\": "
                              "\"shape=circleopen soft=0.5 profile=smooth hold=0.167 centrex=0.5 centrey=0.5\"")) << json.out;

    Output presets = inst.run("presets");
    ASSERT_EQ(0, presets.exitCode) << presets.err;
    // The list runs across modules: these two presets come from CROP.TXE and DIP.TXE, which
    // addModules put there.
    EXPECT_TRUE(Has(presets.out, "circlecrop       Circle crop                    CROP.TXE")) << presets.out;
    EXPECT_TRUE(Has(presets.out, "fadeblack        Fade through black             DIP.TXE      mode=lateblack\n"))
        << presets.out;

    Output catalog = inst.run("catalog --json");
    ASSERT_EQ(0, catalog.exitCode) << catalog.err;
    EXPECT_TRUE(Has(catalog.out, "\"name\": \"wipeleft\"")) << catalog.out;
    // The byte order with red lowest, as the dip cases above store it.
    EXPECT_TRUE(Has(catalog.out, "\"byteOrder\": \"0x00BBGGRR\"")) << catalog.out;
}

// A preset renders what its module renders with the preset's fields, and
// --set gives what the field options give.
TEST(TxhostParams, RenderByPresetNameAndSet) {
    Installation inst;
    addModules(inst);
    const std::string common = " --size 48x32 --at 0,0.4,1 --out ";
    // Each pair must give the same pictures. In the last one wipeleft sets dwParam0 to 1 and the
    // option then puts it back to 0, which has to match WIPE without options; if the preset were
    // applied last, the result would be the left wipe.
    struct Same {
        const char *a, *b;
    } same[] = {
        {"wipeleft", "WIPE --param0 1"},
        {"WIPE --set direction=left", "WIPE --param0 1"},
        {"circleopen", "IRIS --param1 167 --param2 0xC0001388"},
        {"wipeleft --param0 0", "WIPE"},   // the preset first, then the options
    };
    for (const Same& s : same) {
        Output a = inst.run(std::string("render ") + s.a + common + "a");
        Output b = inst.run(std::string("render ") + s.b + common + "b");
        // Both runs must succeed before the pictures are compared: the folders a and b are used
        // again for each pair, so a failed run could leave the previous pair's frames to be
        // compared.
        ASSERT_EQ(0, a.exitCode) << s.a << ": " << a.err;
        ASSERT_EQ(0, b.exitCode) << s.b << ": " << b.err;
        for (const char* frame : {"\\frame0002.png", "\\frame0003.png"})
            EXPECT_EQ(ReadBytes(inst.folder() + "b" + frame), ReadBytes(inst.folder() + "a" + frame))
                << s.a << " vs " << s.b << frame;
    }
    // A refused value ends with exit code 2, the code for a wrong command line, and the message
    // gives the range in the parameter's own unit.
    Output bad = inst.run("render WIPE --set soft=2" + common + "x");
    EXPECT_EQ(2, bad.exitCode);
    EXPECT_TRUE(Has(bad.err, "soft takes 0 to 1 of the diagonal, not \"2\"")) << bad.err;
    // The settings of a preset are checked against the module behind it, so the refusal lists the
    // directions of WIPE.
    Output choice = inst.run("render wipeleft --set direction=sideways" + common + "x");
    EXPECT_EQ(2, choice.exitCode);
    EXPECT_TRUE(Has(choice.err, "direction takes one of right, left, down, up, smoothright")) << choice.err;
    // A name that matches nothing is refused with the kinds of name that were tried, presets among
    // them.
    Output unknown = inst.run("render wipesideways" + common + "x");
    EXPECT_EQ(2, unknown.exitCode);
    EXPECT_TRUE(Has(unknown.err, "no effect is named \"wipesideways\" (by file name, title, number or preset)")) << unknown.err;
}

}  // namespace
