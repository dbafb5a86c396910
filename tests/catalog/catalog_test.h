// What the catalog tests expect of descriptors and cache files; the
// started catalog itself is zfctest::CatalogTest (support/started_catalog.h).
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "started_catalog.h"
#include "zfctxeff.h"

namespace zfctest {

// The descriptor a well-behaved fixture leaves in call 3 (see
// support/fixture_module.c), before the sort renumbers it.
EFFDESC FixtureDescriptor(const char* file, const char* group, const char* title,
                          const char* description, LONG number);

// The cache file that the table `records` (in file order) should give, with
// each module file's stamp taken from the effect folder.
std::vector<unsigned char> ExpectedCacheFile(const std::vector<EFFDESC>& records,
                                             const std::string& effectFolder);

// The 12-byte header and a count.
std::vector<unsigned char> CacheHeader(unsigned count);

}  // namespace zfctest
