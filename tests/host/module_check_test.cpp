// txhost check on the fixture modules of host/fixtures/check_fx.c: the good
// ones pass every point, and each faulty one fails first at the point that
// looks for its fault, with the reason.  Then the shipped modules, and the
// command's exit codes.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "check/check_frames.h"
#include "check/module_check.h"
#include "test_support.h"
#include "tile_cases.h"
#include "txhost_runner.h"

using namespace zfctest;
using txhost::CheckPoint;

namespace {

std::string fixture(const std::string& file) { return ProgramFolder() + "..\\check_fixtures\\" + file; }

std::vector<CheckPoint> check(const std::string& path) {
    std::vector<CheckPoint> points;
    txhost::CheckModule(path, [&](const CheckPoint& p) { points.push_back(p); });
    return points;
}

const CheckPoint* firstFailure(const std::vector<CheckPoint>& points) {
    for (const CheckPoint& p : points)
        if (!p.pass) return &p;
    return nullptr;
}

std::string listing(const std::vector<CheckPoint>& points) {
    std::string s;
    for (const CheckPoint& p : points) s += txhost::CheckLine(p) + "\n";
    return s;
}

// check's tiles are the manager's, edge for edge, where single precision
// rounds an edge the other way.
TEST(ModuleCheck, TilesAreLaidOutAsTheManagerLaysThemOut) {
    for (const TileCase& c : TileCases())
        EXPECT_EQ("", TileLayoutDifference(c, txhost::ManagerTiles(c.width, c.height, c.tilesX, c.tilesY)));
}

TEST(ModuleCheck, GoodModulesPassEveryPoint) {
    for (const char* file : {"GOOD.TXE", "MASKGOOD.TXE"}) {
        std::vector<CheckPoint> points = check(fixture(file));
        EXPECT_EQ(nullptr, firstFailure(points)) << file << "\n" << listing(points);
        // Every point ran: load, entries, the four info calls, texts, bitmap,
        // option data, mask, text lengths, parameters, 1x1, two tilings, two
        // ends, range, NaN, speed.
        EXPECT_EQ(20u, points.size()) << listing(points);
    }
}

struct Fault {
    const char* file;
    const char* point;    // the first point that fails
    const char* reason;   // part of its detail
};

const Fault kFaults[] = {
    {"CALL1.TXE", "info call 1", "info call 1 (null record) answered 0; 1 or more is needed"},
    {"VERSION.TXE", "info call 2", "reported interface version 39; the manager needs 40"},
    {"CALL3.TXE", "info call 3", "info call 3 (the table slot) answered 0"},
    {"BIGDESC.TXE", "info call 2", "it wrote outside the 300-byte record"},
    {"STDCALL.TXE", "info call 1", "removed its own 4 bytes of arguments (stdcall); entries must be cdecl"},
    {"TITLEVAR.TXE", "info again", "gives another title or group than call 3"},
    {"UNTERM.TXE", "texts", "szTitle (bytes 45-84) has no NUL within its 40 bytes"},
    {"NOBMP.TXE", "bitmap 104", "no bitmap resource 104"},
    {"NODEFLT.TXE", "option data", "16 bytes of option data, but there is no defaults entry"},
    {"OPTOVER.TXE", "option data", "the defaults entry wrote outside the 16-byte block"},
    {"FLAGMSK.TXE", "mask", "the base name does not begin with \"MASK\""},
    {"FPSTATE.TXE", "render 1x1", "left the x87 control word changed"},
    {"SRCWRITE.TXE", "render 1x1", "it wrote into a source image"},
    {"NEGATIVE.TXE", "render 1x1", "answered -1 for tile (0, 0, 720 x 576) (the frame fails)"},
    {"OUTSIDE.TXE", "tiles 4x3", "rendering tile (0, 0, 180 x 192) changed pixel (180, 0), outside the tile"},
    {"SEAMS.TXE", "tiles 4x3", "the tiles do not give the whole-frame image: pixel (68, 0)"},
    {"INEXACT.TXE", "ends", "progress 1 is not exactly the second source: pixel (0, 0) is 0 254 128, expected 0 255 128"},
    {"RANGE.TXE", "out of range", "progress -0.5 does not give the first frame"},
};

TEST(ModuleCheck, EachFaultFailsAtItsPointWithTheReason) {
    for (const Fault& f : kFaults) {
        std::vector<CheckPoint> points = check(fixture(f.file));
        const CheckPoint* first = firstFailure(points);
        ASSERT_NE(nullptr, first) << f.file << "\n" << listing(points);
        EXPECT_EQ(f.point, first->name) << f.file << "\n" << listing(points);
        EXPECT_TRUE(Has(first->detail, f.reason)) << f.file << ": " << first->detail;
    }
}

// A module that still carries the placeholder picture keeps the contract,
// with a warning that says how to make its own.
TEST(ModuleCheck, ThePlaceholderPictureWarns) {
    for (const char* file : {"PLACEHLD.TXE", "GOOD.TXE"}) {
        const bool placeholder = file[0] == 'P';
        std::vector<CheckPoint> points = check(fixture(file));
        EXPECT_EQ(nullptr, firstFailure(points)) << file << "\n" << listing(points);
        for (const CheckPoint& p : points)
            if (p.name == "bitmap 104") {
                EXPECT_EQ(placeholder, p.warn) << file << ": " << p.detail;
                EXPECT_EQ(placeholder, Has(p.detail, "the SDK's placeholder picture: make the module's own")) << p.detail;
            }
    }
}

TEST(ModuleCheck, FilesThatAreNoModules) {
    ScratchFolder dir("chk");
    ASSERT_TRUE(WriteBytes(dir / "JUNK.TXE", "not a library", 13));
    struct Case {
        std::string path, point, reason;
    } cases[] = {
        {dir / "JUNK.TXE", "load", "it is not a library (no program header)"},
        {dir / "NONE.TXE", "load", "the file does not exist"},
        {ProgramFolder() + "..\\fixtures\\NOINFO.TXE", "entries", "it has no info entry (no export named TxEffectInfo)"},
    };
    for (const Case& c : cases) {
        std::vector<CheckPoint> points = check(c.path);
        const CheckPoint* first = firstFailure(points);
        ASSERT_NE(nullptr, first) << c.path;
        EXPECT_EQ(c.point, first->name) << c.path;
        EXPECT_TRUE(Has(first->detail, c.reason)) << c.path << ": " << first->detail;
    }
}

const CheckPoint* pointNamed(const std::vector<CheckPoint>& points, const std::string& name) {
    for (const CheckPoint& p : points)
        if (p.name == name) return &p;
    return nullptr;
}

// The optional parameter description: absent is fine, a good one passes, a
// damaged one fails with what is wrong; texts that fill their fields warn.
TEST(ModuleCheck, ParameterDescriptionsAndTextLengths) {
    struct Case {
        const char* file;
        bool pass, warn;
        const char* point;
        const char* detail;
    } cases[] = {
        {"PGOOD.TXE", true, false, "parameters", "3 parameters, 2 presets; well formed"},
        {"FADE.TXE", true, false, "parameters", "no description (no export named TxEffectParams)"},
        {"PBAD4.TXE", false, false, "parameters", "past the block's end"},
        {"PBAD9.TXE", false, false, "parameters", "it wrote outside the 992-byte block it asked for"},
        {"PBAD8.TXE", false, false, "parameters", "it answered 992 bytes, then 996 when filling"},
        {"PBAD11.TXE", false, false, "parameters", "parameter level: default 101 not a value it can take"},
        {"PBAD10.TXE", false, false, "parameters", "the entry answered 16"},
        {"FADE.TXE", true, false, "text lengths", "title, description and group fit their fields"},
        {"NONUL.TXE", true, true, "text lengths", "the title fills its 40 bytes: was it cut mid-word?"},
    };
    for (const Case& c : cases) {
        std::vector<CheckPoint> points = check(ProgramFolder() + "..\\fixtures\\" + c.file);
        const CheckPoint* p = pointNamed(points, c.point);
        ASSERT_NE(nullptr, p) << c.file << "\n" << listing(points);
        EXPECT_EQ(c.pass, p->pass) << c.file << ": " << p->detail;
        EXPECT_EQ(c.warn, p->warn) << c.file << ": " << p->detail;
        EXPECT_TRUE(Has(p->detail, c.detail)) << c.file << ": " << p->detail;
        if (c.warn) {
            EXPECT_TRUE(Has(txhost::CheckLine(*p), "  warn  text lengths")) << txhost::CheckLine(*p);
        }
    }
}

// The command itself: a report line per point and the exit code.
TEST(ModuleCheck, CommandExitCodes) {
    Installation inst;
    Output good = inst.run("check \"" + fixture("GOOD.TXE") + "\"");
    EXPECT_EQ(0, good.exitCode) << good.out;
    EXPECT_TRUE(Has(good.out, "  pass  tiles 7x5      35 tiles give the whole-frame image")) << good.out;
    EXPECT_TRUE(Has(good.out, "20 of 20 points pass: the module keeps the contract\n")) << good.out;

    Output bad = inst.run("check \"" + fixture("SEAMS.TXE") + "\"");
    EXPECT_EQ(1, bad.exitCode) << bad.out;
    EXPECT_TRUE(Has(bad.out, "  FAIL  tiles 4x3      the tiles do not give")) << bad.out;
    EXPECT_TRUE(Has(bad.out, "18 of 20 points pass\n")) << bad.out;

    // A fault inside an entry is reported, not a crash of txhost.
    Output fault = inst.run("check \"" + fixture("FAULT.TXE") + "\"");
    EXPECT_EQ(1, fault.exitCode) << fault.out;
    EXPECT_TRUE(Has(fault.out, "  FAIL  render 1x1     the module faulted (exception 0xC0000005")) << fault.out;
    EXPECT_TRUE(Has(fault.out, "writing address 0x00000010")) << fault.out;

    // A name is resolved as every command resolves it; a path is a file.
    Output unknown = inst.run("check NOSUCH.TXE");
    EXPECT_EQ(2, unknown.exitCode);
    EXPECT_TRUE(Has(unknown.err, "no effect is named \"NOSUCH.TXE\"")) << unknown.err;
    Output missing = inst.run("check .\\NOSUCH.TXE");
    EXPECT_EQ(1, missing.exitCode);
    EXPECT_TRUE(Has(missing.out, "  FAIL  load           the file does not exist")) << missing.out;
    EXPECT_TRUE(Has(missing.err, "fails 1 of 1 points; the first:   FAIL  load")) << missing.err;

    for (const char* args : {"check", "check A.TXE B.TXE", "check --fast"}) {
        Output usage = inst.run(args);
        EXPECT_EQ(2, usage.exitCode) << args;
        EXPECT_TRUE(Has(usage.err, "usage: txhost check MODULE")) << args;
    }
}

// Whether this run checks the module at `position`: ZFC_TEST_SHARD "i/n"
// takes every n-th from the i-th (CTest runs the shards side by side);
// without it, every module.
bool inShard(int position) {
    char text[16];
    DWORD n = GetEnvironmentVariableA("ZFC_TEST_SHARD", text, sizeof text);
    int index = 0, count = 0;
    if (n == 0 || n >= sizeof text || sscanf(text, "%d/%d", &index, &count) != 2 || count < 1) return true;
    return position % count == index;
}

// Every module the installation ships keeps the contract.
TEST(ModuleCheck, EveryShippedModulePasses) {
    const std::string effects = ProgramFolder() + "..\\..\\dist\\EFFECTS\\";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((effects + "*.TXE").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    Installation inst;
    int modules = 0;
    do {
        if (inShard(modules)) {
            Output r = inst.run("check \"" + effects + found.cFileName + "\"");
            EXPECT_EQ(0, r.exitCode) << found.cFileName << "\n" << r.out;
        }
        ++modules;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_GE(modules, 2);
}

}  // namespace
