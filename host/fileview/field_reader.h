// Reading fixed layouts from a byte buffer for txhost inspect: every read
// is checked against the bytes that are there, and a damage report names the
// offset where the layout stops fitting.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "common/text.h"
#include "file_report.h"

namespace txhost {

class FieldReader {
public:
    FieldReader(const std::vector<BYTE>& bytes, FileReport& out) : b_(bytes), out_(out) {}

    size_t size() const { return b_.size(); }
    bool has(size_t offset, size_t n) const { return offset <= b_.size() && n <= b_.size() - offset; }
    DWORD u32(size_t offset) const;
    WORD u16(size_t offset) const;
    float f32(size_t offset) const;
    const BYTE* at(size_t offset) const { return b_.data() + offset; }

    // Marks the damage (the first one counts) and returns false.
    bool damage(size_t offset, const std::string& what);
    // "the file ends at byte N, inside <what> (bytes a-b)" when n bytes at
    // offset are not all there.
    bool need(size_t offset, size_t n, const std::string& what);

    // One line "  name          value" at an indent.
    void line(const std::string& name, const std::string& value, int indent = 2);
    // A text field of `width` bytes: false (damage) without a NUL.
    bool text(const std::string& name, size_t offset, size_t width, int indent = 2);
    void heading(const std::string& text) {
        out_.text += text + "\n";
        out_.section = text;
    }

private:
    const std::vector<BYTE>& b_;
    FileReport& out_;
};

std::string Quoted(const char* s, size_t n);

// The 300-byte descriptor at `offset` (already known to be there).
bool ReadDescriptor(FieldReader& r, size_t offset, int indent);

}  // namespace txhost
