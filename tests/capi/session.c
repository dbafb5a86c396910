/* The editor session of session.h.  Kept to C89 and to what both compilers
 * build alike: no C runtime calls, no floating point, buffers static. */
#include "session.h"

#define FRAME_W 64
#define FRAME_H 48
#define FRAME_BYTES (FRAME_W * 3 * FRAME_H) /* rows of 192 bytes need no padding */
#define TEXT_SIZE 256
#define STREAM_SIZE 4096

/* All state of one run. StepFind sets nWipe, StepClip fills eff from it, StepPack writes stream
   and cbStream from eff, and StepUnpack builds copy from those, so a step can rely on a field only
   after its writer has succeeded. */
typedef struct SESSION {
    const SESSION_OPS* ops;
    SESSION_WRITE write;
    void* context;
    /* The transcript line being built: at most 511 characters and a NUL, with length as the index
       of that NUL. */
    char line[512];
    int length;
    int failures;
    ZFCTXHOST* host;
    int nWipe;
    GETEFF eff;   /* WIPE, as the clip holds it */
    GETEFF copy;  /* the same clip unpacked from its stream */
    BYTE stream[STREAM_SIZE];
    int cbStream;
} SESSION;

/* At 64 * 3 * 48 = 9216 bytes a picture is too big for a local here: a stack frame above one page
   makes Windows compilers call a stack probe helper, which normally comes from the C runtime. */
static BYTE g_source1[FRAME_BYTES];
static BYTE g_source2[FRAME_BYTES];
static BYTE g_target[FRAME_BYTES];
/* One static session, so runs must not overlap or nest. */
static SESSION g_session;
static BYTE g_params[16384];

/* Appends text to the current line and keeps it terminated. Text beyond 511 characters is dropped
   silently, so an overlong step loses its tail but never writes past the buffer. */
static void Put(SESSION* s, const char* text) {
    while (*text && s->length < (int)sizeof s->line - 1) s->line[s->length++] = *text++;
    s->line[s->length] = 0;
}

