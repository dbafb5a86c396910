// The few Windows types and calls svcImage's decoding core uses, for its
// native Linux build under the fuzzers (fuzz/).  The process heap is
// malloc; a block asked for without HEAP_ZERO_MEMORY is filled with
// g_svcFuzzFill, so that two runs with different fills tell whether a
// decoder read what it never wrote.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int BOOL;
typedef size_t SIZE_T;
typedef void* HANDLE;
typedef void* HGLOBAL;
typedef void* HINSTANCE;
typedef void* LPVOID;
typedef struct {
    void* p;
} SRWLOCK;

#define WINAPI
#define __cdecl
#define __declspec(x)
#define TRUE 1
#define FALSE 0
#define HEAP_ZERO_MEMORY 0x8
#define SRWLOCK_INIT {0}
#define DLL_PROCESS_DETACH 0
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INVALID_DATA 13
#define ERROR_NOT_ENOUGH_MEMORY 8

#ifdef __cplusplus
extern "C" {
#endif

extern BYTE g_svcFuzzFill;

HANDLE GetProcessHeap(void);
void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
void* HeapReAlloc(HANDLE heap, DWORD flags, void* block, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, void* block);

// Movable blocks: a handle is a block whose first word is its size.
HGLOBAL GlobalAlloc(DWORD flags, SIZE_T bytes);
SIZE_T GlobalSize(HGLOBAL block);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);

void SetLastError(DWORD error);
void AcquireSRWLockExclusive(SRWLOCK* lock);
void ReleaseSRWLockExclusive(SRWLOCK* lock);
void* InterlockedExchangePointer(void* volatile* target, void* value);

#ifdef __cplusplus
}
#endif
