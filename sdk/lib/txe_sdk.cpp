// The C face of the shipped modules' plumbing (txe_sdk.h): each function
// hands on to the C++ one the shipped modules call, so an SDK module runs
// the same code.  The C records mirror the C++ ones byte for byte.
#include "txe_sdk.h"
#include <new>
#include "txe_bands.h"
#include "txe_edge.h"
#include "txe_fork.h"
#include "txe_kernels.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_pixels.h"
#include "txe_rows.h"

// Stops the build when a field sits at a different offset in the C record and its C++ twin, with
// the field's name as the message. The tile and row records are reinterpreted in place and never
// converted, so a field added to or moved in one must be changed the same way in the other.
#define TXS_SAME_FIELD(c, cpp, field) static_assert(offsetof(c, field) == offsetof(cpp, field), #field)
TXS_SAME_FIELD(TXSTILE, TxeTile, frameWidth);
TXS_SAME_FIELD(TXSTILE, TxeTile, x0);
TXS_SAME_FIELD(TXSTILE, TxeTile, y1);
TXS_SAME_FIELD(TXSTILE, TxeTile, target);
TXS_SAME_FIELD(TXSTILE, TxeTile, src1);
TXS_SAME_FIELD(TXSTILE, TxeTile, src2);
TXS_SAME_FIELD(TXSTILE, TxeTile, progress);
TXS_SAME_FIELD(TXSTILE, TxeTile, callY0);
TXS_SAME_FIELD(TXSTILE, TxeTile, callY1);
TXS_SAME_FIELD(TXSTILE, TxeTile, mask);
TXS_SAME_FIELD(TXSROWS, TxeImageRows, bits);
TXS_SAME_FIELD(TXSROWS, TxeImageRows, stride);
static_assert(sizeof(TXSTILE) == sizeof(TxeTile) && sizeof(TXSROWS) == sizeof(TxeImageRows));
// The C ramp is only storage for the C++ object that TxsRampInit constructs in it. It may
// therefore be larger or more strictly aligned than TxeRamp, but never less.
static_assert(sizeof(TXSRAMP) >= sizeof(TxeRamp) && alignof(TXSRAMP) >= alignof(TxeRamp));

