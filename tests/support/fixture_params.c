/* The parameter description of a test effect module, linked into fixtures
 * built with PARAMS n (zfc_add_fixture_module), the record's params:
 *   0   a well-formed description: "mode" (a choice of three in dwParam0),
 *       "level" (bits 8..15 of dwParam1), "spot" (fParam1) and presets
 *       "fxhigh" and the record's preset
 *   1.. the same block damaged in one way, FXP_* below
 * No runtime start-up code: only kernel32 is used. */
#include <windows.h>
#include "fixture_behaviour.h"
#include "zfctxmodule.h"

enum {
    FXP_GOOD = 0,
    FXP_VERSION = 1,        /* version 2 */
    FXP_RECORD_SIZE = 2,    /* cbParam one byte short */
    FXP_SIZE_CLAIM = 3,     /* cbSize larger than the block answered */
    FXP_COUNT_PAST = 4,     /* nPresets counts past the end */
    FXP_NAME_UNTERM = 5,    /* a parameter name fills its field without NUL */
    FXP_TITLE_UNTERM = 6,   /* the last preset's title, the block's last bytes, without NUL */
    FXP_HELP_UNTERM = 7,
    FXP_ANSWER_GROWS = 8,   /* the second call answers more than the first */
    FXP_WRITES_PAST = 9,    /* writes a byte past the size it answered */
    FXP_TINY = 10,          /* answers less than a header */
    FXP_DEFAULT_RANGE = 11, /* a default outside its range */
    FXP_PRESET_CHOICE = 12, /* a preset value that is no choice */
    FXP_CHOICES_PAST = 13,  /* a parameter's choices run past the choice table */
    FXP_BAD_NAME = 14,      /* a preset name with a space */
    FXP_TRAILING = 15,      /* bytes after the last record */
    FXP_WRITES_64 = 16,     /* writes 64 bytes past the size it answered */
    FXP_WRITES_4096 = 17,   /* writes 4096 bytes past it */
    FXP_WRITES_GUARD = 18,  /* writes 0xA5 (a guard byte's value) just past it */
    FXP_LIES = 19,          /* answers a preset less than it then writes */
};

#define FXP_PARAMS 3
#define FXP_CHOICES 3
#define FXP_PRESETS 2
#define FXP_SIZE (sizeof(TXEPARAMS) + FXP_PARAMS * sizeof(TXEPARAM) + FXP_CHOICES * sizeof(TXECHOICE) + \
                  FXP_PRESETS * sizeof(TXEPRESET))

static void put(char* field, int width, const char* text) {
    int i = 0;
    for (; i + 1 < width && text[i]; ++i) field[i] = text[i];
    for (; i < width; ++i) field[i] = 0;
}

