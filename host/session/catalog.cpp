/*
 * Starts the effect manager, copies its gallery tree into plain views and works out why module
 * files were skipped. start has to come first: it creates the host object that read and describe
 * work through, and keeps vxInit's answer and the first-start flag that read copies out. read
 * frees the manager's tree once it is copied, then checks the folder's files against the copy.
 * describe turns a name into an effect number and collects the rest from the manager, from read
 * and from a temporary instance.
 */
#include "catalog.h"
#include "common/wide_files.h"
#include <stdio.h>
#include <string.h>
#include "catalog/registration_steps.h"
#include "common/error_words.h"
#include "common/effect_names.h"
#include "common/paths.h"
#include "svcCommon.h"
#include "common/report.h"
#include "common/text.h"
#include "set_aside.h"
#include "common/presets.h"
#include "zfctxeff.h"

namespace txhost {

namespace {


// Only a to z change; bytes outside ASCII pass through, so the result does not depend on the
// locale.
std::string upperCased(const char* s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return u;
}

// The comparison is exact, so the caller passes a name it has already upper-cased.
bool isSetAside(const std::vector<TXASIDE>& setAside, const std::string& name) {
    for (const TXASIDE& e : setAside)
        if (name == e.szFileName) return true;
    return false;
}

// Registration's own steps' answer, in words; "" when call 3 filled the
// descriptor.
std::string stepWords(const zfc::RegistrationAnswer& a, const std::string& path, const std::string& infoEntry) {
    switch (a.step) {
    case zfc::kStepFilled: return "";
    case zfc::kStepNameTooLong: return "its file name does not fit 8.3 form (at most 12 characters)";
    case zfc::kStepPathTooLong: return "its full path is longer than the manager takes (259 characters)";
    case zfc::kStepNotLoaded: return ModuleLoadFailure(path, a.systemError);
    case zfc::kStepNoInfoEntry: return "it has no info entry (no export named " + infoEntry + ")";
    case zfc::kStepCall1: return Fmt("info call 1 (null record) answered %d; 1 or more is needed", a.answer);
    case zfc::kStepCall2: return Fmt("info call 2 (scratch record) answered %d; 1 or more is needed", a.answer);
    case zfc::kStepCall2Overran: return "info call 2 wrote past the 300 bytes of its record";
    case zfc::kStepVersion:
        return Fmt("info call 2 reported interface version %lu; the manager needs %d", (unsigned long)a.version,
                   TXE_INTERFACE_VERSION);
    case zfc::kStepNoRoom: return "there was no memory for its descriptor";
    case zfc::kStepCall3: return "info call 3 (the table slot) answered 0";
    case zfc::kStepCall3Overran: return "info call 3 wrote past the 300 bytes of its record";
    }
    return "";
}

// Module files of the effect folder that the catalog does not hold, each
// put through registration's own steps (registration_steps.h): why the
// manager skipped it.  No scan marker is written and the set-aside list is
// only read: a module set aside is not loaded, it took a process down before.
std::vector<RejectedView> rejectedModules(const std::string& folder, const std::vector<FolderView>& tree) {
    std::vector<RejectedView> rejected;
    const std::vector<TXASIDE> setAside = ReadSetAside(SetAsideListPath());
    std::string pattern(1, '*');
    pattern.append(ResourceString(TXE_STRING_EFFECT_EXTENSION));
    const std::string infoEntry = ResourceString(TXE_ENTRY_INFO);
    for (const std::string& file : FilesIn(folder, pattern)) {
        const std::string name = upperCased(file.c_str());
        bool registered = false;
        // Placeholder items stand for no module, so their file names must not count as registered.
        for (const FolderView& f : tree)
            for (const ItemView& i : f.items) registered = registered || (!i.placeholder && i.fileName == name);
        if (registered) continue;
        // This test has to precede RunRegistrationSteps, which would load the module into this
        // process.
        if (isSetAside(setAside, name)) {
            rejected.push_back({name, "set aside: it ended the process while a start-up scanned it"});
            continue;
        }
        // The manager's names are ANSI: the folder and the file as its
        // directory search gives them.
        const std::string ansi = AnsiPath(folder + file);
        const size_t cut = ansi.find_last_of('\\') + 1;
        // Left uninitialised: it is read below only when stepWords gives "", its answer for a
        // filled descriptor.
        EFFDESC d;
        const zfc::RegistrationHooks none = {nullptr, nullptr, nullptr};
        const zfc::RegistrationAnswer a = zfc::RunRegistrationSteps(
            ansi.substr(0, cut).c_str(), ansi.c_str() + cut, infoEntry.c_str(), 0, &d, none);
        std::string reason = stepWords(a, folder + file, infoEntry);
        // The module passed the steps, yet the tree lacks its file name. If file A.X calls itself
        // B.X in its descriptor, the rename is given as the reason; if the names agree, an older
        // cache is suggested.
        if (reason.empty()) {
            const std::string named = FieldText(d.szFileName, sizeof d.szFileName);
            reason = named != name ? "its info entry renamed it to \"" + named + "\" in call 3, a name already registered"
                                   : "it describes itself correctly; the catalog may come from an older cache file";
        }
        rejected.push_back({name, reason});
    }
    return rejected;
}

}  // namespace

// The record belongs to the calling thread, so call this on the thread that failed, before
// anything resets it.
void TakeRecordedError(ErrorView& e) {
    e.recorded = GetModuleErrorInfo(&e.code, &e.flag, &e.module, &e.area, &e.site) != 0;
}

// The parameter is a copy, so adding the recorded error leaves the caller's view as it was.
int PrintFailure(ErrorView error) {
    TakeRecordedError(error);
    fputs(ErrorText(error).c_str(), stderr);
    return 1;
}

// Defined here so that catalog.h need not include the manager's header. started records that
// vxInit was called, not that it succeeded.
struct Catalog::Host {
    CzTxEffect effect;
    bool started = false;
};

std::string EffectFolderPath() {
    // The manager's rule: a folder named by the variable (an absolute one,
    // as --effects gives it), else EFFECTS beside the resource module.
    char chosen[MAX_PATH] = "";
    const DWORD n = GetEnvironmentVariableA(TXE_EFFECTS_DIR_VARIABLE, chosen, sizeof chosen);
    // The call gives 0 for an unset variable and the length without the NUL when the value fits. A
    // value of 260 characters gives 261, the size needed, and falls through to the default folder.
    if (n > 0 && n < sizeof chosen) {
        std::string folder = FromAnsiPath(chosen);
        for (char& c : folder)
            if (c == '/') c = '\\';
        return folder.back() == '\\' ? folder : folder + "\\";
    }
    std::string folder = ModulePath(GetModuleHandleA("zfctxeffrc.dll"));
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    return folder + ResourceString(TXE_STRING_EFFECT_FOLDER);
}

std::string ResourceString(UINT id) {
    // Holds 63 characters and the NUL; LoadStringA cuts a longer string to fit.
    char text[64] = "";
    LoadStringA(GetModuleHandleA("zfctxeffrc.dll"), id, text, sizeof text);
    return text;
}

std::string CacheFilePath() {
    char folder[MAX_PATH] = "";
    GetAppDataFolder(folder, sizeof folder, 0, 0);
    // The name is appended with no separator, so the folder has to come with its closing
    // backslash.
    return FromAnsiPath(folder) + ResourceString(TXE_STRING_CACHE_FILE_NAME);
}

// Defined here rather than in the header, because unique_ptr needs the complete Host to destroy
// it.
Catalog::Catalog() = default;

Catalog::~Catalog() {
    // vxEnd runs before the members are destroyed, while the host object still exists.
    if (host_ && host_->started) host_->effect.vxEnd();
}

bool Catalog::start(ErrorView& error) {
    host_ = std::make_unique<Host>();
    // The installation's folder, wherever txhost was started from.
    std::string folder = AnsiPath(InstallFolder());   // the manager takes ANSI paths
    // Has to be looked up before vxInit, since a start may write the cache file and hide that this
    // was the first.
    firstStart_ = FileAttributes(CacheFilePath()) == INVALID_FILE_ATTRIBUTES;
    // Clears what earlier calls recorded, so that the error taken below belongs to this start.
    ResetModuleErrorInfo();
    startResult_ = host_->effect.vxInit(&folder[0], 0);
    // Set before the answer is examined, so that the destructor calls vxEnd after a failed start
    // too.
    host_->started = true;
    if (startResult_ == 1) return true;
    if (startResult_ == 2) {
        error.what = "no effect module in the effect folder could be registered";
        error.detail = "The folder " + EffectFolderPath() +
                       " holds module files, but none of them loaded and described itself. "
                       "Check that they are effect modules built for this manager.";
    } else {
        error.what = "the catalog could not be started (vxInit gave " + std::to_string(startResult_) + ")";
    }
    TakeRecordedError(error);
    return false;
}

// Folders are appended to the view, so pass a fresh one; a second read into the same view would
// list them twice.
bool Catalog::read(CatalogView& view, ErrorView& error) {
    view.effectFolder = EffectFolderPath();
    view.cacheFile = CacheFilePath();
    view.startResult = startResult_;
    DSEFFFOLDER* tree = nullptr;
    ResetModuleErrorInfo();
    // Without a start there is no host object, and the short circuit reports that as the same
    // failure.
    if (!host_ || !host_->effect.vxCreateFolderInfo(&tree)) {
        error.what = "the gallery folder tree could not be built";
        TakeRecordedError(error);
        return false;
    }
    view.noCache = tree->dwNoCache != 0;
    view.firstStart = firstStart_;
    for (WORD f = 0; f < tree->wFolders; ++f) {
        const FOLDERINFO& folder = tree->pFolders[f];
        FolderView fv;
        fv.name = FieldText(folder.szName, sizeof folder.szName);
        for (WORD i = 0; i < folder.wItems; ++i) {
            const FOLDERITEM& item = folder.pItems[i];
            ItemView iv;
            // 0xFFFF in the item marks a placeholder. The view gets -1 instead, which cannot be
            // mistaken for an effect number.
            iv.placeholder = item.wEffectNo == 0xFFFF;
            iv.effectNo = iv.placeholder ? -1 : item.wEffectNo;
            iv.title = FieldText(item.szTitle, sizeof item.szTitle);
            iv.fileName = FieldText(item.szFileName, sizeof item.szFileName);
            iv.state = item.nState;
            fv.items.push_back(iv);
        }
        view.folders.push_back(fv);
    }
    // Everything needed has been copied into the view by now; no pointer into the tree may be used
    // after this.
    host_->effect.vxDeleteFolderInfo(tree);
    view.rejected = rejectedModules(view.effectFolder, view.folders);
    return true;
}

bool Catalog::describe(const char* name, EffectView& view, ErrorView& error, int* exitCode) {
    CzTxEffect& fx = host_->effect;
    const std::vector<EffectName> effects = InstalledEffects(fx);
    const PresetList presets = CatalogPresets(effects);
    const NameMatch match = MatchEffectName(effects, name, presets);
    if (match.kind != NameMatch::Found) {
        // The failure status unless NameError changes it, as for an ambiguous name.
        int code = 1;
        error = NameError(effects, name, match, code, presets);
        if (exitCode) *exitCode = code;
        return false;
    }
    const int n = match.effectNo;
    view.effectNo = n;

    // The manager is given no buffer sizes, so these arrays must have room for the longest texts
    // it writes.
    char title[40] = "", description[111] = "";
    fx.vxGetPreviewTitle(n, title);
    GETEFF eff{};
    eff.nEffectNo = n;
    fx.vxGetEffDescription(&eff, description);
    fx.vxGetTEType(&eff, &view.type);
    view.title = FieldText(title, sizeof title);
    view.description = FieldText(description, sizeof description);

    // Group, file name and state: the effect's item in the gallery tree.
    CatalogView catalog;
    // A failed read fills error but does not fail describe: group, file name and state just stay
    // unset. Callers must go by the return value, not by the contents of error.
    if (read(catalog, error))
        for (const FolderView& f : catalog.folders)
            for (const ItemView& i : f.items)
                if (!i.placeholder && i.effectNo == n) {
                    view.group = f.name;
                    view.fileName = i.fileName;
                    view.state = i.state;
                }

    // Flags, option size and hardware value: what an instance of the effect
    // gets, as the editor would learn them.
    GETEFF instance{};
    instance.nEffectNo = n;
    // If no instance can be made, the flags, option size and hardware value keep the view's
    // defaults and describe still succeeds.
    if (fx.vxClipAdd(&instance)) {
        unsigned long hardware = 0;
        // Tells whether the hardware query succeeded; when it fails, the value passed on is
        // normally the 0 set above.
        view.instanceValues = fx.vxIsHWVFX(&instance, &hardware) != 0;
        view.flags = instance.dwEffectFlags;
        view.optionSize = instance.cbData;
        view.hardwareValue = hardware;
        fx.vxClipDelete(&instance);
    }
    // Drops errors recorded by the optional queries above, so that a later failure report does not
    // pick them up.
    ResetModuleErrorInfo();
    return true;
}

}  // namespace txhost
