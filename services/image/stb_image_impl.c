/* stb_image compiled for svcImage.dll: memory input only, the formats the
 * library takes from it, its own size limit, the process heap, and no
 * thread-local error text (the DLL runs without runtime start-up code). */
#include <windows.h>

static void* SvcStbRealloc(void* p, size_t n) {
    return p ? HeapReAlloc(GetProcessHeap(), 0, p, n) : HeapAlloc(GetProcessHeap(), 0, n);
}
static void SvcStbFree(void* p) {
    if (p) HeapFree(GetProcessHeap(), 0, p);
}

#define STBI_MALLOC(n) HeapAlloc(GetProcessHeap(), 0, (n))
#define STBI_REALLOC(p, n) SvcStbRealloc((p), (n))
#define STBI_FREE(p) SvcStbFree(p)
#define STBI_ASSERT(x) ((void)0)
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_NO_PSD
#define STBI_NO_TGA
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_THREAD_LOCALS
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