static void PutNumber(SESSION* s, long value) {
    char digits[12];
    int n = 0;
    /* Negating as unsigned keeps the lowest value defined: -2147483648 becomes 2147483648, which a
       32-bit long could not hold. */
    unsigned long u = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
    if (value < 0) Put(s, "-");
    /* The body runs at least once, so 0 gives "0" and not an empty string. */
    do {
        digits[n++] = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    /* The digits were stored lowest first (305 as 5, 0, 3), so they are taken from the end. */
    while (n) {
        char one[2];
        one[0] = digits[--n];
        one[1] = 0;
        Put(s, one);
    }
}

/* Writes exactly eight lower-case digits, filled from the right: 0x1F gives "0000001f". The fixed
   width keeps hashes and float bits aligned between transcripts. */
static void PutHex(SESSION* s, unsigned long value) {
    static const char kHex[] = "0123456789abcdef";
    char text[9];
    int i;
    for (i = 7; i >= 0; --i, value >>= 4) text[i] = kHex[value & 15];
    text[8] = 0;
    Put(s, text);
}

/* " name=value" */
static void Field(SESSION* s, const char* name, long value) {
    Put(s, " ");
    Put(s, name);
    Put(s, "=");
    PutNumber(s, value);
}

static void TextField(SESSION* s, const char* name, const char* text) {
    Put(s, " ");
    Put(s, name);
    Put(s, "=\"");
    Put(s, text);
    Put(s, "\"");
}

/* Passes the condition on as 1 or 0, so a step can branch on it or return it. A caller that
   ignores the result still has the failure counted, and the session goes on. */
static int Check(SESSION* s, int holds, const char* what) {
    if (holds) return 1;
    Put(s, " FAIL: ");
    Put(s, what);
    ++s->failures;
    return 0;
}

/* Hands over the finished line and empties the buffer. The pointer given to the callback is reused
   for the next step, so the callback has to consume the text before it returns. */
static void Flush(SESSION* s) {
    s->write(s->context, s->line);
    s->length = 0;
    s->line[0] = 0;
}

/* The mask keeps the arithmetic to 32 bits even where unsigned long is wider. With n of 0 the
   result is the start value, 811c9dc5. */
static unsigned long Hash(const BYTE* p, long n) {
    unsigned long h = 2166136261ul; /* FNV-1a */
    while (n-- > 0) h = ((h ^ *p++) * 16777619ul) & 0xFFFFFFFFul;
    return h;
}

/* The stream with its pointers and handle cleared, which carry no meaning
 * and differ from process to process: GETEFF's pKeyTrack (108) and pData
 * (116), and the packed key track's hKeys (120 + 8). */
static void ClearPointers(BYTE* stream, int n) {
    static const int kAt[] = {108, 116, 128};
    unsigned i;
    int k;
    /* The test against n keeps short streams in bounds: with n = 120 the ranges 108 to 111 and 116
       to 119 are cleared and the one at 128 is skipped. */
    for (i = 0; i < sizeof kAt / sizeof kAt[0]; ++i)
        for (k = kAt[i]; k < kAt[i] + 4 && k < n; ++k) stream[k] = 0;
}

/* Answers 1 when n is 0 or less, so callers comparing streams must compare the lengths first. */
static int SameBytes(const BYTE* a, const BYTE* b, long n) {
    while (n-- > 0)
        if (*a++ != *b++) return 0;
    return 1;
}

static void Clear(void* p, long n) {
    BYTE* b = (BYTE*)p;
    while (n-- > 0) *b++ = 0;
}

static void FrameHeader(BITMAPINFOHEADER* h) {
    Clear(h, sizeof *h);
    h->biSize = sizeof *h;
    h->biWidth = FRAME_W;
    /* A positive height means a bottom-up DIB. Target and sources share this header, so their rows
       are in the same order and can be compared byte by byte. */
    h->biHeight = FRAME_H;
    h->biPlanes = 1;
    h->biBitCount = 24;
    h->biCompression = BI_RGB;
    h->biSizeImage = FRAME_BYTES;
}

/* Two pictures that differ in every byte. */
static void FillSources(void) {
    long i;
    for (i = 0; i < FRAME_BYTES; ++i) {
        /* The value ranges do not meet: source 1 stays within 0 to 199 and source 2 within 206 to
           255. For i = 30 the bytes are 210 % 200 = 10 and 255 - 90 % 50 = 215. */
        g_source1[i] = (BYTE)(i * 7 % 200);
        g_source2[i] = (BYTE)(255 - i * 3 % 50);
    }
}

/* Renders frames 1 to nFrames of `eff` (the render numbers them from 1):
 * each frame's hash, and the first exactly source 1, the last exactly
 * source 2. */
static int RenderFrames(SESSION* s, GETEFF* eff, unsigned long nFrames, VXAPPLYEXTRA* extra) {
    BITMAPINFOHEADER target, src1, src2;
    unsigned long f, hostResult;
    int hApply, ok = 1;
    FrameHeader(&target);
    FrameHeader(&src1);
    FrameHeader(&src2);
    hApply = extra ? s->ops->ApplyBeginEx(eff, nFrames, extra) : s->ops->ApplyBegin(eff, nFrames);
    Field(s, "begin", hApply != 0);
    /* Returns without ApplyEnd, since a zero handle means there is nothing to end. */
    if (!Check(s, hApply != 0, "apply begin")) return 0;
    for (f = 1; f <= nFrames; ++f) {
        int r;
        hostResult = 0xDEADBEEFul;
        /* Cleared before each frame, so a call that draws nothing cannot pass on the picture left
           by the frame before. */
        Clear(g_target, FRAME_BYTES);
        r = s->ops->Apply(hApply, &target, g_target, &src1, g_source1, &src2, g_source2, nFrames,
                          f, 0, 0, &hostResult);
        Put(s, " [");
        PutNumber(s, (long)f);
        Put(s, "]");
        PutNumber(s, r);
        Put(s, ":");
        PutHex(s, Hash(g_target, FRAME_BYTES));
        /* Failures are gathered in ok instead of leaving the loop, so the remaining frames are
           still reported and ApplyEnd is reached. */
        ok &= Check(s, r == 1, "frame rendered");
        /* nFrames must be at least 2: with a single frame both comparisons would fall on it, and
           it cannot equal two sources that differ everywhere. */
        if (f == 1) ok &= Check(s, SameBytes(g_target, g_source1, FRAME_BYTES), "first is source 1");
        if (f == nFrames)
            ok &= Check(s, SameBytes(g_target, g_source2, FRAME_BYTES), "last is source 2");
    }
    Field(s, "end", s->ops->ApplyEnd(hApply));
    return ok;
}

static int StepHost(SESSION* s) {
    s->host = s->ops->CreateHost();
    Field(s, "made", s->host != NULL);
    return Check(s, s->host != NULL, "host object");
}

static int StepInit(SESSION* s) {
    /* A writable array, because Init takes a char* and a string literal must not be modified. */
    char folder[] = "C:\\Editor";
    int r = s->ops->Init(s->host, folder, 0);
    Field(s, "result", r);
    return Check(s, r == 1, "catalog started");
}

/* The gallery tree, and the look-up by group and title of its first item. */
static int StepFolders(SESSION* s) {
    DSEFFFOLDER* tree = NULL;
    int r = s->ops->CreateFolderInfo(s->host, &tree), i, items = 0, found = -1;
    Field(s, "result", r);
    if (!Check(s, r == 1 && tree != NULL, "tree built")) return 0;
    for (i = 0; i < tree->wFolders; ++i) items += tree->pFolders[i].wItems;
    Field(s, "folders", tree->wFolders);
    Field(s, "items", items);
    Field(s, "nocache", (long)tree->dwNoCache);
    /* An empty tree or an empty first folder fails this check, and pItems[0] is then not touched.
       The step still answers 1, as no later step needs the tree. */
    if (Check(s, tree->wFolders > 0 && tree->pFolders[0].wItems > 0, "an item")) {
        FOLDERINFO* folder = &tree->pFolders[0];
        TextField(s, "group", folder->szName);
        TextField(s, "title", folder->pItems[0].szTitle);
        Field(s, "by title", s->ops->GetEffectNo(s->host, &found, folder->szName,
                                                 folder->pItems[0].szTitle));
        Field(s, "effect", found);
        Check(s, found == folder->pItems[0].wEffectNo, "found by group and title");
    }
    /* Deleted last, because the look-up above passes names that live inside the tree. */
    Field(s, "deleted", s->ops->DeleteFolderInfo(s->host, tree));
    return 1;
}

static int StepFind(SESSION* s) {
    char name[] = "WIPE.TXE", lower[] = "wipe.txe";
    char title[TEXT_SIZE];
    int r, other = -7;
    /* Starts at -1 so that a call that reports success without storing a number still fails the
       check below. */
    s->nWipe = -1;
    r = s->ops->GetEffectIDByName(s->host, &s->nWipe, name);
    Field(s, "result", r);
    Field(s, "effect", s->nWipe);
    if (!Check(s, r == 1 && s->nWipe >= 0, "WIPE.TXE found")) return 0;
    Field(s, "lower case", s->ops->GetEffectIDByName(s->host, &other, lower));
    r = s->ops->GetPreviewTitle(s->host, s->nWipe, title);
    Field(s, "preview title", r);
    /* Printed only on success, since the buffer is not initialised here. */
    if (r == 1) TextField(s, "title", title);
    return 1;
}

static int StepClip(SESSION* s) {
    char text[TEXT_SIZE], group[TEXT_SIZE];
    int r, type = -1;
    /* The effect number is the only input: everything else starts at zero, so the values reported
       below come from ClipAdd. */
    Clear(&s->eff, sizeof s->eff);
    s->eff.nEffectNo = s->nWipe;
    r = s->ops->ClipAdd(s->host, &s->eff);
    Field(s, "result", r);
    if (!Check(s, r == 1, "clip added")) return 0;
    TextField(s, "file", s->eff.szFileName);
    Field(s, "param0", (long)s->eff.dwParam0);
    Field(s, "flags", (long)s->eff.dwFlags);
    /* -1 tells a clip without a key track from one whose track has 0 keys. */
    Field(s, "keys", s->eff.pKeyTrack ? (long)s->eff.pKeyTrack->nKeys : -1);
    r = s->ops->GetEffDescription(s->host, &s->eff, text);
    Field(s, "description", r);
    if (r == 1) TextField(s, "text", text);
    Field(s, "type", s->ops->GetTEType(s->host, &s->eff, &type));
    Field(s, "te", type);
    r = s->ops->GetString(s->host, &s->eff, text);
    Field(s, "string", r);
    if (r == 1) TextField(s, "text", text);
    r = s->ops->GetEffectTitle(s->host, &s->eff, text, group);
    Field(s, "joined", r);
    if (r == 1) TextField(s, "title", text);
    return 1;
}

/* WIPE's description, its "wipeleft" preset found across the catalog and
 * applied to a copy of the clip (only the preset's fields change). */
static int StepPresets(SESSION* s) {
    char left[] = "wipeleft", none[] = "nosuchpreset";
    unsigned long cb = 0;
    VXPRESET preset;
    /* A shallow copy: pKeyTrack and pData still belong to s->eff, so this copy must not go to
       ClipDelete, which would release them through a second record. */
    GETEFF changed = s->eff;
    /* With no buffer and a size of 0 the call is expected to answer VXPARAMS_SMALL and put the
       needed size in cb; the second call then copies. */
    int r = s->ops->GetEffectParams(s->nWipe, 0, 0, &cb);
    Field(s, "size asked", r);
    Field(s, "bytes", (long)cb);
    if (!Check(s, r == VXPARAMS_SMALL && cb > 0 && cb <= sizeof g_params, "description size given")) return 1;
    r = s->ops->GetEffectParams(s->nWipe, g_params, sizeof g_params, &cb);
    Field(s, "copied", r);
    Field(s, "params", ((const TXEPARAMS*)g_params)->nParams);
    Field(s, "presets", ((const TXEPARAMS*)g_params)->nPresets);
    Clear(&preset, sizeof preset);
    r = s->ops->FindPreset(left, &preset);
    Field(s, "found", r);
    Check(s, r == VXPARAMS_OK && preset.nEffectNo == s->nWipe, "wipeleft is WIPE's");
    Field(s, "param0", (long)preset.dwParam0);
    Field(s, "fields", (long)preset.dwFields);
    /* The comparison further down reads preset again, so it also relies on this failed look-up
       leaving the record as it was. */
    Field(s, "unknown", s->ops->FindPreset(none, &preset));
    r = s->ops->ApplyPreset(&changed, left);
    Field(s, "applied", r);
    Field(s, "clip param0", (long)changed.dwParam0);
    Check(s, r == VXPARAMS_OK && changed.dwParam0 == preset.dwParam0 && changed.nEffectNo == s->eff.nEffectNo &&
                 changed.pKeyTrack == s->eff.pKeyTrack && changed.nTilesX == s->eff.nTilesX,
          "only the preset's fields changed");
    return 1;
}

static int StepDirection(SESSION* s) {
    int direction = -1;
    Field(s, "set", s->ops->SetDirection(s->host, &s->eff, 1));
    Field(s, "get", s->ops->GetDirection(s->host, &s->eff, &direction));
    Field(s, "direction", direction);
    Check(s, direction == 1, "direction kept");
    /* The same clip is packed and rendered by later steps, so the direction is set to 0 again;
       leaving it at 1 would change their hashes. */
    Field(s, "reset", s->ops->SetDirection(s->host, &s->eff, 0));
    return 1;
}

static int StepPack(SESSION* s) {
    /* A null buffer asks for the length alone, which is checked against STREAM_SIZE before
       anything is written to the stream. */
    int sized = s->ops->Pack(s->host, &s->eff, NULL);
    Field(s, "length", sized);
    if (!Check(s, sized > 0 && sized <= STREAM_SIZE, "stream length")) return 0;
    s->cbStream = s->ops->Pack(s->host, &s->eff, s->stream);
    Field(s, "packed", s->cbStream);
    /* Must come before the hash, which would otherwise change from process to process. StepUnpack
       then reads the stream in this cleared form. */
    ClearPointers(s->stream, s->cbStream);
    Put(s, " hash=");
    PutHex(s, Hash(s->stream, s->cbStream));
    return Check(s, s->cbStream == sized, "packed as sized");
}

static int StepUnpack(SESSION* s) {
    static BYTE again[STREAM_SIZE];
    int r, n;
    Clear(&s->copy, sizeof s->copy);
    r = s->ops->Unpack(s->host, &s->copy, s->stream, s->cbStream);
    Field(s, "result", r);
    if (!Check(s, r == 1, "unpacked")) return 0;
    Field(s, "effect", s->copy.nEffectNo);
    Field(s, "same", s->ops->CompareGeteff(s->host, &s->eff, &s->copy));
    Check(s, s->copy.nEffectNo == s->nWipe, "same effect number");
    n = s->ops->Pack(s->host, &s->copy, again);
    Field(s, "repacked", n);
    /* The new stream carries pointers of its own, so it needs the same clearing before it can
       match the stored one. */
    ClearPointers(again, n);
    return Check(s, n == s->cbStream && SameBytes(again, s->stream, n), "same stream again");
}

/* What hangs on the host object and the module: the cached module handle,
 * the hardware effect and its preview picture, a default picture. */
static int StepModule(SESSION* s) {
    BITMAPINFOHEADER* dib = NULL;
    /* If the call stores nothing, this shows as -1 in the transcript, where long is 32 bits. */
    unsigned long hw = 0xFFFFFFFFul;
    HMODULE first = s->ops->GetDLLHandle(s->host, s->nWipe);
    Field(s, "module", first != NULL);
    Field(s, "cached", first != NULL && s->ops->GetDLLHandle(s->host, s->nWipe) == first);
    Field(s, "hw", s->ops->IsHWVFX(s->host, &s->eff, &hw));
    Field(s, "hw effect", (long)hw);
    Field(s, "hw dib", s->ops->GetHWDIB(s->host, &s->eff, &dib));
    if (Check(s, dib != NULL, "hardware preview")) {
        Field(s, "w", dib->biWidth);
        Field(s, "h", dib->biHeight);
        Field(s, "bits", dib->biBitCount);
        Field(s, "released", s->ops->ReleaseDIB(dib));
    }
    /* Reset so that the pointer to the preview just released cannot satisfy the next check. */
    dib = NULL;
    Field(s, "default", s->ops->GetDefaultDIB(s->host, 0, &dib));
    if (Check(s, dib != NULL, "default picture 0")) {
        Field(s, "w", dib->biWidth);
        Field(s, "h", dib->biHeight);
    }
    return 1;
}

static int StepRender(SESSION* s) {
    /* A failed frame answers 0 here, which stops every later step except destroy. */
    return RenderFrames(s, &s->eff, 5, NULL);
}

/* A mask transition: the default mask, scaled to the frame by the service
 * libraries, through the extended begin. */
static int StepMaskRender(SESSION* s) {
    char name[] = "MASKLUMA.TXE";
    GETEFF luma;
    VXAPPLYEXTRA extra;
    BITMAPINFOHEADER* mask = NULL;
    int n = -1, ok;
    extra.dwExtra1 = 1;
    extra.dwExtra2 = 2;
    Clear(&luma, sizeof luma);
    Field(s, "found", s->ops->GetEffectIDByName(s->host, &n, name));
    luma.nEffectNo = n;
    /* A missing effect leaves n at -1 and skips ClipAdd. The step answers 1 even so, because the
       WIPE clip does not depend on it and still has to be released. */
    if (!Check(s, n >= 0 && s->ops->ClipAdd(s->host, &luma) == 1, "mask clip added")) return 1;
    Field(s, "mask", s->ops->GetMask(&luma, (void**)&mask));
    if (Check(s, mask != NULL, "default mask")) Field(s, "bits", mask->biBitCount);
    ok = RenderFrames(s, &luma, 3, &extra);
    /* Runs whatever RenderFrames answered, so the mask clip is given back before ok can stop the
       session. */
    Field(s, "deleted", s->ops->ClipDelete(s->host, &luma));
    return ok;
}

/* A float's bits, read without floating-point arithmetic. */
static unsigned long FloatBits(const float* f) {
    const BYTE* b = (const BYTE*)f;
    /* Assembled from the lowest byte up, as a little-endian machine stores it: 0.5 is held as 00
       00 00 3F and gives 3f000000. */
    return (unsigned long)b[0] | (unsigned long)b[1] << 8 | (unsigned long)b[2] << 16 |
           (unsigned long)b[3] << 24;
}

/* The options request, and the settings and keys for hardware rendering in
 * the two calls (sizes, then the copy into the editor's records). */
static int StepHardware(SESSION* s) {
    OPTIONDATA option;
    HWOPTION hw;
    HWPARAMS params;
    TRACKKEY keys[8];
    BYTE data[64];
    unsigned long i;
    Clear(&option, sizeof option);
    Field(s, "options", s->ops->OptionDB(s->host, &s->eff, &option));
    Clear(&hw, sizeof hw);
    Clear(&params, sizeof params);
    /* pParams is set before the first call, while pKeys and pData are still null, which makes that
       call the one for sizes. */
    hw.pParams = &params;
    Field(s, "sized", s->ops->FillInHWEffectData(s->host, &s->eff, 25, &hw));
    Field(s, "data", (long)hw.cbData);
    Field(s, "keys", (long)hw.nKeys);
    /* The second call writes into keys and data, so both sizes have to fit before the pointers are
       set. */
    if (!Check(s, hw.nKeys <= 8 && hw.cbData <= sizeof data, "room for the keys and data"))
        return 1;
    hw.pKeys = keys;
    hw.pData = data;
    Field(s, "filled", s->ops->FillInHWEffectData(s->host, &s->eff, 25, &hw));
    Field(s, "forward", (long)params.dwForward);
    Field(s, "param0", (long)params.dwParam0);
    Field(s, "param1", (long)params.dwParam1);
    /* Both counts in one number: 3 by 2 tiles print as 302. */
    Field(s, "tiles", params.nTilesX * 100 + params.nTilesY);
    Put(s, " f1=");
    PutHex(s, FloatBits(&params.fParam1));
    Put(s, " f2=");
    PutHex(s, FloatBits(&params.fParam2));
    TextField(s, "file", params.szFileName);
    /* Reading a known value back through the struct shows that this compiler and the manager place
       fParam1 alike. */
    Check(s, FloatBits(&params.fParam1) == 0x3F000000ul, "fParam1 0.5 at offset 28");
    for (i = 0; i < hw.nKeys; ++i) {
        Put(s, " ");
        PutNumber(s, (long)keys[i].nFrame);
        Put(s, ":");
        PutHex(s, FloatBits(&keys[i].fValue));
    }
    return 1;
}

static int StepRelease(SESSION* s) {
    Field(s, "clip", s->ops->ClipDelete(s->host, &s->eff));
    Field(s, "copy", s->ops->ClipDelete(s->host, &s->copy));
    Field(s, "effect", s->eff.nEffectNo);
    return Check(s, s->eff.pKeyTrack == NULL && s->eff.pData == NULL, "clip emptied");
}

static int StepEnd(SESSION* s) {
    int r = s->ops->End(s->host);
    Field(s, "result", r);
    return Check(s, r == 1, "catalog ended");
}

static int StepDestroy(SESSION* s) {
    int r = s->ops->DestroyHost(s->host);
    /* Cleared even when the call fails, so the handle cannot be used again. */
    s->host = NULL;
    Field(s, "result", r);
    return Check(s, r == 1, "host object destroyed");
}

typedef struct SESSION_STEP {
    const char* name;
    int (*run)(SESSION*); /* 0: the steps after it cannot run */
    int always;           /* runs even after a step that stopped the session */
} SESSION_STEP;

/* The order is part of the test: find supplies the effect number, clip the record, pack the stream
   for unpack, and release must precede end and destroy. */
static const SESSION_STEP kSteps[] = {
    {"host", StepHost, 0},
    {"init", StepInit, 0},
    {"folders", StepFolders, 0},
    {"find", StepFind, 0},
    {"clip", StepClip, 0},
    {"presets", StepPresets, 0},
    {"direction", StepDirection, 0},
    {"pack", StepPack, 0},
    {"unpack", StepUnpack, 0},
    {"module", StepModule, 0},
    {"render", StepRender, 0},
    {"mask render", StepMaskRender, 0},
    {"hardware", StepHardware, 0},
    {"release", StepRelease, 0},
    {"end", StepEnd, 0},
    {"destroy", StepDestroy, 1},
};

int RunSession(const SESSION_OPS* pOps, SESSION_WRITE pfnWrite, void* pContext) {
    SESSION* s = &g_session;
    unsigned i;
    int going = 1;
    /* Wipes what an earlier run left, so it has to come before the three assignments below. */
    Clear(s, sizeof *s);
    s->ops = pOps;
    s->write = pfnWrite;
    s->context = pContext;
    FillSources();
    for (i = 0; i < sizeof kSteps / sizeof kSteps[0]; ++i) {
        Put(s, kSteps[i].name);
        Put(s, ":");
        /* Calling run before testing going lets destroy run after a stop, yet its success cannot
           set going back to 1. If init fails, the 13 steps from folders to end each count as "not
           run" and destroy still runs, giving 14 failures. If host fails there is no object, so
           destroy is "not run" too. */
        if (kSteps[i].always ? s->host != NULL : going)
            going = kSteps[i].run(s) && going;
        else
            Check(s, 0, "not run");
        Flush(s);
    }
    return s->failures;
}

/* Each assignment lets the compiler check an export against the type in the table. The table is
   not cleared first, so a field added to SESSION_OPS needs its line here or it stays
   indeterminate. */
void SessionExportOps(SESSION_OPS* o) {
    o->CreateHost = vxCreateHost;
    o->DestroyHost = vxDestroyHost;
    o->Init = vxInit;
    o->End = vxEnd;
    o->GetPreviewTitle = vxGetPreviewTitle;
    o->GetEffDescription = vxGetEffDescription;
    o->GetTEType = vxGetTEType;
    o->GetEffectNo = vxGetEffectNo;
    o->GetEffectIDByName = vxGetEffectIDByName;
    o->GetString = vxGetString;
    o->GetEffectTitle = vxGetEffectTitle;
    o->GetDLLHandle = vxGetDLLHandle;
    o->CreateFolderInfo = vxCreateFolderInfo;
    o->DeleteFolderInfo = vxDeleteFolderInfo;
    o->ClipAdd = vxClipAdd;
    o->ClipDelete = vxClipDelete;
    o->CompareGeteff = vxCompareGeteff;
    o->GetDirection = vxGetDirection;
    o->SetDirection = vxSetDirection;
    o->Pack = vxPack;
    o->Unpack = vxUnpack;
    o->OptionDB = vxOptionDB;
    o->IsHWVFX = vxIsHWVFX;
    o->FillInHWEffectData = vxFillInHWEffectData;
    o->GetDefaultDIB = vxGetDefaultDIB;
    o->GetHWDIB = vxGetHWDIB;
    o->ReleaseDIB = vxReleaseDIB;
    o->GetMask = vxGetMask;
    o->ApplyBegin = vxApplyBegin;
    o->ApplyBeginEx = vxApplyBeginEx;
    o->Apply = vxApply;
    o->ApplyEnd = vxApplyEnd;
    o->GetEffectParams = vxGetEffectParams;
    o->FindPreset = vxFindPreset;
    o->ApplyPreset = vxApplyPreset;
}
