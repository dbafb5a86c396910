/*
 * Wraps FindFirstFileA and FindNextFileA so that the caller sees only matches with a short enough
 * file name. The constructor already stands on the first such match, and next() moves on from
 * there.
 */
#include "module_search.h"
#include <string.h>

namespace zfc {

namespace {

bool fits(const WIN32_FIND_DATAA& fd) {
    return strnlen(fd.cFileName, sizeof fd.cFileName) <= kModuleNameMax;
}

}  // namespace

ModuleSearch::ModuleSearch(const char* pattern) : handle_(INVALID_HANDLE_VALUE), found_(false) {
    memset(&current_, 0, sizeof current_);
    WIN32_FIND_DATAA fd;
    handle_ = FindFirstFileA(pattern, &fd);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    found_ = fits(fd) || readFitting(&fd);
    if (found_) current_ = fd;
}

ModuleSearch::~ModuleSearch() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
}

bool ModuleSearch::readFitting(WIN32_FIND_DATAA* fd) {
    while (FindNextFileA(handle_, fd))
        if (fits(*fd)) return true;
    return false;
}

bool ModuleSearch::next() {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    WIN32_FIND_DATAA fd;
    // Read into a local record, so that a search that runs out leaves current_ at the last fitting
    // match.
    if (!readFitting(&fd)) return false;
    current_ = fd;
    return true;
}

}  // namespace zfc