static void fill(BYTE* b, int size) {
    TXEPARAMS* h = (TXEPARAMS*)b;
    TXEPARAM* p = (TXEPARAM*)(h + 1);
    TXECHOICE* c = (TXECHOICE*)(p + FXP_PARAMS);
    TXEPRESET* s = (TXEPRESET*)(c + FXP_CHOICES);
    static const char* const names[] = {"low", "mid", "high"};
    for (int i = 0; i < size; ++i) b[i] = 0;
    h->cbSize = (DWORD)size;
    h->wVersion = TXE_PARAMS_VERSION;
    h->cbHeader = sizeof(TXEPARAMS);
    h->cbParam = sizeof(TXEPARAM);
    h->cbChoice = sizeof(TXECHOICE);
    h->cbPreset = sizeof(TXEPRESET);
    h->nParams = FXP_PARAMS;
    h->nChoices = FXP_CHOICES;
    h->nPresets = FXP_PRESETS;

    put(p[0].szName, sizeof p[0].szName, "mode");
    put(p[0].szTitle, sizeof p[0].szTitle, "Mode");
    put(p[0].szHelp, sizeof p[0].szHelp, "Which of three");
    p[0].nField = TXE_FIELD_PARAM0;
    p[0].nKind = TXE_KIND_CHOICE;
    p[0].nBits = 32;
    p[0].nChoices = FXP_CHOICES;
    p[0].fMax = 2.0f;
    p[0].fStep = 1.0f;
    for (int i = 0; i < FXP_CHOICES; ++i) {
        c[i].dwValue = (DWORD)i;
        put(c[i].szName, sizeof c[i].szName, names[i]);
        put(c[i].szTitle, sizeof c[i].szTitle, names[i]);
    }

    put(p[1].szName, sizeof p[1].szName, "level");
    put(p[1].szTitle, sizeof p[1].szTitle, "Level");
    put(p[1].szHelp, sizeof p[1].szHelp, "Bits 8 to 15 of dwParam1, in percent");
    p[1].nField = TXE_FIELD_PARAM1;
    p[1].nKind = TXE_KIND_INTEGER;
    p[1].nUnit = TXE_UNIT_PERCENT;
    p[1].nFirstBit = 8;
    p[1].nBits = 8;
    p[1].fDefault = 50.0f;
    p[1].fMax = 100.0f;
    p[1].fStep = 1.0f;

    put(p[2].szName, sizeof p[2].szName, "spot");
    put(p[2].szTitle, sizeof p[2].szTitle, "Spot");
    put(p[2].szHelp, sizeof p[2].szHelp, "Across the frame");
    p[2].nField = TXE_FIELD_FPARAM1;
    p[2].nKind = TXE_KIND_FRACTION;
    p[2].nUnit = TXE_UNIT_POSITION;
    p[2].fDefault = 0.5f;
    p[2].fMax = 1.0f;
    p[2].fStep = 1.0f;

    put(s[0].szName, sizeof s[0].szName, "fxhigh");
    put(s[0].szTitle, sizeof s[0].szTitle, "High");
    s[0].dwFields = TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1;
    s[0].dwParam0 = 2;
    s[0].dwParam1 = 0x12345A78;   /* level 0x5A = 90; the other bytes as a module might keep them */
    char title[sizeof s[1].szTitle];
    lstrcpynA(title, "Shared by ", sizeof title);
    lstrcpynA(title + 10, g_fixture.name, sizeof title - 10);
    put(s[1].szName, sizeof s[1].szName, g_fixture.preset);
    put(s[1].szTitle, sizeof s[1].szTitle, title);
    s[1].dwFields = TXE_PRESET_PARAM0 | TXE_PRESET_FPARAM1;
    s[1].dwParam0 = 1;
    s[1].fParam1 = 0.25f;

    switch (g_fixture.params) {
    case FXP_VERSION: h->wVersion = 2; break;
    case FXP_RECORD_SIZE: h->cbParam -= 1; break;
    case FXP_SIZE_CLAIM: h->cbSize += sizeof(TXEPRESET); break;
    case FXP_COUNT_PAST: h->nPresets += 5; break;
    case FXP_NAME_UNTERM: for (int i = 0; i < (int)sizeof p[1].szName; ++i) p[1].szName[i] = 'n'; break;
    case FXP_TITLE_UNTERM: for (int i = 0; i < (int)sizeof s[1].szTitle; ++i) s[1].szTitle[i] = 't'; break;
    case FXP_HELP_UNTERM: for (int i = 0; i < (int)sizeof p[2].szHelp; ++i) p[2].szHelp[i] = 'h'; break;
    case FXP_DEFAULT_RANGE: p[1].fDefault = 101.0f; break;
    case FXP_PRESET_CHOICE: s[0].dwParam0 = 7; break;
    case FXP_CHOICES_PAST: p[0].nFirstChoice = 1; break;
    case FXP_BAD_NAME: put(s[0].szName, sizeof s[0].szName, "fx high"); break;
    case FXP_TRAILING: h->cbSize = (DWORD)size; break;
    default: break;
    }
}

static int g_calls;

int __cdecl TxEffectParams(void* buffer, int cb) {
    const int damage = g_fixture.params;
    int size = (int)FXP_SIZE;
    if (damage == FXP_TINY) size = 16;
    if (damage == FXP_TRAILING) size += 4;
    if (damage == FXP_ANSWER_GROWS && g_calls++ > 0) size += 4;
    if (damage == FXP_LIES) {
        const int told = size - (int)sizeof(TXEPRESET);
        if (!buffer || cb < told) return told;
        fill((BYTE*)buffer, size);
        return told;
    }
    if (!buffer || cb < size) return size;
    if (damage == FXP_TINY) {
        for (int i = 0; i < size; ++i) ((BYTE*)buffer)[i] = 0;
        return size;
    }
    fill((BYTE*)buffer, size);
    if (damage == FXP_WRITES_PAST) ((BYTE*)buffer)[size] = 0x5A;
    if (damage == FXP_WRITES_GUARD) ((BYTE*)buffer)[size] = 0xA5;
    if (damage == FXP_WRITES_64 || damage == FXP_WRITES_4096)
        for (int i = 0; i < (damage == FXP_WRITES_64 ? 64 : 4096); ++i) ((volatile BYTE*)buffer)[size + i] = 0x5A;
    return size;
}
