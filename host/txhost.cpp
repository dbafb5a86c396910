// txhost: a command-line stand-in for the editor.
//   txhost [about]              what the manager reports about itself
//   txhost catalog [--json]     start the manager and print the gallery tree
//   txhost catalog --retry NAME [--json]   clear NAME's set-aside entry first
//   txhost info NAME [--json]   one effect's descriptor, parameters and presets
//   txhost presets [--json]     every preset of the catalog and its module
//   txhost render EFFECT ...    frames of a transition (PNG, sheet, GIF, Y4M); a preset name too
//   txhost gallery --sheet F    every transition at 0.25, 0.5, 0.75 on one sheet
//   txhost gallery --html DIR   the same as a page to browse
//   txhost masks                the installed mask pack
//   txhost check MODULE.TXE     drive a module's entries against the contract
//   txhost inspect FILE         a catalog cache file or packed instance stream
//   txhost help [COMMAND]       the commands, or one command's options
// Exit code 0 on success, 1 when the manager reports a failure, 2 for a bad
// command line; a fault that ends the process exits with its exception code.
// The installation is the folder of txhost.exe; relative paths are taken
// from the folder it was started in.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>
#include "command_line.h"
#include "host_catalog.h"
#include "host_commands.h"
#include "host_gallery.h"
#include "host_masks.h"
#include "host_paths.h"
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

int about(bool json) {
    HMODULE manager = GetModuleHandleA("zfctxeff.dll");
    HMODULE resources = GetModuleHandleA("zfctxeffrc.dll");
    char version[64], path[MAX_PATH] = "", resPath[MAX_PATH] = "";
    moduleVersion(manager, version, sizeof version);
    GetModuleFileNameA(manager, path, sizeof path);
    if (resources) GetModuleFileNameA(resources, resPath, sizeof resPath);
    CObject* object = CzTxEffect::classCzTxEffect.m_pfnCreateObject();
    const std::string host = object ? object->GetRuntimeClass()->m_lpszClassName : "could not be created";
    delete object;
    if (json) {
        printf("{\n  \"manager\": %s,\n  \"version\": %s,\n  \"resourceModule\": %s,\n  \"hostObject\": %s,\n"
               "  \"installation\": %s\n}\n",
               txhost::JsonString(path).c_str(), txhost::JsonString(version).c_str(),
               resources ? txhost::JsonString(resPath).c_str() : "null",
               object ? txhost::JsonString(host).c_str() : "null",
               txhost::JsonString(txhost::ShownPath(txhost::InstallFolder())).c_str());
    } else {
        printf("zfctxeff.dll      %s\n", path);
        printf("version           %s\n", version);
        printf("resource module   %s\n", resources ? resPath : "not loaded");
        printf("host object       %s\n", host.c_str());
    }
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
    int code = 1;
    if (!catalog.describe(name, view, error, &code)) return fail(error, json), code;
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
    const std::string module = txhost::ModuleInHand();
    fprintf(stderr, "txhost: ended by exception 0x%08lX at %p; %s\n",
            (unsigned long)e->ExceptionRecord->ExceptionCode, e->ExceptionRecord->ExceptionAddress,
            module.empty() ? "an effect module that caused it while the catalog scanned it is set aside at the "
                             "next start-up"
                           : module.c_str());
    fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

// about, catalog, info and masks: no options of their own but --json (and
// catalog's --retry).
int simpleCommand(const txhost::CommandHelp& command, int argc, char** argv) {
    bool json = false;
    std::vector<const char*> words;
    const char* retryName = nullptr;
    for (int i = 0; i < argc; ++i) {
        const std::string w = argv[i];
        const bool known = txhost::FindOption(command, w) != nullptr;
        if (w == "--json" && known) json = true;
        else if (w == "--retry" && known && i + 1 < argc) retryName = argv[++i];
        else if (w == "--retry" && known) return txhost::BadCommandLine(command, "--retry needs a module file name");
        else if (w.size() > 1 && w[0] == '-') return txhost::BadCommandLine(command, txhost::UnknownOption(command, w));
        else words.push_back(argv[i]);
    }
    const std::string name = command.name;
    if (name == "about" && words.empty()) return about(json);
    if (name == "catalog" && words.empty()) return retryName ? retry(retryName, json) : catalog(json);
    if (name == "info" && words.size() == 1) return info(words[0], json);
    if (name == "masks" && words.empty()) return txhost::MasksCommand();
    if (name == "presets" && words.empty()) return txhost::PresetsCommand(json);
    if (name == "info")
        return txhost::BadCommandLine(command, words.empty() ? "info needs an effect (a file name, title or number)"
                                                             : "info takes one effect");
    return txhost::BadCommandLine(command, std::string("unexpected argument ") + words[0]);
}

int help(int argc, char** argv) {
    if (argc == 0) {
        fputs(txhost::HelpText(nullptr).c_str(), stdout);
        return 0;
    }
    if (argc > 1) return txhost::BadCommandLine(*txhost::FindCommand("help"), "help takes one command");
    const txhost::CommandHelp* command = txhost::FindCommand(argv[0]);
    if (!command) return txhost::UnknownCommand(argv[0]);
    fputs(txhost::HelpText(command).c_str(), stdout);
    return 0;
}

int dispatch(int argc, char** argv) {
    if (argc < 2) return about(false);
    const std::string first = argv[1];
    if (first == "help" || txhost::IsHelpWord(first)) return help(argc - 2, argv + 2);
    const txhost::CommandHelp* command = txhost::FindCommand(first);
    if (!command) return first == "--json" ? about(true) : txhost::UnknownCommand(first);
    if (txhost::HasHelpWord(argc - 2, argv + 2)) {
        fputs(txhost::HelpText(command).c_str(), stdout);
        return 0;
    }
    if (first == "render") return txhost::RenderCommand(argc - 2, argv + 2);
    if (first == "gallery") return txhost::GalleryCommand(argc - 2, argv + 2);
    if (first == "check") return txhost::CheckCommand(argc - 2, argv + 2);
    if (first == "inspect") return txhost::InspectCommand(argc - 2, argv + 2);
    return simpleCommand(*command, argc - 2, argv + 2);
}

}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(reportCrash);
    // Line ends as a pipe on the host system wants them: LF, not CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    try {
        return dispatch(argc, argv);
    } catch (const std::bad_alloc&) {
        fflush(stdout);
        fputs("txhost: out of memory: the work needs more than this 32-bit process can have; ask for a smaller "
              "--size or fewer outputs at once\n",
              stderr);
    } catch (const std::exception& e) {
        fflush(stdout);
        fprintf(stderr, "txhost: stopped by an internal error: %s\n", e.what());
    }
    return 1;
}
