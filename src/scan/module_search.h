// The directory search of the effect folder as the catalog sees it: only
// names that fit a descriptor's szFileName (8.3, at most 12 characters) are
// module files; longer names are passed over, so that they can neither be
// registered under a cut name nor make every cache comparison fail.
#pragma once
#include <windows.h>

namespace zfc {

constexpr size_t kModuleNameMax = 12;

class ModuleSearch {
public:
    explicit ModuleSearch(const char* pattern);
    ~ModuleSearch();
    ModuleSearch(const ModuleSearch&) = delete;
    ModuleSearch& operator=(const ModuleSearch&) = delete;

    // Whether the search yielded a first match.
    bool found() const { return found_; }
    // The current match; after the search is exhausted, still its last one.
    const WIN32_FIND_DATAA& match() const { return current_; }
    // Advances; false when there is no further match.
    bool next();

private:
    bool readFitting(WIN32_FIND_DATAA* fd);
    HANDLE handle_;
    bool found_;
    WIN32_FIND_DATAA current_;
};

}  // namespace zfc
