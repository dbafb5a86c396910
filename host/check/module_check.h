// txhost check: an effect module driven through its entries as the manager
// drives them, one report point at a time (pass, or fail and why).
#pragma once
#include <functional>
#include <string>

namespace txhost {

struct CheckPoint {
    std::string name;     // "info call 2", "tiles 4x3", ...
    bool pass = false;
    std::string detail;   // what was seen, or why it fails
    bool warn = false;    // passes, with something worth a look ("warn" in the report)
};

struct CheckSummary {
    bool loaded = false;
    int passed = 0, failed = 0;
};

// Runs every point on the module file at `path`, handing each point to
// `report` as soon as it is decided (a fault ends the process from inside
// a call, after the points before it have been reported).
CheckSummary CheckModule(const std::string& path, const std::function<void(const CheckPoint&)>& report);

// The report line of one point: "  pass  info call 1     null record: answer 1"
// ("warn" for a passing point with a warning).
std::string CheckLine(const CheckPoint& point);

}  // namespace txhost
