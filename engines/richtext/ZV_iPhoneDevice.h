#pragma once
#include "engines/richtext/ZV_iDevice.h"
#include "foundation/engine/Smart_ptr.h"

namespace pg {
class Context;
}

namespace ORX {
namespace RTEngine {

class ZV_iPhoneFontFactory;
class iPhoneCursor;

// The device over a 2-D context of the platform graphics layer (not owned):
// view pixels with y pointing down, colours as components ÷ 255, selected
// drawing seen through the selection colour.
class ZV_iPhoneDevice : public ZV_iDevice
{
public:
    ZV_iPhoneDevice(pg::Context* context, iPhoneCursor* cursor, const ORX::Smart_ptr<ZV_iPhoneFontFactory>& fonts);
    ~ZV_iPhoneDevice() override;
    // The context the next drawing goes to (its owner replaces it before
    // each draw); not owned.
    void setGraphicsContext(pg::Context* context) { m_context = context; }

    int DrawText(const unsigned short* text, unsigned length, bool rightToLeft, const ZV_CharFormat& format, int left,
                 int right, int baseline, int bottom, int height, bool lastPiece, bool selected,
                 bool highlighted) override;
    void DrawTab(bool rightToLeft, const ZV_CharFormat& format, int left, int width, int baseline, int bottom, int height,
                 bool selected) override;
    void DrawTabLeader(int leader, const ZV_CharFormat& format, int left, int width, int baseline,
                       int bottom) override;
    // A form field's check box across left to right, standing on baseline.
    void drawCheckBox(const ZV_CharFormat& format, int left, int right, int baseline, bool selected);
    void DisplayCursor(int x, int y, unsigned height) override;
    void CancelCursor() override;
    void SetDrawMode(DRAW_MODE_ENUM) override {}
    void DrawBullet(const ZV_Bullet& bullet, const Point<kViewSpace>& point) override;
    void DrawBorder(const Point<kViewSpace>& from, const Point<kViewSpace>& to, const ZV_Border& border,
                    BorderSide side) override;
    void EraseBox(const Rectangle<kViewSpace>& rect) override;
    ZV_FontFactory* getFontFactory() override;
    void DrawShade(const Rectangle<kViewSpace>& rect, const ZV_Color& color) override;
    void DrawPageSheet(const Rectangle<kViewSpace>& rect, const ZV_Color& color) override;
    void DrawPicture(const Rectangle<kViewSpace>&) override {}
    ZV_iDeviceBitmap* makeDeviceBitmap(const Rectangle<kViewSpace>& target, const Rectangle<kViewSpace>& crop,
                                       ZV_PictureBase& picture) override;
    void DrawDeviceBitmap(ZV_iDeviceBitmap& bitmap, const Point<kViewSpace>& point, bool selected) override;
    void InvalidateResourceCache() override {}
    Rectangle<kViewSpace> getClipRect() override;
    void setClipRect(const Rectangle<kViewSpace>&) override {}
    void cancelClipRect() override {}
    void BeginClip(const Rectangle<kViewSpace>& rect) override;
    void EndClip() override;
    void BeginTurn(const Point<kViewSpace>& centre, int quarters) override;
    void EndTurn() override;

    // A colour channel seen through the selection colour (15, 87, 255) at
    // alpha 64/255; index 0 red, 1 green, 2 blue.
    static uint8_t tint(uint8_t channel, int index);
    // The pixels of a single underline of a font of size twips: 1 up to
    // 27 points, then (points - 11) / 17 + 1; one more when bold.
    static int UnderlineThickness(uint32_t twips, bool bold);
    // The selection shade over a selected picture.
    static const ZV_Color kSelectionShade;

private:
    void fill(const Rectangle<kViewSpace>& rect, const ZV_Color& color, bool selected);
    // The bands of a border whose lines differ in width or shade (its
    // parts), scale the view's pixels per pixel of the target.
    void DrawBorderParts(const Point<kViewSpace>& from, const Point<kViewSpace>& to, const ZV_Border& border,
                         BorderSide side, double pixelsPerTwip, double scale);
    // Saves the state and turns y downwards; restore() undoes both.
    void begin();
    void end();

    pg::Context* m_context;
    // The clips and turns begun and not yet ended.
    unsigned m_clips = 0;
    unsigned m_turns = 0;
    iPhoneCursor* m_cursor;
    ORX::Smart_ptr<ZV_iPhoneFontFactory> m_fonts;
};

} // namespace RTEngine
} // namespace ORX
