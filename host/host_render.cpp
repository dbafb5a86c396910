#include "host_render.h"
#include <stdio.h>
#include <stdlib.h>
#include "host_images.h"
#include "host_report.h"
#include "svcCommon.h"
#include "zfctxeff.h"

namespace txhost {

namespace {

// "WxH" with both parts positive.
bool parsePair(const std::string& text, LONG* a, LONG* b) {
    char* end = nullptr;
    long x = strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long y = strtol(second, &end, 10);
    if (end == second || *end || x <= 0 || y <= 0) return false;
    *a = x;
    *b = y;
    return true;
}

int fail(ErrorView error) {
    error.recorded = GetModuleErrorInfo(&error.code, &error.flag, &error.module, &error.area,
                                        &error.site) != 0;
    fputs(ErrorText(error).c_str(), stderr);
    return 1;
}

int failImage(const std::string& what, const std::string& detail) {
    ErrorView e;
    e.what = what;
    e.detail = detail;
    fputs(ErrorText(e).c_str(), stderr);
    return 1;
}

// The two sources at the render size: image files, or the default pictures.
bool loadSources(CzTxEffect& fx, Imaging& imaging, RenderOptions& o, Picture& a, Picture& b,
                 std::string& error) {
    if (!o.sourceA.empty()) {
        if (!imaging.read(o.sourceA, o.width, o.height, a, error)) return false;
        o.width = a.header.biWidth;
        o.height = a.header.biHeight;
        return imaging.read(o.sourceB, o.width, o.height, b, error);
    }
    if (o.width == 0) {
        o.width = 720;
        o.height = 576;
    }
    BITMAPINFOHEADER* dibA = nullptr;
    BITMAPINFOHEADER* dibB = nullptr;
    fx.vxGetDefaultDIB(0, &dibA);
    fx.vxGetDefaultDIB(1, &dibB);
    return imaging.fromDIB(dibA, o.width, o.height, a, error) &&
           imaging.fromDIB(dibB, o.width, o.height, b, error);
}

std::string framePath(const std::string& folder, DWORD n) {
    char name[32];
    snprintf(name, sizeof name, "frame%04lu.png", static_cast<unsigned long>(n));
    return folder + "\\" + name;
}

// Renders every frame of the begun transition into the folder.
int renderFrames(int handle, const RenderOptions& o, Picture& a, Picture& b, Imaging& imaging) {
    Picture target;
    target.resize(o.width, o.height);
    for (DWORD n = 1; n <= o.frames; ++n) {
        unsigned long result = 0;
        ResetModuleErrorInfo();
        if (!CzTxEffect::vxApply(handle, &target.header, target.bits.data(), &a.header,
                                 a.bits.data(), &b.header, b.bits.data(), o.frames, n, 0, 0,
                                 &result)) {
            fputc('\n', stderr);
            ErrorView e;
            e.what = "frame " + std::to_string(n) + " could not be rendered";
            return fail(e);
        }
        std::string error;
        if (!imaging.writePng(framePath(o.outFolder, n), target, error)) {
            fputc('\n', stderr);
            return failImage("frame " + std::to_string(n) + " could not be written", error);
        }
        fprintf(stderr, "\r%s: frame %lu of %lu", o.effect.c_str(), static_cast<unsigned long>(n),
                static_cast<unsigned long>(o.frames));
    }
    fprintf(stderr, "\n%lu frames of %ldx%ld written to %s\n", static_cast<unsigned long>(o.frames),
            static_cast<long>(o.width), static_cast<long>(o.height), o.outFolder.c_str());
    return 0;
}

}  // namespace

bool ParseRenderOptions(const std::vector<std::string>& words, RenderOptions& o,
                        std::string& error) {
    std::vector<std::string> files;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        bool hasValue = i + 1 < words.size();
        if (w == "--reverse") {
            o.reverse = true;
        } else if (w == "--size" || w == "--tiles" || w == "--frames" || w == "--mask" || w == "--out") {
            if (!hasValue) {
                error = w + " needs a value";
                return false;
            }
            const std::string& v = words[++i];
            if (w == "--size" && !parsePair(v, &o.width, &o.height)) error = "--size takes WxH, e.g. 720x576";
            if (w == "--tiles" && !parsePair(v, &o.tilesX, &o.tilesY)) error = "--tiles takes CxR, e.g. 4x3";
            if (w == "--frames") {
                char* end = nullptr;
                unsigned long n = strtoul(v.c_str(), &end, 10);
                if (end == v.c_str() || *end || n == 0 || n > 100000) error = "--frames takes 1 to 100000";
                o.frames = static_cast<DWORD>(n);
            }
            if (w == "--mask") o.mask = v;
            if (w == "--out") o.outFolder = v;
            if (!error.empty()) return false;
        } else if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
            error = "unknown option " + w;
            return false;
        } else {
            files.push_back(w);
        }
    }
    if (files.empty() || (files.size() != 1 && files.size() != 3)) {
        error = "render takes an effect and either no source or two";
        return false;
    }
    o.effect = files[0];
    if (files.size() == 3) {
        o.sourceA = files[1];
        o.sourceB = files[2];
    }
    return true;
}

