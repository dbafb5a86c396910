// What the query tests share besides the started catalog: a caller's buffer
// that shows overruns, records as an editor keeps them, and the look-up of
// an effect number by file name.
#pragma once
#include <windows.h>
#include <string.h>
#include <string>
#include "catalog_state.h"
#include "started_catalog.h"
#include "zfctxeff.h"

namespace qtest {

using zfctest::EffectFolderPath;
using zfctest::FixturePath;
using zfctest::StartedCatalog;
using zfctest::TestEffect;

constexpr char kSentinel = 0x7E;

// A caller's buffer with room beyond what a query may write, to see overruns.
struct Buffer {
    char bytes[256];
    Buffer() { memset(bytes, kSentinel, sizeof bytes); }
    bool untouchedFrom(size_t from) const {
        for (size_t i = from; i < sizeof bytes; ++i)
            if (bytes[i] != kSentinel) return false;
        return true;
    }
};

// A GETEFF naming a module file and a stored title, as an editor keeps it.
GETEFF Instance(int effectNo, const char* fileName, const char* storedTitle);

// The effect number of a module file in a started catalog, or -1.
int EffectNumberOf(CzTxEffect& fx, const char* fileName);

}  // namespace qtest
