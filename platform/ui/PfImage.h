#pragma once
#include <memory>
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfGeometry.h"

namespace pf {

class Image;
using ImageRef = std::shared_ptr<const Image>;

// A picture with a scale (pixels per point), an orientation and, for a
// stretchable image, caps: drawn into a larger rectangle, the caps keep
// their size and only the one column right of the left cap and the one row
// below the top cap stretch (a cap of 0 stretches that whole axis).
class Image
{
public:
    // How the stored picture is turned to be shown upright. The mirrored
    // ones flip the stored picture left to right first.
    enum class Orientation
    {
        Up,
        Down,          // turned half a turn
        Left,          // turned 90 degrees counter-clockwise
        Right,         // turned 90 degrees clockwise
        UpMirrored,    // flipped left to right
        DownMirrored,  // flipped top to bottom
        LeftMirrored,  // flipped left to right, then turned counter-clockwise
        RightMirrored, // flipped left to right, then turned clockwise
    };

    // Null for a null bitmap or a scale that is not positive.
    static ImageRef withBitmap(const pg::ImageRef& bitmap, double scale = 1, Orientation o = Orientation::Up);
    // A PNG or JPEG file; a name ending in "@2x" before its extension has
    // scale 2. Null when it cannot be read or decoded.
    static ImageRef fromFile(const std::string& path);
    ImageRef stretchableImage(int leftCapWidth, int topCapHeight) const;

    // Size in points, as it is shown (width and height swapped for the
    // quarter turns).
    Size size() const;
    double scale() const { return m_scale; }
    Orientation orientation() const { return m_orientation; }
    int leftCapWidth() const { return m_leftCap; }
    int topCapHeight() const { return m_topCap; }
    const pg::ImageRef& bitmap() const { return m_bitmap; }

    // Draws upright into r of a context whose y axis points down (a view's
    // drawing); the current context when none is given.
    void drawInRect(const pg::Rect& r) const;
    void drawInRect(pg::Context& context, const pg::Rect& r) const;

private:
    Image() = default;
    void drawPiece(pg::Context& context, const pg::Rect& source, const pg::Rect& dest) const;
    pg::ImageRef m_bitmap;
    double m_scale = 1;
    Orientation m_orientation = Orientation::Up;
    int m_leftCap = 0;
    int m_topCap = 0;
};

// Draws a bitmap upright into r of a context whose y axis points down.
void drawBitmapUpright(pg::Context& context, const pg::Rect& r, const pg::Image* bitmap);

// An offscreen context to draw an image in, made current between begin and
// end (nested calls stack): y points down from the top-left, in points;
// pixels = size x scale.
class ImageContext
{
public:
    // False (nothing made current) for an empty or too large size.
    static bool begin(Size size, bool opaque, double scale);
    // The current image context's picture so far; null when none.
    static ImageRef imageFromCurrentContext();
    static void end();
};

} // namespace pf
