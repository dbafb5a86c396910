/* The test effect module: one source whose entries behave as the module's
 * record asks (fixture_behaviour.h), written per fixture by
 * zfc_add_fixture_module (fixture_module.cmake) into fixture_variant.h.
 * Which of the entries below a module exports is its .def's business.
 * No runtime start-up code: only kernel32 is used.
 *
 * What a test cannot see from outside is counted in environment variables
 * of the process as decimal numbers: ZFCTX_FIXTURE_LOADS (loads of any
 * fixture module), ZFCFX_<NAME>_LOADS, _DEFAULTS and _OPTIONS; the defaults
 * entry also leaves the size of its block in ZFCFX_<NAME>_BLOCK. */
#include <windows.h>
#include "fixture_behaviour.h"
#include "fixture_module.h"
#include "fixture_variant.h"

static HINSTANCE g_self;
static RECORDERSTATE* g_state;   /* allocated by recorders only: it is big */

/* ---- counters in the environment ------------------------------------- */

static DWORD readCount(const char* name) {
    char text[16];
    DWORD n = GetEnvironmentVariableA(name, text, sizeof text);
    DWORD value = 0;
    if (n < sizeof text)
        for (DWORD i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (DWORD)(text[i] - '0');
    return value;
}

static void writeCount(const char* name, DWORD value) {
    char digits[12];
    char* p = digits + sizeof digits - 1;
    *p = 0;
    do {
        *--p = (char)('0' + value % 10);
        value /= 10;
    } while (value);
    SetEnvironmentVariableA(name, p);
}

/* ZFCFX_<NAME>_<event> */
static void eventName(char* name, const char* event) {
    lstrcpyA(name, "ZFCFX_");
    lstrcatA(name, g_fixture.name);
    lstrcatA(name, "_");
    lstrcatA(name, event);
}

static void bump(const char* event) {
    char name[64];
    eventName(name, event);
    writeCount(name, readCount(name) + 1);
}

static void setCount(const char* event, DWORD value) {
    char name[64];
    eventName(name, event);
    writeCount(name, value);
}

BOOL WINAPI TxeEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        g_self = instance;
        if (g_fixture.record) {
            g_state = (RECORDERSTATE*)VirtualAlloc(NULL, sizeof *g_state, MEM_COMMIT | MEM_RESERVE,
                                                   PAGE_READWRITE);
            if (!g_state) return FALSE;
        }
        writeCount("ZFCTX_FIXTURE_LOADS", readCount("ZFCTX_FIXTURE_LOADS") + 1);
        bump("LOADS");
    }
    if (reason == DLL_PROCESS_DETACH && g_state) VirtualFree(g_state, 0, MEM_RELEASE);
    /* The loader catches a fault in this code (Wine does): end the process
     * outright, as a runtime's abort would. */
    if (reason == DLL_PROCESS_DETACH && g_fixture.fault_call == 4) TerminateProcess(GetCurrentProcess(), 3);
    return TRUE;
}

/* ---- the floating-point state ---------------------------------------- */

static void meddleWithFpu(void) {
    if (!g_fixture.fpu_meddle) return;
    unsigned short cw;
    unsigned int mxcsr;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    cw = (unsigned short)((cw | 0x0C00) & ~0x0004);   /* RC = 11, ZM = 0 */
    /* A zero-divide flag left pending would trap at once when unmasked. */
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(cw));
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr | 0x6000u) & ~0x0200u;   /* RC = 11, ZM = 0 */
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
}

/* Exceptions left pending under unmasked control: the next waiting x87
 * instruction of whoever runs after the module traps.  No floating-point
 * instruction of the module runs after this. */
