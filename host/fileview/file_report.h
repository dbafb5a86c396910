// txhost inspect: a catalog cache file or a packed instance stream (what
// vxPack writes), field by field.  Reading stops at the first damage, which
// is reported with the byte offset where the file stops making sense.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace txhost {

enum class ReportKind { Guess, CacheFile, Stream };

// One field as read, under the heading it was printed below.
struct FileField {
    std::string section, name, value;
};

struct FileReport {
    std::string kind;         // "catalog cache file", "packed instance stream"
    std::string text;         // the fields read, one per line
    std::vector<FileField> fields;
    std::string section;      // the heading the next field goes under
    bool damaged = false;
    size_t damageOffset = 0;  // the byte where it goes wrong
    std::string damage;       // what is wrong there
};

// `cacheName` is the cache file's own name (string 40010), which is also its
// header.  Guess: a file that starts with that header is a cache file,
// anything else a packed stream (streams carry no magic number).
FileReport ReadFileReport(const std::vector<BYTE>& bytes, const std::string& cacheName, ReportKind kind);

// A stream has no magic number, but it starts with an effect number and
// two NUL-terminated texts; false with what the first bytes are instead.
bool LooksLikeStream(const std::vector<BYTE>& bytes, std::string& seen);

// The report as JSON: kind, fields as read, and the damage with its offset.
std::string FileReportJson(const FileReport& report);

FileReport ReportCacheFile(const std::vector<BYTE>& bytes, const std::string& cacheName);
FileReport ReportStream(const std::vector<BYTE>& bytes);

}  // namespace txhost