namespace {

// These two casts copy nothing: the result is the same tile seen through the other type and lives
// only as long as it does.
const TXSTILE* cTile(const TxeTile& t) { return reinterpret_cast<const TXSTILE*>(&t); }
const TxeTile& cppTile(const TXSTILE* t) { return *reinterpret_cast<const TxeTile*>(t); }

// The C renderer of a call and its block, which every band reads.
struct CallJob {
    TXSTILEFN render;
    const VXAPPLYPARAM* block;
};

// Matches the C++ renderer's signature: record is the CallJob that TxsAnswerRender passes, and it
// carries the block the C function expects as its second argument.
void renderC(const TxeTile& tile, const void* record) {
    const CallJob& job = *static_cast<const CallJob*>(record);
    job.render(cTile(tile), job.block);
}

// The C band function and its own context, packed into the single pointer that TxeRenderBands
// hands on.
struct BandJob {
    TXSBANDFN fn;
    const void* context;
};

void bandC(const TxeTile& band, const void* context) {
    const BandJob& job = *static_cast<const BandJob*>(context);
    job.fn(cTile(band), job.context);
}

// The C table as the shipped modules' rows: a bit count of 0 on a DWORD
// field is the whole field, a step of 0 is 1.
TxeParamDef cppRow(const TXSPARAMDEF& c) {
    const bool isFloat = c.field == TXE_FIELD_FPARAM1 || c.field == TXE_FIELD_FPARAM2;
    TxeParamDef r{};
    r.name = c.name;
    r.title = c.title;
    r.help = c.help;
    r.field = c.field;
    r.kind = c.kind;
    r.unit = c.unit;
    r.firstBit = isFloat ? 0 : c.firstBit;
    // A float field holds the value itself and so has no bit range. With c.bits 0, a dwParam0 row
    // gets 32 bits and an fParam1 row gets 0; a dwParam0 row with c.bits 8 keeps 8.
    r.bits = isFloat ? 0 : c.bits ? c.bits : 32;
    // The choices are used in place, not copied, which is why the layouts of the two choice types
    // are asserted below.
    r.choices = reinterpret_cast<const TxeChoiceDef*>(c.choices);
    r.nChoices = c.nChoices;
    r.def = c.def;
    r.min = c.min;
    r.max = c.max;
    // The test is for a positive step, so a negative or NaN step also becomes 1.
    r.step = c.step > 0.0f ? c.step : 1.0f;
    r.setBits = c.setBits;
    r.colourOrder = c.colourOrder;
    // Every value other than TXS_OUTSIDE_CLAMP selects the default rule.
    r.outside = c.outside == TXS_OUTSIDE_CLAMP ? kTxeOutsideClamp : kTxeOutsideDefault;
    r.zeroSentinel = c.zeroSentinel != 0;
    r.zeroIs = c.zeroIs;
    r.to = TxeMember{c.to.offset, (TxeMemberType)c.to.type};
    return r;
}

TxePresetSettings cppPreset(const TXSPRESETDEF& c) {
    TxePresetSettings s{};
    s.name = c.name;
    s.title = c.title;
    for (int i = 0; i < kTxeMostSettings; ++i) {
        const TXSSETTING& from = c.set[i];
        // The first setting without a parameter name ends the list; the entries after it stay zero
        // from the initialiser, whatever the C table holds there.
        if (!from.param) break;
        TxeSetting& to = s.set[i];
        to.param = from.param;
        to.choice = from.choice;
        to.value = from.value;
        to.cleared = from.cleared != 0;
    }
    return s;
}

// A C table as the shipped modules' form, in the caller's arrays; false
// when it is larger than they are or a preset is faulty.
bool cppTable(const TXSTABLE* t, TxeParamDef* rows, TxePresetDef* presets, TxeParamsDef& def) {
    // The counts are checked before anything is written, as rows and presets hold only
    // TXS_MOST_PARAMS and TXS_MOST_PRESETS entries. A null list is accepted only with a count of
    // 0.
    if (!t || t->nParams < 0 || t->nParams > TXS_MOST_PARAMS || t->nPresets < 0 ||
        t->nPresets > TXS_MOST_PRESETS || (t->nParams && !t->params) || (t->nPresets && !t->presets))
        return false;
    for (int i = 0; i < t->nParams; ++i) rows[i] = cppRow(t->params[i]);
    // The presets are built against the converted rows, so the rows must be complete first. A
    // non-zero answer from TxePresetInto refuses the whole table.
    for (int i = 0; i < t->nPresets; ++i)
        if (TxePresetInto(rows, (size_t)t->nParams, cppPreset(t->presets[i]), presets[i])) return false;
    // def points into the caller's arrays, which must outlive it.
    def = TxeParamsDef{rows, (WORD)t->nParams, presets, (WORD)t->nPresets};
    return true;
}

static_assert(sizeof(TXSCHOICEDEF) == sizeof(TxeChoiceDef) && offsetof(TXSCHOICEDEF, name) == offsetof(TxeChoiceDef, name) &&
              offsetof(TXSCHOICEDEF, title) == offsetof(TxeChoiceDef, title));
static_assert(sizeof(TXSSOFTEDGE) == sizeof(TxeSoftEdge));
static_assert((int)TXS_MEMBER_BITS == (int)kTxeMemberBits && (int)TXS_MEMBER_VALUE == (int)kTxeMemberValue &&
              (int)TXS_MEMBER_SOFT == (int)kTxeMemberSoft);

// The C renderer and the decoded parameter record, which takes the place of the raw block in
// CallJob.
struct RecordJob {
    TXSRECORDFN render;
    const void* record;
};

void renderRecordC(const TxeTile& tile, const void* context) {
    const RecordJob& job = *static_cast<const RecordJob*>(context);
    job.render(cTile(tile), job.record);
}

}  // namespace