static void leaveFlagsPending(void) {
    if (!g_fixture.fpu_pending) return;
    DWORD which = readCount("ZFCFX_FPU_PENDING");
    unsigned short x87 = (unsigned short)(which & 0x3F);
    unsigned int sse = (which >> 8) & 0x3F;
    if (x87) {
        unsigned short env[14];
        __asm__ __volatile__("fnstenv %0" : "=m"(env));
        env[0] = (unsigned short)(env[0] & ~x87);   /* unmask */
        env[2] = (unsigned short)(env[2] | x87 | 0x8080);   /* flags, ES and B */
        __asm__ __volatile__("fldenv %0" : : "m"(env));
    }
    if (sse) {
        unsigned int mxcsr;
        __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
        mxcsr = (mxcsr & ~(sse << 7)) | sse;
        __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
    }
}

/* ---- the descriptor --------------------------------------------------- */

/* A text into its field: cut and zero-filled, or (no_nul) the whole field
 * of the text's first letter. */
static void putText(char* field, int width, const char* text) {
    int i = 0;
    if (g_fixture.no_nul) {
        for (; i < width; ++i) field[i] = text[0] ? text[0] : 'X';
        return;
    }
    for (; i + 1 < width && text[i]; ++i) field[i] = text[i];
    for (; i < width; ++i) field[i] = 0;
}

/* Title from the module's own base name: "FX123.TXE" -> "FX123". */
static void nameTitle(EFFDESC* d) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(g_self, path, sizeof path);
    DWORD start = n;
    while (start > 0 && path[start - 1] != '\\') --start;
    char base[40];
    int k = 0;
    for (DWORD i = start; i < n && path[i] != '.' && k < 39; ++i) base[k++] = path[i];
    base[k] = 0;
    putText(d->szTitle, sizeof d->szTitle, base);
    putText(d->szGroupName, sizeof d->szGroupName, "Bench 0");
    d->szGroupName[6] = k ? base[k - 1] : '0';
}

static void fillDescriptor(EFFDESC* d) {
    DWORD n = (DWORD)g_fixture.number;
    putText(d->szGroupName, sizeof d->szGroupName, g_fixture.group);
    putText(d->szTitle, sizeof d->szTitle, g_fixture.title);
    putText(d->szDescription, sizeof d->szDescription, g_fixture.desc);
    if (g_fixture.name_title) nameTitle(d);
    d->nTEType = g_fixture.depend ? g_fixture.depend() : g_fixture.type;
    d->dwDescValue1 = n ? 0x11110000u + n : 0x11111111u;
    d->dwDefaultParam0 = n ? 0x33000000u + n : 0x22222222u;
    d->dwDescValue2 = n ? 0x22220000u + n : 0x44444444u;
    d->dwEffectFlags = g_fixture.flags;
    d->dwDefaultFlags = g_fixture.default_flags;
    d->dwHWEffect = g_fixture.hw_effect;
    d->cbOptionData = g_fixture.option_bytes;
    d->nInterfaceVersion = g_fixture.version;
    if (g_fixture.padding) d->reserved268[0] = (BYTE)g_fixture.padding[0];
    if (g_fixture.reserved) {
        for (int i = 0; i < 4; ++i) d->reserved208[i] = (BYTE)(0xA0 + i);
        for (int i = 0; i < 28; ++i) d->reserved220[i] = (BYTE)(0xB0 + i);
        for (int i = 0; i < 32; ++i) d->reserved268[i] = (BYTE)(0xC0 + i);
    }
    if (g_fixture.claim) putText(d->szFileName, sizeof d->szFileName, g_fixture.claim);
    if (g_fixture.no_nul_name)
        for (int i = 0; i < (int)sizeof d->szFileName; ++i) d->szFileName[i] = 'F';
    if (g_fixture.numbers) {
        d->nEffectNo = 77;
        d->nEffectNoCopy = 78;
    }
}

/* Nothing catches this fault: no handler of the manager or the system
 * loader is around an info call. */
static void faultIn(int call) {
    if (call == g_fixture.fault_call) *(volatile int*)0 = call;
}

