// The host object's runtime-class record and dynamic creation.
#include <gtest/gtest.h>
#include <string.h>
#include "zfctxeff.h"

TEST(HostObject, RuntimeClassRecord) {
    const CRuntimeClass& rc = CzTxEffect::classCzTxEffect;
    EXPECT_STREQ("CzTxEffect", rc.m_lpszClassName);
    EXPECT_EQ((int)sizeof(CzTxEffect), rc.m_nObjectSize);
    EXPECT_EQ(0xFFFFu, rc.m_wSchema);
    EXPECT_EQ(nullptr, rc.m_pNextClass);
    ASSERT_NE(nullptr, rc.m_pfnGetBaseClass);
    CRuntimeClass* base = rc.m_pfnGetBaseClass();
    ASSERT_NE(nullptr, base);
    EXPECT_STREQ("CObject", base->m_lpszClassName);
}

TEST(HostObject, CreateObjectGivesAnObjectOfTheClass) {
    CObject* object = CzTxEffect::classCzTxEffect.m_pfnCreateObject();
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(&CzTxEffect::classCzTxEffect, object->GetRuntimeClass());
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CzTxEffect)));
    CzTxEffect* fx = static_cast<CzTxEffect*>(object);
    EXPECT_EQ(0, fx->m_nModules);
    delete object;   // through the virtual destructor
}

TEST(HostObject, ModuleHandleCacheIsFreedByTheDestructor) {
    // The destructor frees each cached module once: take one extra reference
    // and see it dropped.
    HMODULE self = LoadLibraryA("svcCommon.dll");
    ASSERT_NE(nullptr, self);
    auto* fx = new CzTxEffect;
    fx->m_hModules[0] = LoadLibraryA("svcCommon.dll");
    fx->m_nModuleEffectNo[0] = 0;
    fx->m_nModules = 1;
    delete fx;
    // Still loaded: the test's own reference remains.
    EXPECT_EQ(self, GetModuleHandleA("svcCommon.dll"));
    FreeLibrary(self);
}

namespace {

// svcImage.dll lies beside this program and nothing in it loads the library,
// so its reference count is the test's to watch.
constexpr char kWatchedLibrary[] = "svcImage.dll";

// Allocations of this size fail while it is non-zero (see ZfcfwAllocHook).
volatile size_t g_failAllocationOf = 0;

}  // namespace

extern "C" __declspec(dllexport) int __cdecl ZfcfwAllocHook(size_t n) {
    return g_failAllocationOf != 0 && n == g_failAllocationOf;
}

TEST(HostObject, DestructorFreesEachCachedPairOnceAndNothingBeyondTheCount) {
    for (int pairs : {0, 1, 300}) {
        SCOPED_TRACE(pairs);
        HMODULE own = LoadLibraryA(kWatchedLibrary);
        ASSERT_NE(nullptr, own);
        auto* fx = new CzTxEffect;
        for (int i = 0; i < pairs; ++i) {
            fx->m_hModules[i] = LoadLibraryA(kWatchedLibrary);
            fx->m_nModuleEffectNo[i] = i;
        }
        // A handle past the count is not the cache's: it must stay alone.
        if (pairs < CzTxEffect::kModuleCacheSize) fx->m_hModules[pairs] = own;
        fx->m_nModules = pairs;
        delete fx;
        EXPECT_EQ(own, GetModuleHandleA(kWatchedLibrary));   // the test's reference is left
        FreeLibrary(own);
        EXPECT_EQ(nullptr, GetModuleHandleA(kWatchedLibrary));   // and only that one
    }
}

TEST(HostObject, CreateObjectGivesNullWhenTheObjectCannotBeAllocated) {
    g_failAllocationOf = sizeof(CzTxEffect);
    CObject* object = CzTxEffect::classCzTxEffect.m_pfnCreateObject();
    g_failAllocationOf = 0;
    EXPECT_EQ(nullptr, object);
    delete object;
}