extern "C" {

// A refused table answers 0, which cannot be mistaken for a description's size, as that is always
// above 0.
int TxsAnswerParams(void* pBuffer, int cbBuffer, const TXSTABLE* table) {
    TxeParamDef rows[TXS_MOST_PARAMS];
    TxePresetDef presets[TXS_MOST_PRESETS];
    TxeParamsDef def{};
    if (!cppTable(table, rows, presets, def)) return 0;
    return TxeAnswerParams(pBuffer, cbBuffer, def);
}

// Decodes the block's instance fields into a record once, before rendering starts, so that every
// call of render reads the same values. A missing renderer or table, or a record larger than the
// buffer, answers -1, which fails the frame.
int TxsAnswerRenderWith(int nCommand, void* pBlock, const TXSTABLE* table, TXSRECORDFN render, int reads) {
    if (!render || !table || table->cbRecord > TXS_MOST_RECORD) return -1;
    // Zeroed, so bytes that no parameter row writes read as 0.
    alignas(8) BYTE record[TXS_MOST_RECORD] = {};
    if (nCommand == TXE_CMD_RENDER && pBlock) {
        TxeParamDef rows[TXS_MOST_PARAMS];
        // Only the parameter half of the table is checked and converted; rendering does not use
        // the presets, so they are passed on as none.
        if (table->nParams < 0 || table->nParams > TXS_MOST_PARAMS || (table->nParams && !table->params))
            return -1;
        for (int i = 0; i < table->nParams; ++i) rows[i] = cppRow(table->params[i]);
        TxeDecodeParams(TxeParamsDef{rows, (WORD)table->nParams, nullptr, 0},
                        *static_cast<const VXAPPLYPARAM*>(pBlock), record);
    }
    // The job and record are on this call's stack, so two calls at once share nothing here.
    const RecordJob job{render, record};
    return TxeAnswerRender(nCommand, pBlock, renderRecordC, &job,
                           reads == TXS_READS_NEIGHBOURS ? kTxeReadsNeighbours : kTxeReadsOwnPixel);
}


int TxsAnswerInfo(EFFDESC* pDesc, const TXSDESCRIPTION* d) {
    if (!d) return 0;   // no description: the module is skipped
    const TxeDescription desc = {.group = d->group, .title = d->title, .description = d->description,
                                 .nTEType = d->nTEType, .dwDefaultParam0 = d->dwDefaultParam0,
                                 .dwEffectFlags = d->dwEffectFlags, .dwDefaultFlags = d->dwDefaultFlags,
                                 .cbOptionData = d->cbOptionData, .dwHWEffect = d->dwHWEffect};
    return TxeAnswerInfo(pDesc, desc);
}

int TxsAnswerRender(int nCommand, void* pBlock, TXSTILEFN render, int reads) {
    if (!render) return -1;
    // The cast reads nothing. For an options request the block is an OPTIONDATA, so the job's
    // block pointer is meaningful only for command 1.
    const CallJob job{render, static_cast<const VXAPPLYPARAM*>(pBlock)};
    return TxeAnswerRender(nCommand, pBlock, renderC, &job,
                           reads == TXS_READS_NEIGHBOURS ? kTxeReadsNeighbours : kTxeReadsOwnPixel);
}

unsigned TxsWeight256(float progress) { return TxeWeight256(progress); }
void TxsBlendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) { TxeBlendBytes(d, a, b, n, w); }
void TxsBlendWeighted(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    TxeBlendWeighted(d, a, b, w, n);
}
void TxsBlendPixels(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n) {
    TxeBlendPixelRuns(d, a, b, w, n);
}

// Constructs the C++ ramp inside the caller's storage, with no allocation. It must run before
// TxsRampWeight, which reads that storage as a finished TxeRamp.
void TxsRampInit(TXSRAMP* ramp, float progress, int32_t dmin, int32_t dmax, DWORD softness, int smooth) {
    new (ramp) TxeRamp(progress, dmin, dmax, softness, smooth != 0);
}
unsigned TxsRampWeight(const TXSRAMP* ramp, int64_t distance) {
    return reinterpret_cast<const TxeRamp*>(ramp)->weight(distance);
}
DWORD TxsSoftPixels(DWORD stored, const TXSTILE* tile) { return TxeSoftPixels(stored, cppTile(tile)); }

// A value out of range is replaced, not clamped: with most 8 and fallback 3, 8 stays 8, while 0
// and 9 both give 3.
DWORD TxsCountParam(DWORD value, DWORD most, DWORD fallback) { return value >= 1 && value <= most ? value : fallback; }

int TxsKernels(void) { return TxeKernels(); }
int TxsThreads(void) { return TxeThreads(); }

void TxsRenderBands(const TXSTILE* tile, TXSBANDFN fn, const void* context) {
    const BandJob job{fn, context};
    TxeRenderBands(cppTile(tile), bandC, &job);
}

}  // extern "C"
