/*
 * Gives layout tests exact, repeatable numbers by replacing fonts, unit conversion and drawing
 * with fixed arithmetic. The factory answers every request with one font, whose pixel sizes depend
 * on text length alone, and the mapper converts between those pixels and twips at a constant
 * ratio. The device accepts drawing calls and discards them. None of the overrides changes any
 * state, so the order of calls does not affect a result.
 */
#pragma once
// Doubles of the layout's measuring: a font where every character is 10
// pixels wide (ascent 8, descent 2) and a mapper at 20 twips a pixel, so a
// character is 200 twips wide and a line 200 twips high.
#include <algorithm>

#include "engines/richtext/ZV_Font.h"
#include "engines/richtext/ZV_iDevice.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"

namespace zvrt_test {

using ORX::Smart_ptr;
using ORX::RTEngine::ZV_Font;
using ORX::RTEngine::ZV_FontFactory;
using ORX::RTEngine::ZV_FontSpec;
using ORX::RTEngine::ZV_iTwipsPixelsMapper;

class TestFont : public ZV_Font
{
public:
    void Initialize(const ZV_FontSpec&, const Smart_ptr<ZV_iTwipsPixelsMapper>&) override {}
    void Initialize(const Smart_ptr<ZV_iTwipsPixelsMapper>&) override {}
    // True from construction, since both Initialize overloads do nothing and measuring needs no
    // setup.
    bool isInitialized() const override { return true; }
    int TextCount(const unsigned short*, int length, int width, int& remaining) const override
    {
        // The division counts whole characters only, min stops at the end of the text, and max
        // turns a negative width into 0 characters.
        const int n = std::max(0, std::min(length, width / 10));
        // This is unused width in pixels, not characters left over: length 5 in width 37 fits 3
        // and leaves 7, while length 2 leaves 17. A negative width comes back unchanged.
        remaining = width - 10 * n;
        return n;
    }
    int TextCount(const unsigned short*, int length) const override { return length; }
    int MeasureText(const unsigned short*, int length) const override { return 10 * length; }
    // Equals ascent plus descent (8 + 2) and, with no leading, LineHeight too; change these
    // together or line heights in the tests stop adding up.
    int Height() const override { return 10; }
    int Ascent() const override { return 8; }
    int Descent() const override { return 2; }
    int BaselineOffset() const override { return 0; }
    int Leading() const override { return 0; }
    int LineHeight() const override { return 10; }
    bool isCodePageSupported(int) const override { return true; }
};

class TestFonts : public ZV_FontFactory
{
public:
    // Every text in one font (the test font unless given).
    explicit TestFonts(ZV_Font* font = new TestFont()) : m_font(font) {}
    Smart_ptr<ZV_Font> getDefaultFont() override { return m_font; }
    Smart_ptr<ZV_Font> getFont(const ZV_FontSpec&, const unsigned short*, int) override { return m_font; }
    Smart_ptr<ZV_Font> getFont(const ZV_FontSpec&) override { return m_font; }

private:
    // Each getter returns this same pointer, so a font passed in by a test serves every request.
    // The default argument is evaluated per construction, giving each factory its own font.
    Smart_ptr<ZV_Font> m_font;
};

class Mapper : public ZV_iTwipsPixelsMapper
{
public:
    // Integer division drops the fraction toward zero: 39 twips give 1 pixel, which converts back
    // to 20. Starting from pixels, the round trip is exact.
    int HorizontalTwipsToPixels(int twips, bool) const override { return twips / 20; }
    int VerticalTwipsToPixels(int twips, bool) const override { return twips / 20; }
    int HorizontalPixelsToTwips(int pixels, bool) const override { return pixels * 20; }
    int VerticalPixelsToTwips(int pixels, bool) const override { return pixels * 20; }
    float GetScaleFactor() const override { return 1.0f; }
    // The factor is discarded, so GetScaleFactor stays 1 and the conversions keep their ratio.
    void SetScaleFactor(float) override {}
};

// A device that draws nothing.
class NullDevice : public ORX::RTEngine::ZV_iDevice
{
public:
    // Aliases kept inside the class shorten the override signatures without adding these names to
    // the namespace for including files.
    typedef ORX::RTEngine::ZV_CharFormat ZV_CharFormat;
    typedef ORX::RTEngine::ZV_Bullet ZV_Bullet;
    typedef ORX::RTEngine::ZV_Border ZV_Border;
    typedef ORX::RTEngine::ZV_Color ZV_Color;
    typedef ORX::RTEngine::ZV_PictureBase ZV_PictureBase;
    typedef ORX::RTEngine::ZV_iDeviceBitmap ZV_iDeviceBitmap;
    typedef ORX::RTEngine::Point<ORX::RTEngine::kViewSpace> ViewPoint;
    typedef ORX::RTEngine::Rectangle<ORX::RTEngine::kViewSpace> ViewRect;

    int DrawText(const unsigned short*, unsigned, bool, const ZV_CharFormat&, int, int, int, int, int, bool, bool,
                 bool) override
    {
        return 0;
    }
    void DrawTab(bool, const ZV_CharFormat&, int, int, int, int, int, bool) override {}
    void DisplayCursor(int, int, unsigned) override {}
    void CancelCursor() override {}
    void SetDrawMode(DRAW_MODE_ENUM) override {}
    void DrawBullet(const ZV_Bullet&, const ViewPoint&) override {}
    void DrawBorder(const ViewPoint&, const ViewPoint&, const ZV_Border&, BorderSide) override {}
    void EraseBox(const ViewRect&) override {}
    // This device supplies no fonts; code that measures text needs a separate factory such as
    // TestFonts.
    ZV_FontFactory* getFontFactory() override { return nullptr; }
    void DrawShade(const ViewRect&, const ZV_Color&) override {}
    void DrawPageSheet(const ViewRect&, const ZV_Color&) override {}
    void DrawPicture(const ViewRect&) override {}
    ZV_iDeviceBitmap* makeDeviceBitmap(const ViewRect&, const ViewRect&, ZV_PictureBase&) override { return nullptr; }
    void DrawDeviceBitmap(ZV_iDeviceBitmap&, const ViewPoint&, bool) override {}
    void InvalidateResourceCache() override {}
    // Gives a default-constructed rectangle whatever was passed to setClipRect, which stores
    // nothing.
    ViewRect getClipRect() override { return ViewRect(); }
    void setClipRect(const ViewRect&) override {}
    void cancelClipRect() override {}
};

} // namespace zvrt_test