int RunRender(const RenderOptions& options) {
    RenderOptions o = options;
    CzTxEffect fx;
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    ResetModuleErrorInfo();
    if (fx.vxInit(folder, 0) != 1) {
        ErrorView e;
        e.what = "the catalog could not be started";
        int code = fail(e);
        fx.vxEnd();
        return code;
    }
    struct Ender {
        CzTxEffect& fx;
        ~Ender() { fx.vxEnd(); }
    } ender{fx};

    GETEFF instance{};
    if (!fx.vxGetEffectIDByName(reinterpret_cast<int*>(&instance.nEffectNo), &o.effect[0])) {
        ErrorView e;
        e.what = "no effect's module file name begins with \"" + o.effect + "\"";
        return fail(e);
    }
    if (!fx.vxClipAdd(&instance)) {
        ErrorView e;
        e.what = "no instance of " + o.effect + " could be made";
        return fail(e);
    }
    instance.nTilesX = o.tilesX;
    instance.nTilesY = o.tilesY;
    if (o.reverse) fx.vxSetDirection(&instance, 1);
    void* ownData = instance.pData;
    DWORD ownBytes = instance.cbData;
    // A mask file that cannot be read fails every frame with no error of
    // the manager's own (the mask look-up gives the default mask and 0):
    // say so before rendering.
    if (!o.mask.empty() && GetFileAttributesA(o.mask.c_str()) == INVALID_FILE_ATTRIBUTES) {
        fx.vxClipDelete(&instance);
        return failImage("the mask file " + o.mask + " cannot be found", "");
    }
    if (!o.mask.empty()) {
        char full[MAX_PATH];
        DWORD n = GetFullPathNameA(o.mask.c_str(), sizeof full, full, nullptr);
        if (n > 0 && n < sizeof full) o.mask = full;
        instance.nMaskSource = 15;
        instance.pData = &o.mask[0];
        instance.cbData = static_cast<DWORD>(o.mask.size() + 1);
    }

    int code = 1;
    Imaging imaging;
    Picture a, b;
    std::string error;
    if (!imaging.ready()) {
        code = failImage("the imaging component could not be started", "");
    } else if (!loadSources(fx, imaging, o, a, b, error)) {
        code = failImage("the sources could not be read", error);
    } else if (!CreateDirectoryA(o.outFolder.c_str(), nullptr) &&
               GetLastError() != ERROR_ALREADY_EXISTS) {
        code = failImage("the folder " + o.outFolder + " could not be made", "");
    } else {
        ResetModuleErrorInfo();
        int handle = CzTxEffect::vxApplyBegin(&instance, o.frames);
        if (!handle) {
            ErrorView e;
            e.what = "the render could not begin";
            code = fail(e);
        } else {
            code = renderFrames(handle, o, a, b, imaging);
            CzTxEffect::vxApplyEnd(handle);
        }
    }
    // The mask path is this program's, not the instance's to free.
    if (!o.mask.empty()) {
        instance.pData = ownData;
        instance.cbData = ownBytes;
        instance.nMaskSource = (instance.dwFlags & 0x04) ? -16 : 0;
    }
    fx.vxClipDelete(&instance);
    return code;
}

int RenderCommand(int argc, char** argv) {
    std::vector<std::string> words(argv, argv + argc);
    RenderOptions o;
    std::string error;
    if (!ParseRenderOptions(words, o, error)) {
        fprintf(stderr, "txhost render: %s\n"
                        "usage: txhost render EFFECT [A B] [--size WxH] [--frames N] [--tiles CxR]\n"
                        "                     [--reverse] [--mask FILE] [--out FOLDER]\n",
                error.c_str());
        return 2;
    }
    return RunRender(o);
}

}  // namespace txhost
