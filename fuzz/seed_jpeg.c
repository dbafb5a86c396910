/* Baseline JPEG seeds for the fuzz corpus, written by Debian's
 * stb_image_write.h: grey and colour, a few sizes and qualities.
 * seed_jpeg FOLDER */
#include <stdio.h>
#include <stdlib.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

int main(int argc, char** argv) {
    static const int sizes[][2] = {{8, 8}, {17, 13}, {33, 9}};
    static const int qualities[] = {50, 95};
    if (argc != 2) return 2;
    for (int s = 0; s < 3; ++s)
        for (int comp = 1; comp <= 3; comp += 2)
            for (int q = 0; q < 2; ++q) {
                const int w = sizes[s][0], h = sizes[s][1];
                unsigned char* px = malloc((size_t)w * h * comp);
                for (int i = 0; i < w * h * comp; ++i) px[i] = (unsigned char)(i * 37 + (i / comp) * 11);
                char name[512];
                snprintf(name, sizeof name, "%s/seed_%dx%d_c%d_q%d.jpg", argv[1], w, h, comp, qualities[q]);
                if (!stbi_write_jpg(name, w, h, comp, px, qualities[q])) return 1;
                free(px);
            }
    return 0;
}
