// txhost's words for svcImage.dll's refusals: every reason has words and
// something to do, the detail where the record has one, and txhost prints
// them for a source and for a mask file that is refused.
#include <gtest/gtest.h>
#include <string>
#include "common/error_words.h"
#include "common/paths.h"
#include "svcImage.h"
#include "txhost_runner.h"

using zfctest::Has;

namespace {

// Expands the header's lists to bare names, so both arrays follow svcImage.h and a new code or
// site is tested without a change here.
#define SITE_ENTRY(name, value) name,
constexpr DWORD kSites[] = {SVC_IMAGE_SITE_LIST(SITE_ENTRY)};
constexpr DWORD kCodes[] = {SVC_IMAGE_CODE_LIST(SITE_ENTRY)};
#undef SITE_ENTRY

TEST(ImageWords, EveryReasonHasWordsAndSomethingToDo) {
    for (DWORD code : kCodes) {
        // A bare "image error N" counts as having no words; the site loop below treats "site N"
        // the same way.
        txhost::ErrorWords w = txhost::DescribeError(code, kSvcAreaPng, kSvcSiteNone, kSvcImageModule, 0);
        EXPECT_NE("image error " + std::to_string(code), w.code) << code;
    }
    for (DWORD site : kSites) {
        if (site == kSvcSiteNone) continue;
        // The code that goes with a site is chosen by the site's number: below kSvcSiteSideLimit
        // it is damage, from there up to but not including kSvcSiteRunLength it is a size limit,
        // and from kSvcSiteRunLength on it is an unsupported format. A new site therefore has to
        // be numbered inside its own group, or it is tested here with the wrong code.
        const DWORD code = site < kSvcSiteSideLimit ? kSvcImgDamaged
                           : site < kSvcSiteRunLength ? kSvcImgTooLarge : kSvcImgUnsupported;
        // Both kinds of detail are tried: an ordinary number, and the marker for no offset, with
        // which a damage text must leave out its "at byte" part.
        for (DWORD detail : {DWORD(4321), kSvcNoOffset}) {
            txhost::ErrorWords w = txhost::DescribeError(code, kSvcAreaJpeg, site, kSvcImageModule, detail);
            EXPECT_NE("site " + std::to_string(site), w.site) << site;
            EXPECT_FALSE(w.hint.empty()) << site;
            // A percent sign left in the text would be a format field that was not filled in.
            EXPECT_FALSE(Has(w.site, "%")) << site;
            if (code == kSvcImgDamaged && detail == kSvcNoOffset) {
                EXPECT_FALSE(Has(w.site, "at byte")) << site << ": " << w.site;
            }
        }
    }
    txhost::ErrorWords w = txhost::DescribeError(kSvcImgDamaged, kSvcAreaPng, kSvcSiteChecksum, kSvcImageModule, 33);
    EXPECT_EQ("the image file is damaged", w.code);
    EXPECT_EQ("image file reading (PNG)", w.area);
    EXPECT_EQ("the check sum (CRC) of a chunk does not match (at byte 33)", w.site);
    // For a limit the detail is the limit itself, not a file offset: kSvcMaxImagePixels comes out
    // as 33554432.
    w = txhost::DescribeError(kSvcImgTooLarge, kSvcAreaPng, kSvcSitePixelLimit, kSvcImageModule, kSvcMaxImagePixels);
    EXPECT_EQ("it has more than 33554432 pixels in all", w.site);
    // The manager's records keep their own words.
    EXPECT_EQ("memory ran out", txhost::DescribeError(1001, 7, 2).code);
}

// The text with every run of white space (the report's line breaks) one space.
std::string Flat(const std::string& text) {
    // Leading white space is dropped, because nothing is added while the result is empty; a run at
    // the end leaves one space. For example, "a side\n      is" becomes "a side is".
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\r';
        if (!space)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// Each kind of refusal as txhost prints it for a source and a mask file.
TEST(ImageWords, TxhostSaysWhyASourceOrMaskFileIsRefused) {
    zfctest::Installation inst;
    ASSERT_TRUE(zfctest::CopyInto(zfctest::ProgramFolder() + "..\\..\\dist\\EFFECTS\\MASKLUMA.TXE", inst.effects()));
    // The large file is one pixel over the side limit and has no samples after its header, so the
    // expected words also show that the size is refused before missing samples are noticed.
    const struct {
        const char* name;
        const char* bytes;
        const char* words;
    } files[] = {
        {"unknown.pgm", "hello, not a picture", "not an image file of a format that can be read"},
        {"damaged.pgm", "P2 2 1 255 7 x", "a sample above the maximum, or a stray character (at byte 13)"},
        {"large.pgm", "P5 16385 1 255 ", "a side is longer than 16384 pixels"},
        {"pam.pgm", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n\x01", "a PAM (P7) or floating-point netpbm file"},
    };
    // A valid picture of two samples. The damaged file differs from it only in its last character,
    // the x at offset 13 counted from 0, which is the byte its message must name.
    const std::string good = inst.folder() + "good.pgm";
    ASSERT_TRUE(zfctest::WriteBytes(good, "P2 2 1 255 7 9", 14));
    for (const auto& f : files) {
        const std::string path = inst.folder() + f.name;
        // The length comes from strlen, so the contents in the table must not contain a NUL byte;
        // that is why the PAM sample is 1 and not 0.
        ASSERT_TRUE(zfctest::WriteBytes(path, f.bytes, strlen(f.bytes)));
        // The second source is the good file, so the refusal has to come from the first.
        zfctest::Output source = inst.run("render WIPE " + path + " " + good + " --frames 1 --out frames");
        EXPECT_EQ(1, source.exitCode) << f.name;
        EXPECT_TRUE(Has(Flat(source.err), f.words)) << f.name << ":\n" << source.err;
        EXPECT_TRUE(Has(Flat(source.err), "What to do:")) << f.name << ":\n" << source.err;
        // The same file now goes in as a mask. That report must also name the file by its shown
        // path, and its "what to do:" begins with a small letter.
        zfctest::Output mask = inst.run("render MASKLUMA --mask " + path + " --size 32x16 --frames 1 --out frames");
        EXPECT_EQ(1, mask.exitCode) << f.name;
        EXPECT_TRUE(Has(Flat(mask.err), "the mask file " + txhost::ShownPath(path) + " could not be read")) << f.name << ":\n" << mask.err;
        EXPECT_TRUE(Has(Flat(mask.err), f.words)) << f.name << ":\n" << mask.err;
        EXPECT_TRUE(Has(Flat(mask.err), "what to do:")) << f.name << ":\n" << mask.err;
    }
}

}  // namespace
