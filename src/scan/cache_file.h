// The catalog cache file: the descriptors of the last scan with the size and
// DOS time of each module file, so that an unchanged effect folder needs no
// module loaded at start-up.  Little-endian:
//   0   12  header: the cache file's own name (string 40010), NUL, zeros
//   12   4  count: low 16 bits are the number of records
//   16      count records of CACHERECORD, in effect table order before the sort
#pragma once
#include <windows.h>
#include "zfctxmodule.h"
#include "catalog/catalog_state.h"

namespace zfc {

#pragma pack(push, 1)
struct CACHERECORD {
    DWORD   dwFileSize;   // low 32 bits of the module file's size
    WORD    wDosTime;     // last write, local time
    WORD    wDosDate;
    EFFDESC desc;
};
#pragma pack(pop)
static_assert(sizeof(CACHERECORD) == 308, "cache record layout");
static_assert(offsetof(CACHERECORD, wDosTime) == 4, "");
static_assert(offsetof(CACHERECORD, wDosDate) == 6, "");
static_assert(offsetof(CACHERECORD, desc) == 8, "");

constexpr DWORD kCacheHeaderSize = 12;

// Builds the cache file's path (catalog state) from the application data folder and string 40010.
void BuildCachePath();

// The application ini file path (kept in the catalog state); empty when it would
// not fit 259 characters.
const char* GetIniFilePath();

// A last-write time as the cache file keeps it: converted to local time,
// then to DOS date and time (both 0 when a conversion fails).
void FileTimeToDosStamp(const FILETIME& utc, WORD* dosDate, WORD* dosTime);

// Size and (when both are given) DOS date and time of a file's last write in
// local time, from the file's attributes.  0 after recording (4003, 2, 26, 8)
// when there is no such file (or it is a folder).
int GetModuleFileStamp(const char* path, DWORD* size, WORD* dosDate, WORD* dosTime);

enum class ListRead { Good, Bad };
enum class CacheLoad { Complete, MoreFiles, Invalid, OutOfMemory };
enum class CacheWrite { Written, NotCreated, HeaderFailed, Failed };

class ModuleSearch;

// Empties the module file list and fills it from the cache file.
ListRead ReadModuleFileList();
// Pairs the cache file's records with the search's matches and, when they
// agree, fills the effect table from the file.
CacheLoad LoadCatalogCache(ModuleSearch& search, bool compareSizeTime);
// Writes the effect table with each module file's stamp.
CacheWrite WriteCatalogCache();
// Writes a cache file of header and count 0: 1 done (or a write failed), 0
// when it cannot be created.
int WriteEmptyCatalogCache();

}  // namespace zfc
