// SameTextInLocale against lstrcmpA, and the premise it rests on: printable
// ASCII texts that the locale comparison finds equal are byte-equal.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "catalog/effect_table.h"

using namespace zfc;

TEST(SameTextInLocale, PrintableAsciiEqualOnlyWhenBytesAre) {
    std::vector<std::string> texts;
    for (char c = 0x20; c <= 0x7E; ++c) {
        texts.push_back(std::string(1, c));
        texts.push_back(std::string("A") + c);       // each character after a letter,
        texts.push_back(std::string(1, c) + "A");    // and before one
    }
    for (const char* name : {"FX-1.TXE", "FX1.TXE", "FX'1.TXE", "FX 1.TXE", "FX1-.TXE"})
        texts.push_back(name);
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i] == texts[j]) continue;
            ASSERT_NE(0, lstrcmpA(texts[i].c_str(), texts[j].c_str()))
                << "[" << texts[i] << "] [" << texts[j] << "]";
        }
    }
}

TEST(SameTextInLocale, AnswersAsLstrcmpA) {
    struct Case { const char* a; const char* b; };
    const Case cases[] = {{"WIPE.TXE", "WIPE.TXE"}, {"WIPE.TXE", "wipe.txe"}, {"A-B", "AB"},
                          {"", ""},                 {"", "A"},                {"\xe9t\xe9", "\xe9t\xe9"},
                          {"\xe9t\xe9", "ete"},     {"x\x01y", "xy"},         {"\x7f", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(lstrcmpA(c.a, c.b) == 0, SameTextInLocale(c.a, c.b)) << c.a << " / " << c.b;
}
