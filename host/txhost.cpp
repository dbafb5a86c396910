// txhost: a command-line stand-in for the editor.
//   txhost [about]              what the manager reports about itself
//   txhost catalog [--json]     start the manager and print the gallery tree
//   txhost catalog --retry NAME [--json]   clear NAME's set-aside entry first
//   txhost info NAME [--json]   one effect's descriptor, by file name prefix
//   txhost presets [--json]     every preset of the catalog and its module
//   txhost render EFFECT ...    frames of a transition (PNG, sheet, GIF, Y4M); a preset name too
//   txhost gallery --sheet F    every transition at 0.25, 0.5, 0.75 on one sheet
//   txhost check MODULE.TXE     drive a module's entries against the contract
//   txhost inspect FILE         a catalog cache file or packed instance stream
// Exit code 0 on success, 1 when the manager reports a failure, 2 for a bad
// command line.  Run from the installation folder (beside zfctxeff.dll).
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "host_catalog.h"
#include "host_commands.h"
#include "host_gallery.h"
#include "host_render.h"
#include "host_report.h"
#include "host_set_aside.h"
#include "presets.h"
#include "zfctxeff.h"

namespace {

// The version text of a module's version resource, or "unknown".
void moduleVersion(HMODULE module, char* out, size_t size) {
    snprintf(out, size, "unknown");
    char path[MAX_PATH];
    if (!GetModuleFileNameA(module, path, sizeof path)) return;
    DWORD handle = 0, n = GetFileVersionInfoSizeA(path, &handle);
    if (!n) return;
    void* data = HeapAlloc(GetProcessHeap(), 0, n);
    if (!data) return;
    char* text = nullptr;
    UINT len = 0;
    if (GetFileVersionInfoA(path, 0, n, data) &&
        VerQueryValueA(data, "\\StringFileInfo\\040904b0\\FileVersion", (void**)&text, &len) && len)
        snprintf(out, size, "%s", text);
    HeapFree(GetProcessHeap(), 0, data);
}

int about() {
    HMODULE manager = GetModuleHandleA("zfctxeff.dll");
    HMODULE resources = GetModuleHandleA("zfctxeffrc.dll");
    char version[64], path[MAX_PATH] = "", resPath[MAX_PATH] = "";
    moduleVersion(manager, version, sizeof version);
    GetModuleFileNameA(manager, path, sizeof path);
    if (resources) GetModuleFileNameA(resources, resPath, sizeof resPath);
    printf("zfctxeff.dll      %s\n", path);
    printf("version           %s\n", version);
    printf("resource module   %s\n", resources ? resPath : "not loaded");
    CObject* object = CzTxEffect::classCzTxEffect.m_pfnCreateObject();
    printf("host object       %s\n", object ? object->GetRuntimeClass()->m_lpszClassName
                                              : "could not be created");
    delete object;
    return resources && object ? 0 : 1;
}

int fail(const txhost::ErrorView& error, bool json) {
    if (json) fputs(txhost::ErrorJson(error).c_str(), stdout);
    else fputs(txhost::ErrorText(error).c_str(), stderr);
    return 1;
}

int catalog(bool json) {
    txhost::Catalog catalog;
    txhost::ErrorView startError, error;
    bool started = catalog.start(startError);
    // A start-up that found module files but no effect still has a tree
    // worth showing (modules that have gone); a failed one has not.
    if (!started && catalog.startResult() != 2) return fail(startError, json);
    txhost::CatalogView view;
    if (!catalog.read(view, error)) return fail(error, json);
    if (!json || started) fputs((json ? txhost::WithEffectParams(txhost::CatalogJson(view), view)
                                                : txhost::CatalogText(view)).c_str(), stdout);
    if (!json) fputs(txhost::SetAsideText(txhost::ReadSetAside(txhost::SetAsideListPath())).c_str(), stdout);
    return started ? 0 : fail(startError, json);
}

// Clears NAME's set-aside entry, then starts the catalog as `catalog` does.
int retry(const char* name, bool json) {
    if (!txhost::RetrySetAside(txhost::SetAsideListPath(), name)) {
        fprintf(stderr, "txhost: %s is not set aside (txhost catalog lists those that are)\n", name);
        return 1;
    }
    if (!json) printf("%s is no longer set aside: this start-up loads it again\n", name);
    return catalog(json);
}

int info(const char* name, bool json) {
    txhost::Catalog catalog;
    txhost::ErrorView error;
    if (!catalog.start(error)) return fail(error, json);
    txhost::EffectView view;
    if (!catalog.describe(name, view, error)) return fail(error, json);
    if (json) view.paramsJson = txhost::EffectParamsJson(view.effectNo, 2);
    else view.paramsText = txhost::EffectParamsText(view.effectNo);
    fputs((json ? txhost::EffectJson(view) : txhost::EffectText(view)).c_str(), stdout);
    return 0;
}

// As an editor's own crash handling would: say what happened and end the
// process at once (no debugger, no crash dialog).  A module that did this
// during the catalog scan is set aside by the next start-up.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* e) {
    fflush(stdout);
    fprintf(stderr,
            "txhost: ended by exception 0x%08lX at %p; an effect module that caused it while the "
            "catalog scanned it is set aside at the next start-up\n",
            (unsigned long)e->ExceptionRecord->ExceptionCode, e->ExceptionRecord->ExceptionAddress);
    fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

void usage(FILE* to) {
    fputs("usage: txhost [about]\n"
          "       txhost catalog [--json]     the gallery tree of the effect folder\n"
          "       txhost catalog --retry NAME [--json]   load a set-aside module again\n"
          "       txhost info NAME [--json]   one effect, by the start of its file name\n"
          "       txhost presets [--json]     every preset (xfade's names among them) and its module\n"
          "       txhost render EFFECT|PRESET [A B] [options]   frames of a transition as PNG files\n"
          "       txhost gallery --sheet FILE.png [--size WxH]\n"
          "                                   every transition at 0.25, 0.5, 0.75 on one sheet\n"
          "       txhost check MODULE.TXE     check an effect module against the module contract\n"
          "       txhost inspect FILE [--cache | --stream]\n"
          "                                   a catalog cache file or packed instance stream\n",
          to);
}

}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(reportCrash);
    // Commands with arguments of their own.
    if (argc >= 2 && strcmp(argv[1], "render") == 0) return txhost::RenderCommand(argc - 2, argv + 2);
    if (argc >= 2 && strcmp(argv[1], "gallery") == 0) return txhost::GalleryCommand(argc - 2, argv + 2);
    if (argc >= 2 && strcmp(argv[1], "check") == 0) return txhost::CheckCommand(argc - 2, argv + 2);
    if (argc >= 2 && strcmp(argv[1], "inspect") == 0) return txhost::InspectCommand(argc - 2, argv + 2);
    bool json = false;
    std::vector<const char*> words;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--json") == 0) json = true;
        else words.push_back(argv[i]);
    }
    const char* command = words.empty() ? "about" : words[0];
    if (strcmp(command, "about") == 0 && words.size() <= 1) return about();
    if (strcmp(command, "catalog") == 0 && words.size() == 1) return catalog(json);
    if (strcmp(command, "catalog") == 0 && words.size() == 3 && strcmp(words[1], "--retry") == 0)
        return retry(words[2], json);
    if (strcmp(command, "info") == 0 && words.size() == 2) return info(words[1], json);
    if (strcmp(command, "presets") == 0 && words.size() == 1) return txhost::PresetsCommand(json);
    if (strcmp(command, "help") == 0 || strcmp(command, "--help") == 0) {
        usage(stdout);
        return 0;
    }
    usage(stderr);
    return 2;
}
