#pragma once
#include "engines/richtext/ZV_Color.h"
#include "engines/richtext/ZV_Geometry.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class ZV_Bullet;
class ZV_FontFactory;
class ZV_PictureBase;
struct ZV_Border;
struct ZV_CharFormat;

// A picture rendered once at its drawn size, kept by the layout context.
class ZV_iDeviceBitmap : public ORX::RefCount
{
public:
    virtual ~ZV_iDeviceBitmap() {}
    virtual void Draw(const Point<kViewSpace>&, bool) {}
    // Equal sizes and every pixel equal.
    virtual bool operator==(const ZV_iDeviceBitmap& other) const;
    virtual int getWidthInPixels() const = 0;
    virtual int getHeightInPixels() const = 0;
    virtual ZV_Color getPixel(int x, int y) const = 0;
};

// The drawing device of the views. Every coordinate is in view pixels.
class ZV_iDevice
{
public:
    enum DRAW_MODE_ENUM
    {
        kDrawNormal = 0
    };
    enum BorderSide
    {
        kBorderTop = 0,
        kBorderRight = 1,
        kBorderBottom = 2,
        kBorderLeft = 3
    };

    virtual ~ZV_iDevice() {}
    // One run with its baseline at baseline and its start at left; right is
    // where the run ends (for underlines), bottom the line's bottom. The
    // advance drawn.
    virtual int DrawText(const unsigned short* text, unsigned length, bool rightToLeft, const ZV_CharFormat& format,
                         int left, int right, int baseline, int bottom, int height, bool lastPiece, bool selected,
                         bool highlighted) = 0;
    virtual void DrawTab(bool rightToLeft, const ZV_CharFormat& format, int left, int width, int baseline, int bottom,
                         int height, bool selected) = 0;
    // The leader that fills a tab's room (codes as ZV_ParagraphFormat's
    // tabLeaders), in the tab's format; none drawn by default.
    virtual void DrawTabLeader(int, const ZV_CharFormat&, int, int, int, int) {}
    virtual void DisplayCursor(int x, int y, unsigned height) = 0;
    virtual void CancelCursor() = 0;
    virtual void SetDrawMode(DRAW_MODE_ENUM mode) = 0;
    virtual void DrawBullet(const ZV_Bullet& bullet, const Point<kViewSpace>& point) = 0;
    virtual void DrawBorder(const Point<kViewSpace>& from, const Point<kViewSpace>& to, const ZV_Border& border,
                            BorderSide side) = 0;
    virtual void EraseBox(const Rectangle<kViewSpace>& rect) = 0;
    virtual ZV_FontFactory* getFontFactory() = 0;
    virtual void DrawShade(const Rectangle<kViewSpace>& rect, const ZV_Color& color) = 0;
    virtual void DrawPageSheet(const Rectangle<kViewSpace>& rect, const ZV_Color& color) = 0;
    virtual void DrawPicture(const Rectangle<kViewSpace>& rect) = 0;
    // A new bitmap of the target's size holding the picture cut to crop;
    // owned by the caller. Null when none can be made.
    virtual ZV_iDeviceBitmap* makeDeviceBitmap(const Rectangle<kViewSpace>& target,
                                               const Rectangle<kViewSpace>& crop, ZV_PictureBase& picture) = 0;
    virtual void DrawDeviceBitmap(ZV_iDeviceBitmap& bitmap, const Point<kViewSpace>& point, bool selected) = 0;
    virtual void InvalidateResourceCache() = 0;
    virtual Rectangle<kViewSpace> getClipRect() = 0;
    virtual void setClipRect(const Rectangle<kViewSpace>& rect) = 0;
    virtual void cancelClipRect() = 0;
    // What is drawn from BeginClip to its EndClip shows only inside rect
    // (within any outer clip); a device that cannot clip shows it all.
    virtual void BeginClip(const Rectangle<kViewSpace>& rect) { (void)rect; }
    virtual void EndClip() {}
    // What is drawn until EndTurn is turned by quarter turns clockwise
    // (1 to 3) about the point; a device that cannot turn draws it as it is.
    virtual void BeginTurn(const Point<kViewSpace>& centre, int quarters)
    {
        (void)centre;
        (void)quarters;
    }
    virtual void EndTurn() {}
};

} // namespace RTEngine
} // namespace ORX
