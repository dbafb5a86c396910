// Draws bitmap 104 of every shipped module from its own output (run by
// effects/make_previews.py): preview_tool <scene folder> <effects folder>
// renders each registered module on scene_a.bmp and scene_b.bmp and writes
// <effects folder>\<module folder>\preview.bmp.
#include <stdio.h>
#include <string>
#include "module_registry.h"

using namespace fxtest;

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: preview_tool <scene folder> <effects folder>\n");
        return 2;
    }
    const std::string scenes = std::string(argv[1]) + "\\", effects = std::string(argv[2]) + "\\";
    Image sceneA(1, 1), sceneB(1, 1);
    if (!ReadBmp24(scenes + "scene_a.bmp", sceneA) || !ReadBmp24(scenes + "scene_b.bmp", sceneB)) {
        fprintf(stderr, "cannot read the scenes in %s\n", scenes.c_str());
        return 1;
    }
    int failures = 0;
    for (const ModuleSpec& spec : ShippedModules()) {
        std::string folder = spec.file;
        folder = folder.substr(0, folder.find('.'));
        for (char& c : folder) c = (char)(c >= 'A' && c <= 'Z' ? c + 32 : c);
        Module m(spec.file);
        Image out(1, 1);
        const std::string path = effects + folder + "\\preview.bmp";
        if (!m.loaded() || !RenderPreview(spec, m, sceneA, sceneB, out) || !WriteBmp24(path, out)) {
            fprintf(stderr, "%s: no preview written\n", spec.file);
            ++failures;
            continue;
        }
        printf("%s -> %s\n", spec.file, path.c_str());
    }
    return failures ? 1 : 0;
}