int __cdecl TxEffectInfo(EFFDESC* d) {
    meddleWithFpu();
    leaveFlagsPending();
    if (!d) {
        faultIn(1);
        return g_fixture.fail_call == 1 ? 0 : 1;
    }
    int call3 = d->szFileName[0] != 0;
    faultIn(call3 ? 3 : 2);
    if (g_fixture.fail_call == (call3 ? 3 : 2)) return 0;
    if ((g_fixture.blank || g_fixture.bare_call2) && !call3) {
        d->nInterfaceVersion = g_fixture.version;
        return g_fixture.call2_result;
    }
    if (!g_fixture.blank) fillDescriptor(d);
    for (int i = 0; i < g_fixture.overrun; ++i) ((volatile BYTE*)d)[sizeof *d + i] = 0x5A;
    return call3 ? g_fixture.call3_result : g_fixture.call2_result;
}

/* What the module without an info entry exports instead. */
int __cdecl FxSomethingElse(void) { return TxEffectInfo(NULL); }

/* ---- defaults --------------------------------------------------------- */

int __cdecl TxEffectDefaults(void* block) {
    BYTE* b = (BYTE*)block;
    for (int i = 0; i < g_fixture.option_bytes; ++i) b[i] = (BYTE)(0xC0 + i);
    for (int i = 0; i < g_fixture.defaults_overrun; ++i) ((volatile BYTE*)b)[g_fixture.option_bytes + i] = 0x5A;
    bump("DEFAULTS");
    setCount("BLOCK", (DWORD)g_fixture.option_bytes);
    meddleWithFpu();
    return 0;
}

/* ---- render ----------------------------------------------------------- */

/* The editor's options record as the manager's header lays it out. */
typedef DWORD(__cdecl* FX_CALLBACK)(DWORD, DWORD, DWORD, DWORD);
typedef struct FX_OPTIONDATA {
    DWORD dwHost[3];
    DWORD dwCallbackValue;
    FX_CALLBACK pfnCallback;
} FX_OPTIONDATA;

static int answerOptions(void* block) {
    FX_OPTIONDATA* o = (FX_OPTIONDATA*)block;
    bump("OPTIONS");
    if (o->pfnCallback) {
        o->dwHost[0] = o->pfnCallback(0, 0, 0, 4);
        o->dwHost[1] = o->pfnCallback(7, 0, 0, 4);
        o->dwHost[2] = o->pfnCallback(0, 0, 0, 3);
    }
    return 0x600D0000 + g_fixture.number;
}

/* The mask rows of the whole target, as the first tile of a frame sees them. */
static void recordMask(const VXAPPLYPARAM* b) {
    if (!b->pMaskBits || b->nTileX != 0 || b->nTileY != 0 || !b->pTargetHeader) return;
    LONG stride = (b->pTargetHeader->biWidth + 3) & ~3;
    LONG n = stride * b->pTargetHeader->biHeight;
    if (n <= 0 || n > RECORDER_MAX_MASK) return;
    CopyMemory(g_state->mask, b->pMaskBits, (SIZE_T)n);
    g_state->nMaskBytes = n;
    if (g_state->bScribble) FillMemory(b->pMaskBits, (SIZE_T)n, g_state->bScribble);
}

static int record(const VXAPPLYPARAM* b, int hostValue) {
    LONG call = ++g_state->nCalls;
    if (call <= RECORDER_MAX_CALLS) {
        g_state->blocks[call - 1] = *b;
        g_state->hostValues[call - 1] = hostValue;
        g_state->resultsSeen[call - 1] = b->pHostResult ? *b->pHostResult : 0;
    }
    recordMask(b);
    if (g_state->dwWriteResult && b->pHostResult) *b->pHostResult = g_state->dwWriteResult;
    return call == g_state->nFailAt ? -1 : g_state->nAnswer;
}

RECORDERSTATE* __cdecl RecorderState(void) { return g_state; }

int __cdecl TxEffectRender(int command, void* block, int hostValue) {
    meddleWithFpu();
    if (g_fixture.options && command == TXE_CMD_OPTIONS) return answerOptions(block);
    if (g_fixture.record && command == TXE_CMD_RENDER) return record((const VXAPPLYPARAM*)block, hostValue);
    return 0;
}
