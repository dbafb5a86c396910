// txhost's reports, from hand-made views: the layout a person reads, the
// JSON a script reads, and the words for recorded errors.
#include <gtest/gtest.h>
#include <sstream>
#include "common/error_words.h"
#include "common/report.h"

using namespace txhost;

namespace {

// Feeds hand-filled views to the report functions and compares the text and JSON they return.
// sampleCatalog supplies one item in each state (0 new, 1 gone, 2 changed, 3 confirmed), and
// several tests alter their own copy to reach other cases. Main text layouts are compared whole,
// while JSON is mostly searched for fragments. Views are filled by position, so member order
// matters: an item is placeholder flag, effect number, title, file name and state.
CatalogView sampleCatalog() {
    CatalogView v;
    v.effectFolder = "C:\\Editor\\EFFECTS\\";
    v.cacheFile = "C:\\Users\\u\\AppData\\Roaming\\ZfcTx\\TXCACHE.DAT";
    v.startResult = 1;
    v.noCache = false;
    FolderView basic{"Basic", {}};
    basic.items.push_back({false, 0, "Fade", "FADE.TXE", 3});
    basic.items.push_back({false, 1, "Wipe", "WIPE.TXE", 0});
    basic.items.push_back({true, -1, "", "OLD.TXE", 1});
    FolderView shapes{"Shapes", {}};
    shapes.items.push_back({false, 2, "Iris", "IRIS.TXE", 2});
    v.folders = {basic, shapes};
    return v;
}

// Keeps empty lines, but the newline that ends a report adds no extra one.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(HostReport, CatalogTextLaysOutTheTree) {
    // Three effects are counted though four items are listed: the placeholder for OLD.TXE is no
    // effect and shows a dash as its number.
    const std::string expected =
        "Effect folder  C:\\Editor\\EFFECTS\\\n"
        "Cache file     C:\\Users\\u\\AppData\\Roaming\\ZfcTx\\TXCACHE.DAT\n"
        "               read, out of date: 1 new, 1 changed, 1 gone\n"
        "Catalog        3 effects in 2 folders\n"
        "\n"
        "Basic\n"
        "     0  Fade                      FADE.TXE      confirmed\n"
        "     1  Wipe                      WIPE.TXE      new\n"
        "     -  (module gone)             OLD.TXE       gone\n"
        "\n"
        "Shapes\n"
        "     2  Iris                      IRIS.TXE      changed\n"
        "\n"
        "States: new = first seen now, confirmed = as in the cache file,\n"
        "changed = differs from the cache file, gone = in the cache file only.\n";
    EXPECT_EQ(expected, CatalogText(sampleCatalog()));
}

TEST(HostReport, CacheSummaryTellsWhetherTheCacheFileWasUsed) {
    CatalogView v = sampleCatalog();
    EXPECT_EQ("read, out of date: 1 new, 1 changed, 1 gone", CacheSummary(v));
    // noCache outranks the item states: the sample still holds new, changed and gone items, yet
    // the summary no longer counts them.
    v.noCache = true;
    EXPECT_EQ("none could be opened: every module was loaded", CacheSummary(v));
    // Changes the wording while noCache is set. It stays true below, where noCache is false again
    // and it no longer has a say.
    v.firstStart = true;
    EXPECT_EQ("none yet (a first start-up): every module was loaded, the file is written for the next",
              CacheSummary(v));
    v.noCache = false;
    // The gone placeholder must be removed and the rest set to 3, so that nothing is left to count
    // as new, changed or gone. remove_if just moves the kept items forward; erase then shortens
    // the vector.
    for (FolderView& f : v.folders) {
        f.items.erase(std::remove_if(f.items.begin(), f.items.end(),
                                     [](const ItemView& i) { return i.placeholder; }),
                      f.items.end());
        for (ItemView& i : f.items) i.state = 3;
    }
    EXPECT_EQ("read: every module matched it", CacheSummary(v));
}

TEST(HostReport, EmptyCatalog) {
    // In order: effect folder, cache file, start result 0, noCache, then empty lists. Without
    // items the text leaves out the explanation of states, and the JSON writes each empty list as
    // [] on one line.
    CatalogView v{"E\\", "C", 0, true, {}, {}};
    EXPECT_EQ("Effect folder  E\\\nCache file     C\n"
              "               none could be opened: every module was loaded\n"
              "Catalog        0 effects in 0 folders\n",
              CatalogText(v));
    EXPECT_EQ("{\n  \"effectFolder\": \"E\\\\\",\n"
              "  \"cacheFile\": {\"path\": \"C\", \"opened\": false, \"summary\": "
              "\"none could be opened: every module was loaded\"},\n"
              "  \"startResult\": 0,\n  \"effectCount\": 0,\n  \"effects\": [],\n  \"folders\": [],\n  \"notRegistered\": []\n}\n",
              CatalogJson(v));
}

