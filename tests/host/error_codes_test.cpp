// The one table of error codes and areas: the numbers the editor sees, and
// txhost's words for every code and area the manager can record.
#include <gtest/gtest.h>
#include <string>
#include "common/error_words.h"
#include "zfcerrors.h"

namespace {

TEST(ErrorCodes, NamesKeepTheNumbersTheEditorKnows) {
    const struct {
        DWORD named, number;
    } cases[] = {
        {zfc::kErrBadArgument, 1000}, {zfc::kErrNoMemory, 1001},
        {zfc::kErrBadCall, 3000},     {zfc::kErrNoBitmap, 3002},
        {zfc::kErrBadMaskSource, 3200}, {zfc::kErrOpenFile, 4003},
        {zfc::kErrModuleLoad, 4029},  {zfc::kErrModuleSetAside, 4030},
        {zfc::kErrModulePath, 5000},
        {zfc::kErrMaskConvert, 40027},
        {zfc::kAreaInit, 2},          {zfc::kAreaModuleLoad, 3},
        {zfc::kAreaApplyBegin, 6},    {zfc::kAreaApply, 7},
        {zfc::kAreaApplyExtra, 8},    {zfc::kAreaFolderTree, 11},
        {zfc::kAreaClipAdd, 14},      {zfc::kAreaHWDIB, 17},
        {zfc::kAreaUnpack, 19},       {zfc::kAreaGetMask, 20},
        {zfc::kAreaIsHW, 21},         {zfc::kAreaImage, 26},
        {zfc::kFlagNone, 0},          {zfc::kFlagMarked, 2},
        {zfc::kModuleNumber, 19151},
    };
    for (const auto& c : cases) EXPECT_EQ(c.number, c.named);
    EXPECT_EQ(11u, sizeof zfc::kErrorCodes / sizeof zfc::kErrorCodes[0]);
    EXPECT_EQ(12u, sizeof zfc::kErrorAreas / sizeof zfc::kErrorAreas[0]);
}

// A code or area without words would be shown as its bare number.
TEST(ErrorCodes, TxhostHasWordsForEveryCodeAndArea) {
    for (zfc::ErrorCode code : zfc::kErrorCodes) {
        txhost::ErrorWords w = txhost::DescribeError(code, zfc::kAreaInit, 1);
        EXPECT_NE("error " + std::to_string(code), w.code) << code;
        EXPECT_FALSE(w.code.empty()) << code;
    }
    for (zfc::ErrorArea area : zfc::kErrorAreas) {
        txhost::ErrorWords w = txhost::DescribeError(zfc::kErrNoMemory, area, 1);
        EXPECT_NE("area " + std::to_string(area), w.area) << area;
        EXPECT_FALSE(w.area.empty()) << area;
    }
}

// The render and mask sites are said in words; sites 1 to 3 of area 8
// belong to three operations and keep their number.
TEST(ErrorCodes, RenderAndMaskSitesHaveWords) {
    const struct {
        DWORD area, site;
        bool words;
    } cases[] = {
        {6, 1, true},  {6, 2, true},  {6, 3, true},  {7, 1, true},  {7, 2, true},
        {7, 3, true},  {7, 4, true},  {7, 5, true},  {7, 6, true},  {7, 7, true},
        {7, 8, true},  {7, 9, true},  {8, 4, true},  {8, 5, true},  {8, 8, true},
        {8, 9, true},  {8, 1, false}, {8, 3, false}, {20, 1, true}, {20, 2, true},
        {20, 3, true}, {20, 10, true}, {20, 11, true}, {20, 4, false},
    };
    for (const auto& c : cases) {
        txhost::ErrorWords w = txhost::DescribeError(zfc::kErrBadArgument, c.area, c.site);
        const std::string bare = "site " + std::to_string(c.site);
        EXPECT_EQ(c.words, w.site != bare) << c.area << "/" << c.site << ": " << w.site;
        if (c.words) {
            EXPECT_FALSE(w.hint.empty()) << c.area << "/" << c.site;
        }
    }
}

}  // namespace
