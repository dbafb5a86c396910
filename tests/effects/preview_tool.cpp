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
    for (const ModuleEntry& entry : ShippedModules()) {
        std::string folder = entry.file;
        folder = folder.substr(0, folder.find('.'));
        for (char& c : folder) c = (char)(c >= 'A' && c <= 'Z' ? c + 32 : c);
        Module m(entry.file);
        Image out(1, 1);
        const std::string path = effects + folder + "\\preview.bmp";
        if (!m.loaded() || !RenderPreview(entry, m, sceneA, sceneB, out) || !WriteBmp24(path, out)) {
            fprintf(stderr, "%s: no preview written\n", entry.file);
            ++failures;
            continue;
        }
        printf("%s -> %s\n", entry.file, path.c_str());
    }
    return failures ? 1 : 0;
}
