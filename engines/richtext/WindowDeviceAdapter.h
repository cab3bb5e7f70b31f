/*
 * Lets drawing code use coordinates relative to a view's area while the target device keeps its
 * own. The order is to bind a target, set the draw area, draw, and bind null to detach it. The
 * target pointer and the area are the adapter's whole state, read afresh on each forwarded call,
 * so changing either affects the very next one.
 */
#pragma once
#include "engines/richtext/ZV_iDevice.h"

namespace ORX {
namespace RTEngine {

// Moves all drawing into the drawing area of the screen view: every point
// and rectangle is shifted by the area's top-left corner on its way to the
// target device, which is bound only while a view draws.
class WindowDeviceAdapter : public ZV_iDevice
{
public:
    WindowDeviceAdapter() : m_target(nullptr) {}

    // Only stores the pointer: the previous target is neither deleted nor told, and the area stays
    // as it was. Null is allowed and turns drawing into a no-op.
    void bind(ZV_iDevice* target) { m_target = target; }
    ZV_iDevice* target() const { return m_target; }
    // Also the bound target's clip.
    void setDrawArea(const Rectangle<kViewSpace>& area);
    // Refers to the member itself, so a later setDrawArea shows through a kept reference.
    const Rectangle<kViewSpace>& drawArea() const { return m_area; }
    Point<kViewSpace> translate(const Point<kViewSpace>& p) const
    {
        // With the corner at (100, 40), point (5, 7) becomes (105, 47).
        return Point<kViewSpace>(p.x + m_area.left, p.y + m_area.top);
    }
    // Uses the same offsets as for a point, so rectangles and points drawn together stay aligned.
    Rectangle<kViewSpace> translate(const Rectangle<kViewSpace>& r) const { return r.shift(m_area.left, m_area.top); }

    int DrawText(const unsigned short* text, unsigned length, bool rightToLeft, const ZV_CharFormat& format, int left,
                 int right, int baseline, int bottom, int height, bool lastPiece, bool selected,
                 bool highlighted) override;
    void DrawTab(bool rightToLeft, const ZV_CharFormat& format, int left, int width, int baseline, int bottom, int height,
                 bool selected) override;
    void DrawTabLeader(int leader, const ZV_CharFormat& format, int left, int width, int baseline,
                       int bottom) override;
    void DisplayCursor(int x, int y, unsigned height) override;
    void CancelCursor() override;
    void SetDrawMode(DRAW_MODE_ENUM mode) override;
    void DrawBullet(const ZV_Bullet& bullet, const Point<kViewSpace>& point) override;
    void DrawBorder(const Point<kViewSpace>& from, const Point<kViewSpace>& to, const ZV_Border& border,
                    BorderSide side) override;
    void EraseBox(const Rectangle<kViewSpace>& rect) override;
    ZV_FontFactory* getFontFactory() override;
    void DrawShade(const Rectangle<kViewSpace>& rect, const ZV_Color& color) override;
    void DrawPageSheet(const Rectangle<kViewSpace>& rect, const ZV_Color& color) override;
    void DrawPicture(const Rectangle<kViewSpace>& rect) override;
    ZV_iDeviceBitmap* makeDeviceBitmap(const Rectangle<kViewSpace>& target, const Rectangle<kViewSpace>& crop,
                                       ZV_PictureBase& picture) override;
    void DrawDeviceBitmap(ZV_iDeviceBitmap& bitmap, const Point<kViewSpace>& point, bool selected) override;
    void InvalidateResourceCache() override;
    Rectangle<kViewSpace> getClipRect() override;
    // The document view sets the target's clip itself.
    void setClipRect(const Rectangle<kViewSpace>&) override {}
    // Ignored as well, so a caller cannot use it to drop the clip that setDrawArea gave the
    // target.
    void cancelClipRect() override {}
    void BeginClip(const Rectangle<kViewSpace>& rect) override;
    void EndClip() override;
    void BeginTurn(const Point<kViewSpace>& centre, int quarters) override;
    void EndTurn() override;

private:
    // Null while unbound, so each use tests it first. It is not deleted here and must outlive its
    // binding.
    ZV_iDevice* m_target;
    Rectangle<kViewSpace> m_area;
};

} // namespace RTEngine
} // namespace ORX
