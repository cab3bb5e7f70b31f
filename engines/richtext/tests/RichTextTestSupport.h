#pragma once
// Doubles of the layout's measuring: a font where every character is 10
// pixels wide (ascent 8, descent 2) and a mapper at 20 twips a pixel, so a
// character is 200 twips wide and a line 200 twips high.
#include <algorithm>

#include "engines/richtext/ZV_Font.h"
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
    bool isInitialized() const override { return true; }
    int TextCount(const unsigned short*, int length, int width, int& remaining) const override
    {
        const int n = std::max(0, std::min(length, width / 10));
        remaining = width - 10 * n;
        return n;
    }
    int TextCount(const unsigned short*, int length) const override { return length; }
    int MeasureText(const unsigned short*, int length) const override { return 10 * length; }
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
    TestFonts() : m_font(new TestFont()) {}
    Smart_ptr<ZV_Font> getDefaultFont() override { return m_font; }
    Smart_ptr<ZV_Font> getFont(const ZV_FontSpec&, const unsigned short*, int) override { return m_font; }
    Smart_ptr<ZV_Font> getFont(const ZV_FontSpec&) override { return m_font; }

private:
    Smart_ptr<ZV_Font> m_font;
};

class Mapper : public ZV_iTwipsPixelsMapper
{
public:
    int HorizontalTwipsToPixels(int twips, bool) const override { return twips / 20; }
    int VerticalTwipsToPixels(int twips, bool) const override { return twips / 20; }
    int HorizontalPixelsToTwips(int pixels, bool) const override { return pixels * 20; }
    int VerticalPixelsToTwips(int pixels, bool) const override { return pixels * 20; }
    float GetScaleFactor() const override { return 1.0f; }
    void SetScaleFactor(float) override {}
};

} // namespace zvrt_test