// Module files the catalog does not hold, each with the reason.
TEST(HostReport, NotRegisteredModules) {
    CatalogView v = sampleCatalog();
    v.rejected = {{"JUNK.TXE", "it is not a library (no program header)"},
                  {"OLD.TXE", "info call 2 reported interface version 39; the manager needs 40"}};
    // The second reason breaks before its last word: the line is 16 columns of margin and name
    // plus 60 of text, and " 40" would make it 79. The rest continues under the start of the
    // reason.
    const std::string text = CatalogText(v);
    EXPECT_NE(std::string::npos, text.find("\nNot registered\n"
                                           "  JUNK.TXE      it is not a library (no program header)\n"
                                           "  OLD.TXE       info call 2 reported interface version 39; the manager needs\n"
                                           "                40\n"))
        << text;
    const std::string json = CatalogJson(v);
    EXPECT_NE(std::string::npos, json.find("\"notRegistered\": [\n    {\"fileName\": \"JUNK.TXE\", \"reason\": "
                                           "\"it is not a library (no program header)\"},\n"))
        << json;
}

TEST(HostReport, CatalogJsonCarriesTheSameContent) {
    const std::string json = CatalogJson(sampleCatalog());
    EXPECT_NE(std::string::npos, json.find("\"effectFolder\": \"C:\\\\Editor\\\\EFFECTS\\\\\""));
    EXPECT_NE(std::string::npos, json.find("\"opened\": true"));
    // Folders are numbered from 0, so the second one has index 1.
    EXPECT_NE(std::string::npos, json.find("{\"index\": 1, \"name\": \"Shapes\""));
    EXPECT_NE(std::string::npos,
              json.find("{\"effectNo\": 0, \"title\": \"Fade\", \"fileName\": \"FADE.TXE\", "
                        "\"state\": 3, \"stateName\": \"confirmed\", \"placeholder\": false}"));
    // The placeholder's -1 becomes null, so a script cannot take it for an effect number.
    EXPECT_NE(std::string::npos,
              json.find("{\"effectNo\": null, \"title\": \"\", \"fileName\": \"OLD.TXE\", "
                        "\"state\": 1, \"stateName\": \"gone\", \"placeholder\": true}"));
    EXPECT_NE(std::string::npos, json.find("\"effectCount\": 3"));
    // The effects as a list, each once, placeholders left out.
    EXPECT_NE(std::string::npos,
              json.find("\"effects\": [\n    {\"effectNo\": 0, \"fileName\": \"FADE.TXE\", \"title\": \"Fade\", "))
        << json;
    // Balanced brackets and no trailing commas before a closing bracket.
    int depth = 0;
    // Adds 1 for an opening bracket and takes 1 away for a closing one. Brackets inside strings
    // would count too; the sample's names hold none.
    for (char c : json) depth += (c == '{' || c == '[') - (c == '}' || c == ']');
    EXPECT_EQ(0, depth);
    EXPECT_EQ(std::string::npos, json.find(",\n  ]"));
    EXPECT_EQ(std::string::npos, json.find(",]"));
}

// Whatever the catalog holds (titles of 24 characters, 12-character file
// names, five-digit effect numbers), a line fits 80 columns.
TEST(HostReport, LinesFitATerminal) {
    CatalogView v = sampleCatalog();
    v.folders[0].items.push_back({false, 65534, std::string(24, 'T'), "ABCDEFGH.TXE", 3});
    for (const std::string& line : lines(CatalogText(v))) {
        // These two lines carry paths, whose length the report does not control.
        if (line.rfind("Effect folder", 0) == 0 || line.rfind("Cache file", 0) == 0) continue;
        EXPECT_LE(line.size(), 80u) << line;
    }
    EffectView e;
    e.fileName = "WIPE.TXE";
    e.description = std::string(110, 'd');
    // Spaces at 7, 15, 23 and so on make words of seven letters, since the wrap needs places to
    // break.
    for (size_t i = 7; i < e.description.size(); i += 8) e.description[i] = ' ';
    for (const std::string& line : lines(EffectText(e))) EXPECT_LE(line.size(), 80u) << line;
}

