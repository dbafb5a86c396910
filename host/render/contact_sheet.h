// Contact sheets: pictures in rows with a caption under each and, for the
// gallery, a label column on the left; drawn into a DIB with GDI text.
#pragma once
#include <string>
#include <vector>
#include "imaging/images.h"

namespace txhost {

struct SheetCell {
    Picture picture;
    std::string caption;   // one line under the picture
};

struct SheetRow {
    std::vector<std::string> label;   // lines in the label column (may be empty)
    std::vector<SheetCell> cells;
};

struct SheetLayout {
    std::string heading;   // a line above the rows, or empty
    LONG labelWidth = 0;   // pixels of the label column; 0: none
};

// The sheet as one 24-bit picture; cells take the size of the largest.
bool ComposeSheet(const std::vector<SheetRow>& rows, const SheetLayout& layout, Picture& out,
                  std::string& error);

}  // namespace txhost
