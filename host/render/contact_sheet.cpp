/*
 * Lays out rows of labelled pictures on one dark 24-bit sheet. ComposeSheet measures the largest
 * cell, works out the sheet's size and refuses one that is empty or too large, then draws on a
 * Canvas and copies the result out. Canvas mixes GDI text with direct writes to the same pixels,
 * so it flushes GDI before it places or copies pictures.
 */
#include "contact_sheet.h"
#include <string.h>
#include <algorithm>

namespace txhost {

namespace {

// In pixels: the space between items and the height of one line of text.
constexpr LONG kGap = 8, kLine = 16;
constexpr BYTE kBackground = 0x24;

// A 24-bit DIB section selected into a memory DC, released on every path.
class Canvas {
public:
    Canvas(LONG width, LONG height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = height;   // bottom-up, as the pictures
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        if (dc_) bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        if (bitmap_) old_ = SelectObject(dc_, bitmap_);
        // A negative height asks for characters of 12 pixels, which fit a 16-pixel line. If no
        // font is made, text is drawn in the one the DC already has.
        font_ = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
        if (dc_ && font_) oldFont_ = SelectObject(dc_, font_);
    }
    // The old objects are selected back first, because GDI objects must not be deleted while a DC
    // holds them. The DC goes last.
    ~Canvas() {
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (font_) DeleteObject(font_);
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    // The pixels exist only if both the DC and the bitmap were made, so this one test covers both.
    // clear, place and copyTo need it to be true.
    bool ready() const { return bits_ != nullptr; }
    // Rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes and a stride of 16.
    size_t stride() const { return ((size_t)width_ * 3 + 3) & ~(size_t)3; }
    void clear() { memset(bits_, kBackground, stride() * height_); }

    // The picture with its top-left corner at (x, top) counted from the top.
    void place(const Picture& p, LONG x, LONG top) {
        GdiFlush();
        const LONG ph = p.header.biHeight, pw = p.header.biWidth;
        for (LONG r = 0; r < ph; ++r) {
            // Row 0 of a picture is its bottom line, so it is turned into a distance from the top
            // and then back into a row of the canvas. With height 100, top 8 and ph 10, row 0 lies
            // 17 from the top and goes to canvas row 82.
            const LONG fromTop = top + (ph - 1 - r);
            if (fromTop < 0 || fromTop >= height_) continue;
            BYTE* row = bits_ + (size_t)(height_ - 1 - fromTop) * stride();
            // Cuts the row at the right edge. The left edge is not checked, so x must not be
            // negative.
            const LONG n = std::min(pw, width_ - x);
            if (n > 0) memcpy(row + (size_t)x * 3, &p.bits[(size_t)r * p.stride()], (size_t)n * 3);
        }
    }

    void text(LONG x, LONG top, const std::string& s, COLORREF colour) {
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, colour);
        TextOutA(dc_, x, top, s.c_str(), (int)s.size());
    }

    void copyTo(Picture& out) {
        GdiFlush();
        out.resize(width_, height_);
        // A straight copy, which depends on Picture using the same row order and padding as the
        // canvas.
        memcpy(out.bits.data(), bits_, out.bits.size());
    }

private:
    LONG width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr, oldFont_ = nullptr;
    HFONT font_ = nullptr;
    BYTE* bits_ = nullptr;
};

}  // namespace

bool ComposeSheet(const std::vector<SheetRow>& rows, const SheetLayout& layout, Picture& out, std::string& error) {
    LONG cellW = 0, cellH = 0;
    size_t columns = 0;
    for (const SheetRow& r : rows) {
        // The fullest row sets the number of columns; a row with fewer cells leaves background in
        // their place.
        columns = std::max(columns, r.cells.size());
        for (const SheetCell& c : r.cells) {
            cellW = std::max(cellW, c.picture.header.biWidth);
            cellH = std::max(cellH, c.picture.header.biHeight);
        }
    }
    if (rows.empty() || columns == 0 || cellW <= 0) {
        error = "there is nothing to put on the sheet";
        return false;
    }
    const LONG labelW = layout.labelWidth ? layout.labelWidth + kGap : 0;
    const LONG headH = layout.heading.empty() ? 0 : kLine + kGap;
    const LONG rowH = cellH + kLine + kGap;
    // With labels of 150 and three cells of 160 x 120, the width is 8 + 158 + 3 * 168 = 670. A row
    // takes 120 + 16 + 8 = 144, so ten rows under a heading make 8 + 24 + 1440 = 1472.
    const LONG width = kGap + labelW + (LONG)columns * (cellW + kGap);
    const LONG height = kGap + headH + (LONG)rows.size() * rowH;
    // Three bytes a pixel make 200 MB about 66.7 million pixels. The product is formed in long
    // long, as it can exceed a LONG.
    if ((long long)width * height > 200ll * 1000 * 1000 / 3) {
        error = "the sheet would be larger than 200 MB";
        return false;
    }
    Canvas canvas(width, height);
    if (!canvas.ready()) {
        error = "no drawing surface of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    canvas.clear();
    if (headH) canvas.text(kGap, kGap, layout.heading, RGB(255, 255, 255));
    for (size_t i = 0; i < rows.size(); ++i) {
        const LONG top = kGap + headH + (LONG)i * rowH;
        for (size_t k = 0; k < rows[i].label.size(); ++k)
            canvas.text(kGap, top + (LONG)k * kLine, rows[i].label[k], k ? RGB(170, 170, 170) : RGB(255, 255, 255));
        for (size_t c = 0; c < rows[i].cells.size(); ++c) {
            const SheetCell& cell = rows[i].cells[c];
            const LONG x = kGap + labelW + (LONG)c * (cellW + kGap);
            canvas.place(cell.picture, x, top);
            canvas.text(x, top + cellH + 1, cell.caption, RGB(220, 220, 220));
        }
    }
    canvas.copyTo(out);
    return true;
}

}  // namespace txhost
