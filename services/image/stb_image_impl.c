/* stb_image compiled for svcImage.dll: memory input only, the formats the
 * library takes from it, its own size limit, and the process heap, every
 * block zeroed, so that nothing a decoder leaves unwritten differs between
 * runs.  The header is Debian's, patched at build time (stb_image.patch).
 * Failure texts name what the checks before stb cannot see; stb keeps them
 * in one process-wide variable (the DLL runs without thread-local start-up
 * code), which stb_reader.cpp reads under its lock.  SVC_STB_HEAP_FLAGS 0
 * (the fuzzing build) leaves blocks as the heap gives them, to catch reads
 * of what a decoder never wrote. */
#include <windows.h>

#ifndef SVC_STB_HEAP_FLAGS
#define SVC_STB_HEAP_FLAGS HEAP_ZERO_MEMORY
#endif

static void* SvcStbRealloc(void* p, size_t n) {
    return p ? HeapReAlloc(GetProcessHeap(), SVC_STB_HEAP_FLAGS, p, n)
             : HeapAlloc(GetProcessHeap(), SVC_STB_HEAP_FLAGS, n);
}
static void SvcStbFree(void* p) {
    if (p) HeapFree(GetProcessHeap(), 0, p);
}

#define STBI_MALLOC(n) HeapAlloc(GetProcessHeap(), SVC_STB_HEAP_FLAGS, (n))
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
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
