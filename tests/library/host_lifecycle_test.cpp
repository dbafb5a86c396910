// What the host object's destructor releases, with and without a vxEnd
// before it: the process-wide catalog state and the object's module cache.
#include <gtest/gtest.h>
#include "catalog_state.h"
#include "test_support.h"
#include "zfctxeff.h"

using namespace zfctest;

namespace {

// Held by the module cache below; nothing else in this program loads it.
constexpr char kCachedLibrary[] = "svcImage.dll";

}  // namespace

TEST(HostLifecycle, DestructorReleasesTheCatalogStateAndTheCachedModules) {
    ScratchFolder appData("appdata");
    ScopedEnv env("ZFCTX_APPDATA_DIR", appData.path().c_str());
    EffectFolder effects;
    ASSERT_TRUE(effects.add("GOODA.TXE"));
    for (bool endFirst : {false, true}) {
        SCOPED_TRACE(endFirst ? "after vxEnd" : "without vxEnd");
        auto* fx = new CzTxEffect;
        char host[] = "C:\\Editor";
        ASSERT_EQ(1, fx->vxInit(host, 0));
        ZFCCATALOGSTATE before = CatalogState();
        ASSERT_EQ(1u, before.nEffects);
        ASSERT_NE(nullptr, before.pLuminance);   // built for the default mask
        if (endFirst) fx->vxEnd();
        fx->m_hModules[0] = LoadLibraryA(kCachedLibrary);
        ASSERT_NE(nullptr, fx->m_hModules[0]);
        fx->m_nModuleEffectNo[0] = 0;
        fx->m_nModules = 1;

        delete fx;
        ZFCCATALOGSTATE s = CatalogState();
        EXPECT_EQ(0u, s.nEffects);
        EXPECT_EQ(nullptr, s.hEffectTable);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(nullptr, s.pDefaultDIB[i]) << i;
        EXPECT_EQ(nullptr, s.pDefaultMask);
        EXPECT_EQ(nullptr, s.pLuminance);
        EXPECT_EQ(nullptr, GetModuleHandleA(kCachedLibrary));
        if (!endFirst) {
            // The pools are vxEnd's alone.
            EXPECT_EQ(1, s.nPools);
            CzTxEffect().vxEnd();
        }
    }
}
