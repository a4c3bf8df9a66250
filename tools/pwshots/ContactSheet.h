// A contact sheet: many captured pictures as labelled thumbnails on one PNG,
// so that a whole capture run can be looked over at a glance.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace pw::shots {

struct SheetLayout {
    int columns = 6;
    int thumbWidth = 320;
    int gap = 8;
    int labelHeight = 22;
};

struct SheetEntry {
    std::string label;
    // Already shrunk to the layout's thumbnail width (shrinkPicture), so that
    // a sheet of a hundred pictures never holds them all at full size.
    Image thumb;
};

// The picture shrunk to `width` (its height kept in proportion) by averaging
// the pixels each thumbnail pixel covers.
Image shrinkPicture(const Image& picture, int width);

// Thumbnails left to right, top to bottom, each with its label under it in
// `fontFile` (a missing font leaves the labels out); every cell is as high as
// the first thumbnail.
Image buildContactSheet(const std::vector<SheetEntry>& entries, const SheetLayout& layout,
                        const std::string& fontFile);

} // namespace pw::shots
