/* One editor session as a table of steps, run against either way into the
 * manager: the plain exports of zfctx.h or the class's members (through
 * functions of the same types).  The same source is built by the product's
 * compiler into the tests and by the other compiler ABI into the C client,
 * so every path runs exactly these steps.  C89, and no C runtime: the
 * transcript's lines are formatted here and handed to the caller. */
#ifndef CAPI_SESSION_H
#define CAPI_SESSION_H

#include "zfctx.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The operations a session uses, typed as the exports are. */
typedef struct SESSION_OPS {
    ZFCTXHOST* (ZFCTX_CALL* CreateHost)(void);
    int (ZFCTX_CALL* DestroyHost)(ZFCTXHOST*);
    int (ZFCTX_CALL* Init)(ZFCTXHOST*, const char*, int);
    int (ZFCTX_CALL* End)(ZFCTXHOST*);
    int (ZFCTX_CALL* GetPreviewTitle)(ZFCTXHOST*, int, char*);
    int (ZFCTX_CALL* GetEffDescription)(ZFCTXHOST*, GETEFF*, char*);
    int (ZFCTX_CALL* GetTEType)(ZFCTXHOST*, GETEFF*, int*);
    int (ZFCTX_CALL* GetEffectNo)(ZFCTXHOST*, int*, const char*, const char*);
    int (ZFCTX_CALL* GetEffectIDByName)(ZFCTXHOST*, int*, const char*);
    int (ZFCTX_CALL* GetString)(ZFCTXHOST*, GETEFF*, char*);
    int (ZFCTX_CALL* GetEffectTitle)(ZFCTXHOST*, GETEFF*, char*, char*);
    HMODULE (ZFCTX_CALL* GetDLLHandle)(ZFCTXHOST*, int);
    int (ZFCTX_CALL* CreateFolderInfo)(ZFCTXHOST*, DSEFFFOLDER**);
    int (ZFCTX_CALL* DeleteFolderInfo)(ZFCTXHOST*, DSEFFFOLDER*);
    int (ZFCTX_CALL* ClipAdd)(ZFCTXHOST*, GETEFF*);
    int (ZFCTX_CALL* ClipDelete)(ZFCTXHOST*, GETEFF*);
    int (ZFCTX_CALL* CompareGeteff)(ZFCTXHOST*, GETEFF*, GETEFF*);
    int (ZFCTX_CALL* GetDirection)(ZFCTXHOST*, GETEFF*, int*);
    int (ZFCTX_CALL* SetDirection)(ZFCTXHOST*, GETEFF*, int);
    int (ZFCTX_CALL* Pack)(ZFCTXHOST*, GETEFF*, BYTE*);
    int (ZFCTX_CALL* Unpack)(ZFCTXHOST*, GETEFF*, const BYTE*, int);
    int (ZFCTX_CALL* OptionDB)(ZFCTXHOST*, GETEFF*, OPTIONDATA*);
    int (ZFCTX_CALL* IsHWVFX)(ZFCTXHOST*, GETEFF*, unsigned long*);
    int (ZFCTX_CALL* FillInHWEffectData)(ZFCTXHOST*, GETEFF*, unsigned long, HWOPTION*);
    int (ZFCTX_CALL* GetDefaultDIB)(ZFCTXHOST*, int, BITMAPINFOHEADER**);
    int (ZFCTX_CALL* GetHWDIB)(ZFCTXHOST*, GETEFF*, BITMAPINFOHEADER**);
    int (ZFCTX_CALL* ReleaseDIB)(BITMAPINFOHEADER*);
    int (ZFCTX_CALL* GetMask)(GETEFF*, void**);
    int (ZFCTX_CALL* ApplyBegin)(GETEFF*, unsigned long);
    int (ZFCTX_CALL* ApplyBeginEx)(GETEFF*, unsigned long, VXAPPLYEXTRA*);
    int (ZFCTX_CALL* Apply)(int, BITMAPINFOHEADER*, void*, BITMAPINFOHEADER*, void*,
                            BITMAPINFOHEADER*, void*, unsigned long, unsigned long, int,
                            unsigned long, unsigned long*);
    int (ZFCTX_CALL* ApplyEnd)(int);
    /* Parameter descriptions and presets: plain exports only, on every path. */
    int (ZFCTX_CALL* GetEffectParams)(int, void*, unsigned long, unsigned long*);
    int (ZFCTX_CALL* FindPreset)(const char*, VXPRESET*);
    int (ZFCTX_CALL* ApplyPreset)(GETEFF*, const char*);
} SESSION_OPS;

/* Receives each line of the transcript, without its line end. */
typedef void (*SESSION_WRITE)(void* pContext, const char* pszLine);

/* The session's effect folder must hold the shipped WIPE.TXE and
 * MASKLUMA.TXE, and the application data folder no cache file.  Writes one
 * line per step (the step, the results, "FAIL: what" for each check that
 * did not hold) and answers the number of failed checks. */
int RunSession(const SESSION_OPS* pOps, SESSION_WRITE pfnWrite, void* pContext);

/* The plain exports, as the C client and the tests call them. */
void SessionExportOps(SESSION_OPS* pOps);

#ifdef __cplusplus
}
#endif

#endif /* CAPI_SESSION_H */
