// What txhost shows, gathered from the manager into plain records so that
// the text and JSON reports can be written (and tested) without a catalog.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace txhost {

struct ItemView {
    bool placeholder = false;   // a module file the cache listed but this start-up did not find
    int effectNo = -1;
    std::string title, fileName;
    DWORD state = 0;            // 0 new, 1 listed, 2 changed, 3 confirmed
};

struct FolderView {
    std::string name;
    std::vector<ItemView> items;
};

// A module file in the effect folder that is not in the catalog, and why
// (probed by txhost the way registration runs, not by the manager).
struct RejectedView {
    std::string fileName;
    std::string reason;
};

struct CatalogView {
    std::string effectFolder;
    std::string cacheFile;
    int startResult = 0;        // vxInit's answer
    bool noCache = false;       // no cache file could be opened
    std::vector<FolderView> folders;
    std::vector<RejectedView> rejected;
    bool firstStart = false;    // no cache file was there before this start-up
};

// One effect's descriptor as the catalog serves it: title, description and
// type from the queries, group, file name and state from the gallery tree,
// and flags, option size and hardware value from a new instance of the
// effect (`instanceValues` false when none could be created).
struct EffectView {
    int effectNo = -1;
    std::string fileName, title, description, group;
    int type = -1;
    DWORD state = 0;
    bool instanceValues = false;
    DWORD flags = 0, optionSize = 0, hardwareValue = 0;
    std::string paramsText, paramsJson;   // the description (presets.h), or empty
};

// An error the manager recorded (or none), with what the host was doing.
struct ErrorView {
    std::string what;           // e.g. "the catalog could not be started"
    std::string detail;         // an extra sentence, may be empty
    bool recorded = false;
    DWORD code = 0, flag = 0, module = 0, area = 0, site = 0;
};

}  // namespace txhost
