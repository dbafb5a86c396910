// A started catalog for one test: the program's EFFECTS folder assembled
// from the fixture modules, a fresh application data folder, a host object
// and vxInit; vxEnd and the object's destruction when the test is done.
#pragma once
#include <windows.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>
#include "test_support.h"
#include "zfctxeff.h"

namespace qtest {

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

// The host object with its protected module handle look-up opened up.
class TestEffect : public CzTxEffect {
public:
    using CzTxEffect::vxGetDLLHandle;
};

// A fixture module (file name in the fixtures folder) and the name it gets
// in EFFECTS (the same when empty).
struct Placed {
    std::string fixture;
    std::string as;
};

std::string EffectsFolder();          // the program's EFFECTS folder, with backslash
std::string FixturePath(const std::string& fixture);
void ClearEffects();
bool Place(const Placed& module);

class Scenario {
public:
    explicit Scenario(const std::vector<std::string>& files);
    ~Scenario();

    // Creates the host object and starts the catalog; vxInit's answer.
    int start();
    // vxEnd and the object's destruction (also done by the destructor).
    void stop();

    TestEffect& fx() { return *fx_; }
    const std::string& appData() const { return appData_.path(); }
    // Writes "CompareFileSizeTime" into the application ini file.
    void compareFileSizeTime(bool on);

private:
    zfctest::ScratchFolder appData_;
    zfctest::ScopedEnv env_;
    std::unique_ptr<TestEffect> fx_;
};

// A GETEFF naming a module file and a stored title, as an editor keeps it.
GETEFF Instance(int effectNo, const char* fileName, const char* storedTitle);

// The effect number of a module file in a started catalog, or -1.
int EffectNumberOf(CzTxEffect& fx, const char* fileName);

}  // namespace qtest
