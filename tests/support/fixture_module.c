/* The test effect module: one source whose entries behave as the compile
 * definitions below ask, built once per fixture by zfc_add_fixture_module
 * (tests/support/fixtures.cmake).  No runtime start-up code: only kernel32
 * is used.
 *
 * What it says of itself
 *   FX_NAME "N"                 its file's base name (set by the CMake function)
 *   FX_GROUP, FX_TITLE, FX_DESC texts of the descriptor
 *   FX_NUMBER n                 numbered values: type n, 0x11110000 + n,
 *                               0x33000000 + n, 0x22220000 + n, flags 0 and
 *                               default flags 0; without it 7, 0x11111111,
 *                               0x22222222, 0x44444444, 0x80 and 0x33
 *   FX_TYPE t                   nTEType
 *   FX_FLAGS f, FX_DEFAULT_FLAGS f, FX_HW_EFFECT v, FX_OPTION_BYTES n
 *   FX_VERSION v                interface version it leaves (40)
 *   FX_NAME_TITLE               title = own base name, group "Bench " + its last digit
 * How its info entry answers (call 1: null record; call 2: a record without
 * a file name; call 3: the table slot, file name filled in)
 *   FX_FAIL_CALL n              answer 0 to call n (1, 2 or 3)
 *   FX_FAULT_CALL n             call n writes to address 0: an access
 *                               violation that ends the process
 *   FX_CALL2_RESULT r, FX_CALL3_RESULT r   the other answers (1)
 *   FX_BLANK                    call 3 writes nothing at all
 *   FX_BARE_CALL2               call 2 writes the interface version alone
 *   FX_RESERVED                 writes a byte pattern into the reserved fields
 *   FX_CLAIM "NAME"             writes another module's file name
 *   FX_NO_NUL                   texts fill their fields, no NUL, with each
 *                               text's first letter ('X' for an empty one)
 *   FX_NO_NUL_NAME              the file name too, with 'F'
 *   FX_NUMBERS                  writes 77 / 78 into nEffectNo / nEffectNoCopy
 *   FX_NO_INFO                  exports no info entry
 *   FX_PADDING n                n bytes of padding: a bigger file
 *   FX_DEPEND                   imports a function of FXDEP.DLL (its value is the type)
 * Its other entries
 *   FX_RENDER                   a render entry answering 0
 *   FX_OPTIONS                  ... whose options request asks the callback for
 *                               both preview pictures and for request 3, leaves
 *                               the answers in the record's first three words
 *                               and answers 0x600D0000 + FX_NUMBER
 *   FX_RECORD                   ... which keeps every render block it receives
 *                               (fixture_module.h, export RecorderState)
 *   FX_DEFAULTS                 a defaults entry: option byte i is 0xC0 + i
 *   FX_FPU_MEDDLE               every entry leaves x87 and SSE rounding toward
 *                               zero and their zero-divide exception unmasked
 *
 * What a test cannot see from outside is counted in environment variables
 * of the process as decimal numbers: ZFCTX_FIXTURE_LOADS (loads of any
 * fixture module), ZFCFX_<NAME>_LOADS, _DEFAULTS and _OPTIONS; the defaults
 * entry also leaves the size of its block in ZFCFX_<NAME>_BLOCK. */
#include <windows.h>
#include "fixture_module.h"

#ifndef FX_NAME
#error "FX_NAME names the module"
#endif
#ifndef FX_GROUP
#define FX_GROUP "Fixtures"
#endif
#ifndef FX_TITLE
#define FX_TITLE "Fixture"
#endif
#ifndef FX_DESC
#define FX_DESC "A test effect module"
#endif
#ifdef FX_NUMBER
#define FX_VALUES(type, v1, p0, v2) (FX_NUMBER), 0x11110000u + (FX_NUMBER), \
    0x33000000u + (FX_NUMBER), 0x22220000u + (FX_NUMBER)
