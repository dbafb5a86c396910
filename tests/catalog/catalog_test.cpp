/*
 * Builds the expected bytes of a catalog cache file in memory: a 16-byte header with the record
 * count, then for each descriptor an 8-byte file stamp and the raw record. The descriptors can
 * come from the fixture builder, whose fixed values make them predictable.
 */
#include "catalog_test.h"
#include <string.h>

namespace zfctest {

EFFDESC FixtureDescriptor(const char* file, const char* group, const char* title,
                          const char* description, LONG number) {
    EFFDESC d;
    // Zeroes name tails and padding too, which matters because records are later copied byte for
    // byte.
    memset(&d, 0, sizeof d);
    strcpy(d.szGroupName, group);
    d.nEffectNo = d.nEffectNoCopy = number;
    strcpy(d.szFileName, file);
    strcpy(d.szTitle, title);
    strcpy(d.szDescription, description);
    d.nTEType = 7;
    d.dwDescValue1 = 0x11111111;
    d.dwDefaultParam0 = 0x22222222;
    d.dwEffectFlags = 0x80;
    d.dwDefaultFlags = 0x33;
    d.dwDescValue2 = 0x44444444;
    d.nInterfaceVersion = 40;
    return d;
}

std::vector<unsigned char> CacheHeader(unsigned count) {
    std::vector<unsigned char> bytes(16, 0);
    // Eleven characters, so byte 11 is the NUL and the count starts at 12.
    memcpy(bytes.data(), "TXCACHE.DAT", 11);   // NUL and zero fill follow
    memcpy(bytes.data() + 12, &count, 4);
    return bytes;
}

std::vector<unsigned char> ExpectedCacheFile(const std::vector<EFFDESC>& records,
                                             const std::string& effectFolder) {
    std::vector<unsigned char> bytes = CacheHeader(static_cast<unsigned>(records.size()));
    for (const EFFDESC& d : records) {
        WIN32_FILE_ATTRIBUTE_DATA a = {};
        GetFileAttributesExA((effectFolder + d.szFileName).c_str(), GetFileExInfoStandard, &a);
        FILETIME local;
        WORD date = 0, time = 0;
        // DOS times carry no zone, so the conversion to local time comes first.
        FileTimeToLocalFileTime(&a.ftLastWriteTime, &local);
        FileTimeToDosDateTime(&local, &date, &time);
        unsigned char stamp[8];
        // Stamp layout: size in bytes 0 to 3, time in 4 and 5, date in 6 and 7.
        memcpy(stamp, &a.nFileSizeLow, 4);
        memcpy(stamp + 4, &time, 2);
        memcpy(stamp + 6, &date, 2);
        bytes.insert(bytes.end(), stamp, stamp + 8);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&d);
        bytes.insert(bytes.end(), p, p + sizeof d);
    }
    return bytes;
}

}  // namespace zfctest
