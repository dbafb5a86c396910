#include "txe_fork.h"

namespace {

int gThreads = 1;
long gBandPixels = kTxeBandPixels;
DWORD gSlotIndex = TLS_OUT_OF_INDEXES;
DWORD gStateIndex = TLS_OUT_OF_INDEXES;
bool gHasSse = false;

// A whole number from the environment, or `fallback` when unset or not one.
long environmentNumber(const char* name, long fallback) {
    char text[16];
    DWORD n = GetEnvironmentVariableA(name, text, sizeof text);
    if (n == 0 || n >= sizeof text) return fallback;
    long value = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9' || value > 100000000) return fallback;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int processorsOfProcess() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || !process) return 1;
    int n = 0;
    for (; process; process &= process - 1) ++n;
    return n;
}

// The calling thread's floating-point control state.
struct FpState {
    unsigned short x87 = 0;
    unsigned mxcsr = 0;
};

FpState currentFpState() {
    FpState s;
    __asm__ volatile("fnstcw %0" : "=m"(s.x87));
    if (gHasSse) __asm__ volatile("stmxcsr %0" : "=m"(s.mxcsr));
    return s;
}

void loadFpState(const FpState& s) {
    __asm__ volatile("fldcw %0" : : "m"(s.x87));
    if (gHasSse) __asm__ volatile("ldmxcsr %0" : : "m"(s.mxcsr));
}

struct Job {
    const TxeTile* tile;
    TxeBandRenderer render;
    const void* context;
    LONG bands;
    volatile LONG nextBand;   // bands are taken in turn by whoever is free
    volatile LONG nextSlot;   // working state of the workers: 1, 2, ...
    FpState fp;
    void* state;              // the caller's call state (TxeCallState)
};

// Takes bands until none is left.
void runBands(Job& job, int slot) {
    TlsSetValue(gSlotIndex, reinterpret_cast<void*>((INT_PTR)slot));
    const TxeTile& t = *job.tile;
    const long long rows = t.y1 - t.y0;
    for (;;) {
        const LONG b = InterlockedIncrement(&job.nextBand) - 1;
        if (b >= job.bands) break;
        TxeTile band = t;
        band.y0 = t.y0 + (LONG)(rows * b / job.bands);
        band.y1 = t.y0 + (LONG)(rows * (b + 1) / job.bands);
        job.render(band, job.context);
    }
    TlsSetValue(gSlotIndex, nullptr);
}

TXE_REALIGN_STACK VOID CALLBACK worker(PTP_CALLBACK_INSTANCE, PVOID context, PTP_WORK) {
    Job& job = *static_cast<Job*>(context);
    const FpState own = currentFpState();
    loadFpState(job.fp);
    // A caller without call state leaves the worker its own (kept per pool
    // thread), so a band never borrows another call's.
    void* ownState = TxeCallState();
    if (job.state) TxeSetCallState(job.state);
    runBands(job, InterlockedIncrement(&job.nextSlot));
    if (job.state) TxeSetCallState(ownState);
    loadFpState(own);
}

}  // namespace

void TxeChooseThreads() {
    __builtin_cpu_init();
    gHasSse = __builtin_cpu_supports("sse");
    long threads = environmentNumber("ZFCTX_TXE_THREADS", 0);
    if (threads < 1) threads = processorsOfProcess();
    gThreads = threads < kTxeMaxThreads ? (int)threads : kTxeMaxThreads;
    const long pixels = environmentNumber("ZFCTX_TXE_BAND_PIXELS", kTxeBandPixels);
    gBandPixels = pixels > 0 ? pixels : 1;
    gSlotIndex = TlsAlloc();
    if (gSlotIndex == TLS_OUT_OF_INDEXES) gThreads = 1;
    if (gStateIndex == TLS_OUT_OF_INDEXES) gStateIndex = TlsAlloc();
}

void TxeReleaseThreads() {
    if (gSlotIndex != TLS_OUT_OF_INDEXES) TlsFree(gSlotIndex);
    gSlotIndex = TLS_OUT_OF_INDEXES;
    if (gStateIndex != TLS_OUT_OF_INDEXES) TlsFree(gStateIndex);
    gStateIndex = TLS_OUT_OF_INDEXES;
    gThreads = 1;
}

void* TxeCallState() { return gStateIndex == TLS_OUT_OF_INDEXES ? nullptr : TlsGetValue(gStateIndex); }

bool TxeSetCallState(void* state) {
    return gStateIndex != TLS_OUT_OF_INDEXES && TlsSetValue(gStateIndex, state);
}

int TxeThreads() { return gThreads; }

int TxeSlot() {
    if (gSlotIndex == TLS_OUT_OF_INDEXES) return 0;
    return (int)reinterpret_cast<INT_PTR>(TlsGetValue(gSlotIndex));
}

namespace {

// Threads worth waking for the tile: one per kTxeBandPixels pixels, at most
// one per row.
int workingThreads(const TxeTile& tile) {
    const long long rows = tile.y1 - tile.y0;
    long long n = rows * (tile.x1 - tile.x0) / gBandPixels;
    if (n > gThreads) n = gThreads;
    if (n > rows) n = rows;
    return (int)n;
}

}  // namespace

int TxeBandCount(const TxeTile& tile, int bandsPerThread) {
    const long long rows = tile.y1 - tile.y0;
    const long long threads = workingThreads(tile);
    if (threads < 2) return 1;
    const long long bands = threads * (bandsPerThread > 1 ? bandsPerThread : 1);
    return bands < rows ? (int)bands : (int)rows;
}

void TxeRenderBands(const TxeTile& tile, TxeBandRenderer render, const void* context, int bandsPerThread) {
    const int bands = TxeBandCount(tile, bandsPerThread);
    if (bands > 1) {
        Job job{&tile, render, context, bands, 0, 0, currentFpState(), TxeCallState()};
        PTP_WORK work = CreateThreadpoolWork(worker, &job, nullptr);
        if (work) {
            const int workers = workingThreads(tile) - 1;
            for (int i = 0; i < workers; ++i) SubmitThreadpoolWork(work);
            runBands(job, 0);
            // Returns once every callback has returned: no worker is left
            // inside the module.  (Dropping the callbacks that have not
            // started would save their wake-up, but under Wine that costs
            // some 250 microseconds more than waiting for them.)
            WaitForThreadpoolWorkCallbacks(work, FALSE);
            CloseThreadpoolWork(work);
            return;
        }
    }
    render(tile, context);
}