#define FX_FLAGS_DEFAULT 0u
#define FX_DEFAULT_FLAGS_DEFAULT 0u
#else
#define FX_NUMBER 0
#define FX_VALUES(type, v1, p0, v2) type, v1, p0, v2
#define FX_FLAGS_DEFAULT 0x80u
#define FX_DEFAULT_FLAGS_DEFAULT 0x33u
#endif
#ifndef FX_FLAGS
#define FX_FLAGS FX_FLAGS_DEFAULT
#endif
#ifndef FX_DEFAULT_FLAGS
#define FX_DEFAULT_FLAGS FX_DEFAULT_FLAGS_DEFAULT
#endif
#ifndef FX_HW_EFFECT
#define FX_HW_EFFECT 0u
#endif
#ifndef FX_OPTION_BYTES
#define FX_OPTION_BYTES 0
#endif
#ifndef FX_FAIL_CALL
#define FX_FAIL_CALL 0
#endif
#ifndef FX_FAULT_CALL
#define FX_FAULT_CALL 0
#endif
#ifndef FX_VERSION
#define FX_VERSION TXE_INTERFACE_VERSION
#endif
#ifndef FX_CALL2_RESULT
#define FX_CALL2_RESULT 1
#endif
#ifndef FX_CALL3_RESULT
#define FX_CALL3_RESULT 1
#endif
#if defined(FX_OPTIONS) || defined(FX_RECORD)
#define FX_RENDER 1
#endif

#define FX_EXPORT __declspec(dllexport)

#ifdef FX_DEPEND
__declspec(dllimport) int __cdecl FxDepValue(void);
#endif

static HINSTANCE g_self;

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
    lstrcpyA(name, "ZFCFX_" FX_NAME "_");
    lstrcatA(name, event);
}

static void bump(const char* event) {
    char name[64];
    eventName(name, event);
    writeCount(name, readCount(name) + 1);
}

__attribute__((unused)) static void setCount(const char* event, DWORD value) {
    char name[64];
    eventName(name, event);
    writeCount(name, value);
}

BOOL WINAPI TxeEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        g_self = instance;
        writeCount("ZFCTX_FIXTURE_LOADS", readCount("ZFCTX_FIXTURE_LOADS") + 1);
        bump("LOADS");
    }
    return TRUE;
}

/* ---- the floating-point state ---------------------------------------- */

static void meddleWithFpu(void) {
#ifdef FX_FPU_MEDDLE
    unsigned short cw;
    unsigned int mxcsr;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    cw = (unsigned short)((cw | 0x0C00) & ~0x0004);   /* RC = 11, ZM = 0 */
    /* A zero-divide flag left pending would trap at once when unmasked. */
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(cw));
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr | 0x6000u) & ~0x0200u;   /* RC = 11, ZM = 0 */
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
#endif
}

/* ---- the descriptor --------------------------------------------------- */

#ifdef FX_PADDING
/* Referenced below so that the linker keeps it. */
volatile const char g_padding[FX_PADDING] = {1};
#endif

/* A text into its field: cut and zero-filled, or (FX_NO_NUL) the whole
 * field of the text's first letter. */
static void putText(char* field, int width, const char* text) {
    int i = 0;
#ifdef FX_NO_NUL
    for (; i < width; ++i) field[i] = text[0] ? text[0] : 'X';
#else
    for (; i + 1 < width && text[i]; ++i) field[i] = text[i];
    for (; i < width; ++i) field[i] = 0;
#endif
}

#ifdef FX_NAME_TITLE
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
#endif

__attribute__((unused)) static void fillDescriptor(EFFDESC* d) {
    static const DWORD values[4] = {FX_VALUES(7, 0x11111111u, 0x22222222u, 0x44444444u)};
    putText(d->szGroupName, sizeof d->szGroupName, FX_GROUP);
    putText(d->szTitle, sizeof d->szTitle, FX_TITLE);
    putText(d->szDescription, sizeof d->szDescription, FX_DESC);
#ifdef FX_NAME_TITLE
    nameTitle(d);
#endif
    d->nTEType = (LONG)values[0];
    d->dwDescValue1 = values[1];
    d->dwDefaultParam0 = values[2];
    d->dwDescValue2 = values[3];
#ifdef FX_TYPE
    d->nTEType = FX_TYPE;
#endif
    d->dwEffectFlags = FX_FLAGS;
    d->dwDefaultFlags = FX_DEFAULT_FLAGS;
    d->dwHWEffect = FX_HW_EFFECT;
    d->cbOptionData = FX_OPTION_BYTES;
    d->nInterfaceVersion = FX_VERSION;
#ifdef FX_DEPEND
    d->nTEType = FxDepValue();
#endif
#ifdef FX_PADDING
    d->reserved268[0] = (BYTE)g_padding[0];
#endif
#ifdef FX_RESERVED
    for (int i = 0; i < 4; ++i) d->reserved208[i] = (BYTE)(0xA0 + i);
    for (int i = 0; i < 28; ++i) d->reserved220[i] = (BYTE)(0xB0 + i);
    for (int i = 0; i < 32; ++i) d->reserved268[i] = (BYTE)(0xC0 + i);
#endif
#ifdef FX_CLAIM
    putText(d->szFileName, sizeof d->szFileName, FX_CLAIM);
#endif
#ifdef FX_NO_NUL_NAME
    for (int i = 0; i < (int)sizeof d->szFileName; ++i) d->szFileName[i] = 'F';
#endif
#ifdef FX_NUMBERS
    d->nEffectNo = 77;
    d->nEffectNoCopy = 78;
#endif
}