TEST(HostReport, EffectText) {
    EffectView e;
    e.effectNo = 1;
    e.fileName = "WIPE.TXE";
    e.state = 3;
    e.title = "Wipe";
    e.description =
        "An edge crosses the frame and uncovers the second clip, in one of four directions, "
        "with a hard or soft edge.";
    e.group = "Wipes";
    e.type = 2;
    e.instanceValues = true;
    // 0x100 is option data and 0x004 the mask; the report names the lower bit first.
    e.flags = 0x104;
    e.optionSize = 12;
    e.hardwareValue = 0;
    EXPECT_EQ("WIPE.TXE  (effect 1, confirmed)\n"
              "  Title        Wipe\n"
              "  Description  An edge crosses the frame and uncovers the second clip, in one\n"
              "               of four directions, with a hard or soft edge.\n"
              "  Group        Wipes\n"
              "  Type         2\n"
              "  Flags        0x00000104 (mask, option data)\n"
              "  Option size  12 bytes\n"
              "  Hardware     0x00000000 (not a hardware effect)\n",
              EffectText(e));
    // The flags now read as unknown in the text and null in the JSON, although e.flags still holds
    // 0x104. The type stays 2, as it does not depend on an instance.
    e.instanceValues = false;
    const std::string text = EffectText(e);
    EXPECT_NE(std::string::npos, text.find("unknown (no instance could be made)"));
    const std::string json = EffectJson(e);
    EXPECT_NE(std::string::npos, json.find("\"flags\": null"));
    EXPECT_NE(std::string::npos, json.find("\"type\": 2"));
}

TEST(HostReport, ErrorsInWordsAPersonCanActOn) {
    ErrorView e;
    e.what = "the catalog could not be started (vxInit gave 0)";
    // Makes the report use code, area and site. The view `none` below leaves it unset, so its text
    // is just the message and the detail, and its JSON has no code field.
    e.recorded = true;
    e.code = 3002;
    e.flag = 0;
    e.module = 19151;
    e.area = 2;
    e.site = 7;
    EXPECT_EQ("txhost: the catalog could not be started (vxInit gave 0)\n"
              "  error 3002 (a bitmap is missing)\n"
              "  in catalog start-up (vxInit), site 7: default bitmap 4021 is missing\n"
              "  what to do: reinstall zfctxeffrc.dll beside zfctxeff.dll: it lacks a default\n"
              "              picture\n",
              ErrorText(e));
    const std::string json = ErrorJson(e);
    EXPECT_NE(std::string::npos, json.find("\"code\": 3002, \"codeText\": \"a bitmap is missing\""));
    EXPECT_NE(std::string::npos, json.find("\"area\": 2, \"areaText\": \"catalog start-up (vxInit)\""));
    EXPECT_NE(std::string::npos, json.find("\"site\": 7, \"siteText\": \"default bitmap 4021 is missing\""));

    ErrorView none;
    none.what = "no effect's module file name begins with \"x\"";
    none.detail = "Known: WIPE.TXE.";
    EXPECT_EQ("txhost: no effect's module file name begins with \"x\"\n  Known: WIPE.TXE.\n",
              ErrorText(none));
    EXPECT_EQ(std::string::npos, ErrorJson(none).find("\"code\""));
}

TEST(HostReport, ErrorWordsForEveryKnownAndUnknownValue) {
    // Site words depend on area and site together. The last two rows show where a hint can come
    // from: code 77 in area 99 has none, while 1001 in the same unknown area has one, found by the
    // code alone.
    const struct {
        DWORD code, area, site;
        const char *codeText, *areaText, *siteText;
        bool hint;
    } cases[] = {
        {4029, 3, 3, "an effect module cannot be loaded", "effect module loading and registration",
         "loading an effect module failed", true},
        {1001, 11, 4, "memory ran out", "gallery folder tree (vxCreateFolderInfo)",
         "no memory to add a module that has gone to its folder", true},
        {3000, 2, 1, "a call at the wrong time, or a bad state", "catalog start-up (vxInit)",
         "the catalog was already started", true},
        {4003, 26, 8, "a file cannot be opened", "image operations, file stamps and handle pools",
         "a module file could not be opened to note its size and time", true},
        {5000, 2, 10, "a module path cannot be used", "catalog start-up (vxInit)",
         "the resource module's path has no folder part", true},
        {77, 99, 5, "error 77", "area 99", "site 5", false},
        {1001, 99, 5, "memory ran out", "area 99", "site 5", true},
    };
    for (const auto& c : cases) {
        ErrorWords w = DescribeError(c.code, c.area, c.site);
        EXPECT_EQ(c.codeText, w.code) << c.code;
        EXPECT_EQ(c.areaText, w.area) << c.area;
        EXPECT_EQ(c.siteText, w.site) << c.area << "/" << c.site;
        EXPECT_EQ(c.hint, !w.hint.empty()) << c.area << "/" << c.site;
    }
}

TEST(HostReport, JsonStrings) {
    EXPECT_EQ("\"\"", JsonString(""));
    // Quote, backslash, newline and tab have short escapes; character 1 has none and is written as
    // four hex digits.
    EXPECT_EQ("\"a\\\"b\\\\c\\nd\\te\\u0001\"", JsonString("a\"b\\c\nd\te\x01"));
    // Byte 0xE9 is an accented e in code page 1252 and becomes the UTF-8 pair C3 A9. In other code
    // pages it can stand for another character, so the check is skipped there.
    if (GetACP() == 1252) {
        EXPECT_EQ("\"caf\xC3\xA9\"", JsonString("caf\xE9"));
    }
}

}  // namespace
