// Catalog queries: titles, descriptions and types by effect number, look-ups
// by group and title or by module file name, the current title an effect
// module reports for itself, and module handles kept in the host object.
//
// The caller's buffers carry no size.  Each query writes at most the bytes
// the interface promises (title 40, description 111, joined title 68, group
// 28), terminated: the table's texts are terminated within their fields, a
// module's answer here is terminated the same way, and an instance's texts
// are read no further than their fields.
#include "queries.h"
#include <string.h>
#include "effect_modules.h"
#include "effect_table.h"
#include "library/fpu_state.h"
#include "library/module_fence.h"
#include "library/resource_module.h"
#include "library/scoped_module.h"
#include "library/services.h"

namespace zfc {

namespace {

// Sizes of the caller's buffers, as zfctx.h names them for the editor.
constexpr size_t kTitleOut = VX_TITLE_SIZE;
constexpr size_t kDescriptionOut = VX_DESCRIPTION_SIZE;
constexpr size_t kJoinedTitleOut = VX_JOINED_TITLE_SIZE;   // 39 title + "-" + 27 group + NUL
constexpr size_t kGroupOut = VX_GROUP_SIZE;
static_assert(kTitleOut == sizeof(EFFDESC::szTitle) && kDescriptionOut == sizeof(EFFDESC::szDescription) &&
              kGroupOut == sizeof(EFFDESC::szGroupName) && kJoinedTitleOut == kTitleOut + kGroupOut,
              "the buffers hold the descriptor's texts");

// The module handle cache is searched before the table is locked.
bool validEffect(long n) { return n >= 0 && n < (long)g_catalog.nEffects; }

enum class ModuleAnswer { kNotLoaded, kNoAnswer, kAnswered };

// Loads the instance's effect module and has its info entry describe the
// effect into a zeroed descriptor, accepted as in the second registration
// call: result above 0 and the interface version set.  A load failure's
// error record is withdrawn: the caller falls back on the stored title.
ModuleAnswer askModule(const GETEFF* eff, EFFDESC* desc) {
    char name[sizeof eff->szFileName];
    CopyBoundedText(name, sizeof name, eff->szFileName, sizeof eff->szFileName);
    ScopedModule module(LoadEffectModule(g_catalog.szEffectFolderBare, name));
    if (!module) {
        svc::ResetModuleErrorInfo();
        return ModuleAnswer::kNotLoaded;
    }
    auto info = EntryAs<TXE_INFO_ENTRY>(GetEffectEntry(module.get(), TXE_ENTRY_INFO));
    if (!info) return ModuleAnswer::kNoAnswer;
    // Filled in a fenced buffer: an overrun is the module giving no answer.
    FencedBuffer fenced(sizeof *desc);
    if (!fenced.ok()) return ModuleAnswer::kNoAnswer;
    const FencedAnswer answer = CallFencedEntry(fenced, info, reinterpret_cast<EFFDESC*>(fenced.data()));
    if (answer.overran) {
        ReportError(kErrModuleOverrun, kFlagNone, kAreaModuleLoad, site::registration::kDescriptorOverrun);
        return ModuleAnswer::kNoAnswer;
    }
    memcpy(desc, fenced.data(), sizeof *desc);
    const int result = answer.result;
    if (result <= 0 || desc->nInterfaceVersion != TXE_INTERFACE_VERSION) return ModuleAnswer::kNoAnswer;
    TerminateDescriptorTexts(desc);
    return ModuleAnswer::kAnswered;
}

// The instance's stored title (its 20-byte field) into `out` of `size` bytes.
void copyStoredTitle(char* out, size_t size, const GETEFF* eff) {
    CopyBoundedText(out, size, eff->szTitle, sizeof eff->szTitle);
}

// Byte-wise prefix rule on at most nine characters: `name` matches every file
// name that begins with it; an empty name matches any.
bool fileNameMatches(const char* fileName, const char* name) {
    for (int k = 0; k < 9; ++k) {
        if (!name[k]) return true;
        if (name[k] != fileName[k]) return false;
    }
    return true;
}

}  // namespace

int GetPreviewTitle(int nEffectNo, char* pszTitle) {
    EffectTableLock table;
    const EFFDESC* d = table.at(nEffectNo);
    if (!d) return 0;
    CopyBoundedText(pszTitle, kTitleOut, d->szTitle, sizeof d->szTitle);
    return 1;
}

int GetEffectDescription(GETEFF* pEff, char* pszText) {
    EffectTableLock table;
    const EFFDESC* d = table.at(pEff->nEffectNo);
    if (!d) return 0;
    CopyBoundedText(pszText, kDescriptionOut, d->szDescription, sizeof d->szDescription);
    return 1;
}

int GetTEType(GETEFF* pEff, int* pnType) {
    *pnType = -1;
    EffectTableLock table;
    const EFFDESC* d = table.at(pEff->nEffectNo);
    if (!d) return 0;
    *pnType = d->nTEType;
    return 1;
}

int FindEffectNo(int* pnEffectNo, char* pszGroup, char* pszTitle) {
    EffectTableLock table;
    const EFFDESC* d = table.descriptors();
    if (!d) return 1;
    for (WORD i = 0; i < g_catalog.nEffects; ++i)
        if (lstrcmpA(d[i].szGroupName, pszGroup) == 0 && lstrcmpA(d[i].szTitle, pszTitle) == 0) {
            *pnEffectNo = d[i].nEffectNo;
            break;
        }
    return 1;
}

int FindEffectByFileName(int* pnEffectNo, char* pszName) {
    EffectTableLock table;
    const EFFDESC* d = table.descriptors();
    if (d)
        for (WORD i = 0; i < g_catalog.nEffects; ++i)
            if (fileNameMatches(d[i].szFileName, pszName)) {
                *pnEffectNo = i;
                return 1;
            }
    *pnEffectNo = -1;
    return 0;
}

HMODULE GetEffectModuleHandle(int nEffectNo, ModuleHandleCache& cache) {
    if (!validEffect(nEffectNo)) return nullptr;
    const LONG used = cache.count < cache.capacity ? cache.count : cache.capacity;
    for (LONG i = 0; i < used; ++i)
        if (cache.effectNos[i] == nEffectNo) {
            if (cache.handles[i]) return cache.handles[i];
            break;
        }

    char fileName[sizeof(EFFDESC::szFileName)];
    {
        EffectTableLock table;
        const EFFDESC* d = table.at(nEffectNo);
        if (!d) return nullptr;
        memcpy(fileName, d->szFileName, sizeof fileName);
    }
    HMODULE module = LoadEffectModule(g_catalog.szEffectFolderBare, fileName);
    if (!module) return nullptr;   // the loader's error stays recorded
    // A full cache hands the handle out without keeping it: nothing frees it.
    if (cache.count < cache.capacity) {
        cache.handles[cache.count] = module;
        cache.effectNos[cache.count] = nEffectNo;
        ++cache.count;
    }
    return module;
}

int GetModuleTitle(GETEFF* pEff, char* pszText) {
    EFFDESC desc;
    ModuleAnswer answer = askModule(pEff, &desc);
    if (answer == ModuleAnswer::kNotLoaded) {
        copyStoredTitle(pszText, kTitleOut, pEff);   // as stored, not cut
        return 1;
    }
    if (answer == ModuleAnswer::kAnswered && desc.szTitle[0])
        CopyBoundedText(pszText, kTitleOut, desc.szTitle, sizeof desc.szTitle);
    else
        copyStoredTitle(pszText, kTitleOut, pEff);
    if (char* dash = strchr(pszText, '-')) *dash = 0;
    return 1;
}

int GetJoinedTitle(GETEFF* pEff, char* pszTitle, char* pszGroup) {
    // An instance of no effect in the catalog (released, or from another
    // catalog) has no title to give; the buffers stay as they were.
    if (!validEffect(pEff->nEffectNo)) return 0;
    EFFDESC desc;
    ModuleAnswer answer = askModule(pEff, &desc);
    if (answer == ModuleAnswer::kNotLoaded) {
        copyStoredTitle(pszTitle, kJoinedTitleOut, pEff);   // group left as it was
        return 1;
    }
    if (answer == ModuleAnswer::kAnswered && desc.szTitle[0]) {
        // Module title (39 at most) joined with its group (27 at most): the
        // part after the title's first "-" is replaced by the group.
        CopyBoundedText(pszTitle, kTitleOut, desc.szTitle, sizeof desc.szTitle);
        CopyBoundedText(pszGroup, kGroupOut, desc.szGroupName, sizeof desc.szGroupName);
        const size_t groupLen = strlen(pszGroup);
        char* dash = strchr(pszTitle, '-');
        char* tail = dash ? dash + 1 : pszTitle + strlen(pszTitle);
        if (!dash) *tail++ = '-';
        memcpy(tail, pszGroup, groupLen + 1);
        return 1;
    }
    copyStoredTitle(pszTitle, kJoinedTitleOut, pEff);
    const char* dash = strchr(pszTitle, '-');
    CopyBoundedText(pszGroup, kGroupOut, dash ? dash + 1 : "", kGroupOut);
    return 1;
}

}  // namespace zfc