#ifdef FX_NO_INFO
#define TxEffectInfo FxNoInfoEntry
#define FX_INFO_EXPORT static
#else
#define FX_INFO_EXPORT FX_EXPORT
#endif

/* Nothing catches this fault: no handler of the manager or the system
 * loader is around an info call. */
static void faultIn(int call) {
    if (call == FX_FAULT_CALL) *(volatile int*)0 = call;
}

FX_INFO_EXPORT int __cdecl TxEffectInfo(EFFDESC* d) {
    meddleWithFpu();
    if (!d) {
        faultIn(1);
        return FX_FAIL_CALL == 1 ? 0 : 1;
    }
    int call3 = d->szFileName[0] != 0;
    faultIn(call3 ? 3 : 2);
    if (FX_FAIL_CALL == (call3 ? 3 : 2)) return 0;
#if defined(FX_BLANK) || defined(FX_BARE_CALL2)
    if (!call3) {
        d->nInterfaceVersion = FX_VERSION;
        return FX_CALL2_RESULT;
    }
#endif
#ifndef FX_BLANK
    fillDescriptor(d);
#endif
    return call3 ? FX_CALL3_RESULT : FX_CALL2_RESULT;
}

#ifdef FX_NO_INFO
/* Keeps the renamed entry from being thrown away unused. */
FX_EXPORT int __cdecl FxSomethingElse(void) { return TxEffectInfo(NULL); }
#endif

/* ---- defaults --------------------------------------------------------- */

#ifdef FX_DEFAULTS
FX_EXPORT int __cdecl TxEffectDefaults(void* block) {
    BYTE* b = (BYTE*)block;
    for (int i = 0; i < FX_OPTION_BYTES; ++i) b[i] = (BYTE)(0xC0 + i);
    bump("DEFAULTS");
    setCount("BLOCK", FX_OPTION_BYTES);
    meddleWithFpu();
    return 0;
}
#endif

/* ---- render ----------------------------------------------------------- */

#ifdef FX_OPTIONS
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
    return 0x600D0000 + FX_NUMBER;
}
#endif

#ifdef FX_RECORD
static RECORDERSTATE g_state;

/* The mask rows of the whole target, as the first tile of a frame sees them. */
static void recordMask(const VXAPPLYPARAM* b) {
    if (!b->pMaskBits || b->nTileX != 0 || b->nTileY != 0 || !b->pTargetHeader) return;
    LONG stride = (b->pTargetHeader->biWidth + 3) & ~3;
    LONG n = stride * b->pTargetHeader->biHeight;
    if (n <= 0 || n > RECORDER_MAX_MASK) return;
    CopyMemory(g_state.mask, b->pMaskBits, (SIZE_T)n);
    g_state.nMaskBytes = n;
    if (g_state.bScribble) FillMemory(b->pMaskBits, (SIZE_T)n, g_state.bScribble);
}

static int record(const VXAPPLYPARAM* b, int hostValue) {
    LONG call = ++g_state.nCalls;
    if (call <= RECORDER_MAX_CALLS) {
        g_state.blocks[call - 1] = *b;
        g_state.hostValues[call - 1] = hostValue;
        g_state.resultsSeen[call - 1] = b->pHostResult ? *b->pHostResult : 0;
    }
    recordMask(b);
    if (g_state.dwWriteResult && b->pHostResult) *b->pHostResult = g_state.dwWriteResult;
    return call == g_state.nFailAt ? -1 : g_state.nAnswer;
}

FX_EXPORT RECORDERSTATE* __cdecl RecorderState(void) { return &g_state; }
#endif

#ifdef FX_RENDER
FX_EXPORT int __cdecl TxEffectRender(int command, void* block, int hostValue) {
    (void)block;
    (void)hostValue;
    meddleWithFpu();
#ifdef FX_OPTIONS
    if (command == TXE_CMD_OPTIONS) return answerOptions(block);
#endif
#ifdef FX_RECORD
    if (command == TXE_CMD_RENDER) return record((const VXAPPLYPARAM*)block, hostValue);
#endif
    (void)command;
    return 0;
}
#endif
