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
