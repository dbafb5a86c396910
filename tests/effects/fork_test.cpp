// The modules' fork-join (effects/common/txe_fork.h), linked into this
// program, and through the shipped modules: bands that cover the tile once,
// small tiles on the calling thread, workers with the caller's
// floating-point control state, and no thread left inside a module that is
// freed right after a render call.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include <map>
#include <set>
#include <vector>
#include "module_registry.h"
#include "test_support.h"
#include "txe_fork.h"

using namespace fxtest;

namespace {

// The facility as a module would have it after loading with these settings.
class ForkSettings {
public:
    ForkSettings(const char* threads, const char* bandPixels)
        : threads_("ZFCTX_TXE_THREADS", threads), pixels_("ZFCTX_TXE_BAND_PIXELS", bandPixels) {
        TxeChooseThreads();
    }
    ~ForkSettings() { TxeReleaseThreads(); }
private:
    zfctest::ScopedEnv threads_, pixels_;
};

TxeTile tileOf(LONG width, LONG height, LONG y0, LONG y1) {
    TxeTile t{};
    t.frameWidth = width;
    t.frameHeight = height;
    t.x0 = 0;
    t.x1 = width;
    t.y0 = y0;
    t.y1 = y1;
    return t;
}

struct BandRecord {
    LONG y0, y1;
    DWORD thread;
    int slot;
    unsigned short x87;
    unsigned mxcsr;
};

struct Recorder {
    CRITICAL_SECTION lock;
    std::vector<BandRecord> bands;
    DWORD pause = 0;   // ms each band takes, so that workers get some
    Recorder() { InitializeCriticalSection(&lock); }
    ~Recorder() { DeleteCriticalSection(&lock); }
};

void recordBand(const TxeTile& band, const void* context) {
    Recorder& r = *const_cast<Recorder*>(static_cast<const Recorder*>(context));
    BandRecord b{band.y0, band.y1, GetCurrentThreadId(), TxeSlot(), 0, 0};
    __asm__ volatile("fnstcw %0" : "=m"(b.x87));
    __asm__ volatile("stmxcsr %0" : "=m"(b.mxcsr));
    if (r.pause) Sleep(r.pause);
    EnterCriticalSection(&r.lock);
    r.bands.push_back(b);
    LeaveCriticalSection(&r.lock);
}

// Every row of [y0, y1) in exactly one band, each band whole rows in order.
void expectCovered(const std::vector<BandRecord>& bands, LONG y0, LONG y1) {
    std::vector<int> hits(y1 - y0, 0);
    for (const BandRecord& b : bands) {
        ASSERT_LE(y0, b.y0);
        ASSERT_LT(b.y0, b.y1);
        ASSERT_LE(b.y1, y1);
        for (LONG y = b.y0; y < b.y1; ++y) ++hits[y - y0];
    }
    for (LONG y = y0; y < y1; ++y) EXPECT_EQ(1, hits[y - y0]) << "row " << y;
}

TEST(ForkJoin, BandsCoverTheTileOnceAndSmallTilesStayOnTheCaller) {
    const struct {
        const char* threads;
        const char* bandPixels;
        LONG width, y0, y1;
        int perThread;
        size_t bands;
    } cases[] = {
        {"1", "1", 50, 0, 40, 4, 1},         // one thread: today's behaviour
        {"2", "1", 50, 3, 40, 4, 8},         // four bands a thread
        {"3", "1", 50, 0, 61, 4, 12},
        {"3", "1", 50, 0, 61, 1, 3},         // one band a thread
        {"16", "1", 50, 10, 21, 4, 11},      // more threads than rows: a row each
        {"8", "500", 50, 0, 40, 4, 16},      // 2000 pixels wake four threads
        {"8", "500", 50, 0, 40, 1, 4},
        {"8", "2001", 50, 0, 40, 4, 1},      // too small to cut
        {"8", nullptr, 97, 0, 61, 4, 1},     // the default band size keeps small frames whole
    };
    for (const auto& c : cases) {
        ForkSettings settings(c.threads, c.bandPixels);
        Recorder r;
        const TxeTile tile = tileOf(c.width, 100, c.y0, c.y1);
        EXPECT_EQ((int)c.bands, TxeBandCount(tile, c.perThread)) << c.threads << " threads";
        TxeRenderBands(tile, recordBand, &r, c.perThread);
        ASSERT_EQ(c.bands, r.bands.size()) << c.threads << " threads, " << c.bandPixels << " pixels";
        expectCovered(r.bands, c.y0, c.y1);
        if (c.bands == 1) {
            EXPECT_EQ(GetCurrentThreadId(), r.bands[0].thread);
        }
    }
}

TEST(ForkJoin, ThreadCountIsTheProcessorsUnlessTheEnvironmentSetsIt) {
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    int processors = 0;
    for (DWORD_PTR m = process; m; m &= m - 1) ++processors;
    const struct {
        const char* value;
        int threads;
    } cases[] = {{nullptr, processors}, {"", processors},  {"0", processors}, {"x", processors},
                 {"1", 1},              {"3", 3},          {"64", 64},        {"1000", 64}};
    for (const auto& c : cases) {
        ForkSettings settings(c.value, nullptr);
        EXPECT_EQ(c.threads, TxeThreads()) << (c.value ? c.value : "(unset)");
    }
}

// Workers take the caller's rounding and precision, whatever the pool's
// threads had, and the caller's own state is left as it was.
TEST(ForkJoin, WorkersRunWithTheCallersFloatingPointState) {
    ForkSettings settings("8", "1");
    unsigned short savedX87;
    unsigned savedMxcsr;
    __asm__ volatile("fnstcw %0" : "=m"(savedX87));
    __asm__ volatile("stmxcsr %0" : "=m"(savedMxcsr));
    const struct {
        unsigned short x87;
        unsigned mxcsr;
    } states[] = {
        {0x027F, 0x1F80},   // the usual: double precision, round to nearest
        {0x0C7F, 0x5F80},   // x87 truncates at single precision; SSE rounds up
        {0x047F, 0xBF80},   // both round down; SSE flushes to zero
        {0x0F7F, 0x7FC0},   // extended precision; both truncate, denormals are zero
    };
    for (const auto& s : states) {
        __asm__ volatile("fldcw %0" : : "m"(s.x87));
        __asm__ volatile("ldmxcsr %0" : : "m"(s.mxcsr));
        Recorder r;
        r.pause = 2;
        TxeRenderBands(tileOf(4, 64, 0, 64), recordBand, &r);
        unsigned short afterX87;
        unsigned afterMxcsr;
        __asm__ volatile("fnstcw %0" : "=m"(afterX87));
        __asm__ volatile("stmxcsr %0" : "=m"(afterMxcsr));
        __asm__ volatile("fldcw %0" : : "m"(savedX87));
        __asm__ volatile("ldmxcsr %0" : : "m"(savedMxcsr));
        EXPECT_EQ(s.x87, afterX87);
        EXPECT_EQ(s.mxcsr, afterMxcsr);
        ASSERT_EQ(32u, r.bands.size());
        std::set<DWORD> threads;
        std::map<int, DWORD> slots;
        for (const BandRecord& b : r.bands) {
            threads.insert(b.thread);
            EXPECT_EQ(b.thread, slots.emplace(b.slot, b.thread).first->second) << "slot " << b.slot
                << " ran on two threads";
            EXPECT_LT(b.slot, 8);
            EXPECT_EQ(b.thread == GetCurrentThreadId(), b.slot == 0);
            EXPECT_EQ(s.x87, b.x87) << std::hex << "band at row " << std::dec << b.y0;
            EXPECT_EQ(s.mxcsr, b.mxcsr) << std::hex << "band at row " << std::dec << b.y0;
        }
        EXPECT_GT(threads.size(), 1u) << "no band ran on a worker";
        EXPECT_EQ(0, TxeSlot());
    }
}

// A pool thread's control state as its own work finds it.
struct PoolState {
    CRITICAL_SECTION lock;
    std::map<DWORD, std::pair<unsigned short, unsigned>> byThread;
    PoolState() { InitializeCriticalSection(&lock); }
    ~PoolState() { DeleteCriticalSection(&lock); }
};

VOID CALLBACK notePoolState(PTP_CALLBACK_INSTANCE, PVOID context, PTP_WORK) {
    PoolState& s = *static_cast<PoolState*>(context);
    unsigned short x87;
    unsigned mxcsr;
    __asm__ volatile("fnstcw %0" : "=m"(x87));
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    Sleep(2);   // so that the work spreads over the pool's threads
    EnterCriticalSection(&s.lock);
    s.byThread[GetCurrentThreadId()] = {x87, mxcsr};
    LeaveCriticalSection(&s.lock);
}

// Other work the process gives the pool's threads, from a caller in the
// usual state: the threads' control state as that work finds it.
PoolState PoolThreadsNow() {
    PoolState s;
    PTP_WORK work = CreateThreadpoolWork(notePoolState, &s, nullptr);
    if (!work) return s;
    for (int i = 0; i < 64; ++i) SubmitThreadpoolWork(work);
    WaitForThreadpoolWorkCallbacks(work, FALSE);
    CloseThreadpoolWork(work);
    return s;
}

// The workers give back their own state when their bands are done: the
// editor's other pool work must not inherit a render's rounding and
// precision.
TEST(ForkJoin, WorkersGiveBackTheirOwnFloatingPointState) {
    ForkSettings settings("8", "1");
    const PoolState before = PoolThreadsNow();
    ASSERT_FALSE(before.byThread.empty());
    const auto usual = before.byThread.begin()->second;
    unsigned short savedX87;
    unsigned savedMxcsr;
    __asm__ volatile("fnstcw %0" : "=m"(savedX87));
    __asm__ volatile("stmxcsr %0" : "=m"(savedMxcsr));
    const unsigned short oddX87 = 0x0C7F;   // truncating, single precision
    const unsigned oddMxcsr = 0x7FC0;       // truncating, denormals are zero
    __asm__ volatile("fldcw %0" : : "m"(oddX87));
    __asm__ volatile("ldmxcsr %0" : : "m"(oddMxcsr));
    Recorder r;
    r.pause = 2;
    TxeRenderBands(tileOf(4, 64, 0, 64), recordBand, &r);
    __asm__ volatile("fldcw %0" : : "m"(savedX87));
    __asm__ volatile("ldmxcsr %0" : : "m"(savedMxcsr));
    std::set<DWORD> workers;
    for (const BandRecord& b : r.bands)
        if (b.thread != GetCurrentThreadId()) workers.insert(b.thread);
    ASSERT_FALSE(workers.empty()) << "no band ran on a worker";

    const PoolState after = PoolThreadsNow();
    size_t workersSeen = 0;
    for (const auto& t : after.byThread) {
        workersSeen += workers.count(t.first);
        EXPECT_EQ(usual.first, t.second.first) << std::hex << "x87 of pool thread " << t.first;
        EXPECT_EQ(usual.second, t.second.second) << std::hex << "MXCSR of pool thread " << t.first;
    }
    EXPECT_GT(workersSeen, 0u) << "the later work ran on none of the render's workers";
}

// The instruction pointers of the process's other threads, each stopped
// while it is read.
std::vector<DWORD> otherThreadsAt() {
    std::vector<DWORD> at;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return at;
    THREADENTRY32 te{};
    te.dwSize = sizeof te;
    for (BOOL more = Thread32First(snap, &te); more; more = Thread32Next(snap, &te)) {
        if (te.th32OwnerProcessID != GetCurrentProcessId() || te.th32ThreadID == GetCurrentThreadId())
            continue;
        HANDLE h = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, te.th32ThreadID);
        if (!h) continue;
        if (SuspendThread(h) != (DWORD)-1) {
            CONTEXT c{};
            c.ContextFlags = CONTEXT_CONTROL;
            if (GetThreadContext(h, &c)) at.push_back(c.Eip);
            ResumeThread(h);
        }
        CloseHandle(h);
    }
    CloseHandle(snap);
    return at;
}

