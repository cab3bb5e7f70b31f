/*
 * Forwards drawing calls to the bound target after adding the drawing area's left and top to their
 * positions, so callers work in coordinates that start at the area's corner. Positions are
 * shifted, while lengths, formats and flags pass through as given. With no target bound, calls
 * that return nothing do nothing, and the others return zero, null or a default rectangle. The
 * comparison of device bitmaps by content is defined here too.
 */
#include "engines/richtext/WindowDeviceAdapter.h"

namespace ORX {
namespace RTEngine {

bool ZV_iDeviceBitmap::operator==(const ZV_iDeviceBitmap& other) const
{
    const int w = getWidthInPixels();
    const int h = getHeightInPixels();
    // Checked first, so that the loops read only coordinates that exist in both bitmaps.
    if (w != other.getWidthInPixels() || h != other.getHeightInPixels())
        return false;
    // Stops at the first differing pixel; equal bitmaps cost a full pass of width times height.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (getPixel(x, y) != other.getPixel(x, y))
                return false;
    return true;
}

void WindowDeviceAdapter::setDrawArea(const Rectangle<kViewSpace>& area)
{
    // Kept even with no target, but bind does not pass it on as a clip, so the target has to be
    // bound before this call. It goes out unshifted, being already in the target's coordinates.
    m_area = area;
    if (m_target)
        m_target->setClipRect(area);
}

int WindowDeviceAdapter::DrawText(const unsigned short* text, unsigned length, bool rightToLeft,
                                  const ZV_CharFormat& format, int left, int right, int baseline, int bottom,
                                  int height, bool lastPiece, bool selected, bool highlighted)
{
    if (!m_target)
        return 0;
    // With the area's corner at (100, 40), text from 10 to 60 on baseline 20 is drawn from 110 to
    // 160 on baseline 60; height is a length and stays.
    return m_target->DrawText(text, length, rightToLeft, format, left + m_area.left, right + m_area.left,
                              baseline + m_area.top, bottom + m_area.top, height, lastPiece, selected, highlighted);
}

void WindowDeviceAdapter::DrawTab(bool rightToLeft, const ZV_CharFormat& format, int left, int width, int baseline,
                                  int bottom, int height, bool selected)
{
    // The tab comes with a width, not a right edge, so only left moves sideways; shifting the
    // width would stretch the tab.
    if (m_target)
        m_target->DrawTab(rightToLeft, format, left + m_area.left, width, baseline + m_area.top, bottom + m_area.top,
                          height, selected);
}

void WindowDeviceAdapter::DrawTabLeader(int leader, const ZV_CharFormat& format, int left, int width, int baseline,
                                        int bottom)
{
    if (m_target)
        m_target->DrawTabLeader(leader, format, left + m_area.left, width, baseline + m_area.top, bottom + m_area.top);
}

void WindowDeviceAdapter::DisplayCursor(int x, int y, unsigned height)
{
    if (m_target)
        m_target->DisplayCursor(x + m_area.left, y + m_area.top, height);
}

void WindowDeviceAdapter::CancelCursor()
{
    if (m_target)
        m_target->CancelCursor();
}

void WindowDeviceAdapter::SetDrawMode(DRAW_MODE_ENUM mode)
{
    if (m_target)
        m_target->SetDrawMode(mode);
}

void WindowDeviceAdapter::DrawBullet(const ZV_Bullet& bullet, const Point<kViewSpace>& point)
{
    if (m_target)
        m_target->DrawBullet(bullet, translate(point));
}

void WindowDeviceAdapter::DrawBorder(const Point<kViewSpace>& from, const Point<kViewSpace>& to,
                                     const ZV_Border& border, BorderSide side)
{
    if (m_target)
        m_target->DrawBorder(translate(from), translate(to), border, side);
}

void WindowDeviceAdapter::EraseBox(const Rectangle<kViewSpace>& rect)
{
    if (m_target)
        m_target->EraseBox(translate(rect));
}

ZV_FontFactory* WindowDeviceAdapter::getFontFactory()
{
    return m_target ? m_target->getFontFactory() : nullptr;
}

void WindowDeviceAdapter::DrawShade(const Rectangle<kViewSpace>& rect, const ZV_Color& color)
{
    if (m_target)
        m_target->DrawShade(translate(rect), color);
}

void WindowDeviceAdapter::DrawPageSheet(const Rectangle<kViewSpace>& rect, const ZV_Color& color)
{
    if (m_target)
        m_target->DrawPageSheet(translate(rect), color);
}

void WindowDeviceAdapter::DrawPicture(const Rectangle<kViewSpace>& rect)
{
    if (m_target)
        m_target->DrawPicture(translate(rect));
}

ZV_iDeviceBitmap* WindowDeviceAdapter::makeDeviceBitmap(const Rectangle<kViewSpace>& target,
                                                        const Rectangle<kViewSpace>& crop, ZV_PictureBase& picture)
{
    // Both rectangles go through unshifted; the offset is added once, to the point given to
    // DrawDeviceBitmap.
    return m_target ? m_target->makeDeviceBitmap(target, crop, picture) : nullptr;
}

void WindowDeviceAdapter::DrawDeviceBitmap(ZV_iDeviceBitmap& bitmap, const Point<kViewSpace>& point, bool selected)
{
    if (m_target)
        m_target->DrawDeviceBitmap(bitmap, translate(point), selected);
}

void WindowDeviceAdapter::InvalidateResourceCache()
{
    if (m_target)
        m_target->InvalidateResourceCache();
}

void WindowDeviceAdapter::BeginClip(const Rectangle<kViewSpace>& rect)
{
    if (m_target)
        m_target->BeginClip(rect.shift(m_area.left, m_area.top));
}

void WindowDeviceAdapter::EndClip()
{
    if (m_target)
        m_target->EndClip();
}

void WindowDeviceAdapter::BeginTurn(const Point<kViewSpace>& centre, int quarters)
{
    // The centre moves with the drawing, so the turn stays around the same spot of the content.
    if (m_target)
        m_target->BeginTurn(translate(centre), quarters);
}

void WindowDeviceAdapter::EndTurn()
{
    if (m_target)
        m_target->EndTurn();
}

Rectangle<kViewSpace> WindowDeviceAdapter::getClipRect()
{
    // In the target's coordinates: it is not shifted back by the area's corner, unlike the
    // rectangles callers pass in.
    return m_target ? m_target->getClipRect() : Rectangle<kViewSpace>();
}

} // namespace RTEngine
} // namespace ORX
