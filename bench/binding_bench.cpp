// Deferred binding costs: the first call of a function (library load and
// resolution, with and without the hook variable) and a call through a bound
// slot against a call through a plain function pointer.  Prints medians.
#include <windows.h>
#include <stdio.h>
#include <algorithm>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "library/services.h"

namespace {

using bench::Median;
using bench::Now;

// Puts svcBase's slots and handle back to their unbound state.
void Unbind(const std::vector<FARPROC>& stubs) {
    const zfc::binding::ImportDescriptor& d = zfc::svc::kBaseLibrary;
    for (size_t i = 0; i < stubs.size(); ++i) d.functionSlots[i] = stubs[i];
    if (*d.handleSlot) FreeLibrary(*d.handleSlot);
    *d.handleSlot = nullptr;
}

FARPROC WINAPI SilentHook(DWORD, zfc::binding::BindingRecord*) { return nullptr; }
zfc::binding::HostHookTable g_table = {&SilentHook, &SilentHook};

double FirstCall(const std::vector<FARPROC>& stubs) {
    std::vector<double> runs;
    for (int i = 0; i < 30; ++i) {
        Unbind(stubs);
        double t0 = Now();
        zfc::svc::FreeImageBuffer(nullptr);
        runs.push_back(Now() - t0);
    }
    return Median(runs);
}

}  // namespace

int main() {
    const zfc::binding::ImportDescriptor& d = zfc::svc::kBaseLibrary;
    std::vector<FARPROC> stubs(d.functionSlots, d.functionSlots + zfc::svc::kBaseSlotCount);

    SetEnvironmentVariableA(zfc::binding::kHookVariable, nullptr);
    double plainFirst = FirstCall(stubs);
    std::string value = std::to_string(reinterpret_cast<UINT_PTR>(&g_table));
    SetEnvironmentVariableA(zfc::binding::kHookVariable, value.c_str());
    double hookedFirst = FirstCall(stubs);
    SetEnvironmentVariableA(zfc::binding::kHookVariable, nullptr);

    zfc::svc::FreeImageBuffer(nullptr);   // bound from here on
    auto direct = reinterpret_cast<PFN_FreeImageBuffer>(
        reinterpret_cast<void (*)()>(GetProcAddress(*d.handleSlot, "FreeImageBuffer")));
    volatile PFN_FreeImageBuffer opaque = direct;
    const int calls = 2000000;
    std::vector<double> seam, pointer;
    for (int r = 0; r < 9; ++r) {
        double t0 = Now();
        for (int i = 0; i < calls; ++i) zfc::svc::FreeImageBuffer(nullptr);
        double t1 = Now();
        for (int i = 0; i < calls; ++i) opaque(nullptr);
        double t2 = Now();
        seam.push_back((t1 - t0) / calls);
        pointer.push_back((t2 - t1) / calls);
    }
    printf("first call, no hook variable     %8.1f us\n", plainFirst * 1e6);
    printf("first call, hook table set       %8.1f us\n", hookedFirst * 1e6);
    printf("bound call through the seam      %8.2f ns\n", Median(seam) * 1e9);
    printf("call through a function pointer  %8.2f ns\n", Median(pointer) * 1e9);
    printf("ratio seam / pointer             %8.2f\n", Median(seam) / Median(pointer));
    return 0;
}