// Every shipped module, loaded, rendering a frame in many bands and freed
// at once, a few times over: no thread is left in the module's code (a
// worker still running there would fault once the code is unmapped).
TEST(ForkJoin, AModuleFreedRightAfterARenderLeavesNoThreadInIt) {
    zfctest::ScopedEnv threads("ZFCTX_TXE_THREADS", "8"), pixels("ZFCTX_TXE_BAND_PIXELS", "1");
    Image a = PatternA(160, 90), b = PatternB(160, 90);
    for (int round = 0; round < 3; ++round)
        for (const ModuleEntry& entry : ShippedModules()) {
            std::vector<BYTE> mask = MaskFor(entry, 160, 90);
            DWORD_PTR base = 0, end = 0;
            {
                Module m(entry.file);
                ASSERT_TRUE(m.loaded()) << entry.file;
                base = (DWORD_PTR)m.handle();
                const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
                    base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
                end = base + nt->OptionalHeader.SizeOfImage;
                Image t(160, 90);
                ASSERT_EQ(1, RenderTiled(m, t, a, b, 0.5f, entry.variants[0], 1, 1,
                                         mask.empty() ? nullptr : mask.data()));
            }
            MEMORY_BASIC_INFORMATION mbi{};
            ASSERT_NE(0u, VirtualQuery(reinterpret_cast<void*>(base), &mbi, sizeof mbi));
            // Wine may keep the range reserved; its code is gone either way.
            EXPECT_NE((DWORD)MEM_COMMIT, mbi.State) << entry.file << " is still mapped";
            for (DWORD eip : otherThreadsAt())
                EXPECT_FALSE(eip >= base && eip < end) << "a thread runs in freed " << entry.file;
        }
}

}  // namespace
