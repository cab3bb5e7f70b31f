#pragma once
#include <cstddef>
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfGeometry.h"
#include "platform/ui/PfImage.h"

namespace ORX {
struct SaveFailure;
}

// One image utility applied to picture bytes (PNG or JPEG): the entry of
// zelvane image-op, its tests and its fuzz target.
struct ImageOpRequest
{
    enum class Kind
    {
        Grey,
        Straighten,
        Fit,
        Crop,
        Stretch,
    };
    Kind kind = Kind::Grey;
    int maxSide = 0;          // Straighten
    int orientation = -1;     // Straighten: 0..7, or -1 for the picture's own (a JPEG's EXIF)
    pf::Size size;            // Fit, Crop (--to), Stretch
    bool downOnly = false;    // Fit
    pg::Rect crop;            // Crop, in pixels
};

// Pictures with more pixels than this are refused from their header.
constexpr double kImageOpMaxPixels = 64.0 * 1024 * 1024;

// False with one line of reason ("not a PNG or JPEG picture", ...) when the
// bytes or the request cannot give a picture.
bool runImageOp(const unsigned char* data, size_t length, const ImageOpRequest& request, pf::ImageRef& out,
                std::string& why);

// The EXIF orientation (1..8) of a JPEG's first APP1 Exif segment; 0 when
// there is none or it cannot be read.
int jpegExifOrientation(const unsigned char* data, size_t length);

// The picture drawn upright at its pixel size, as a PNG beside the path
// renamed over it; false when it could not be, with what failed in
// `failure` when the file itself did.
bool writeImagePng(const pf::ImageRef& image, const std::string& path, ORX::SaveFailure* failure);
