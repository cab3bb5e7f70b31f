#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class ZV_FontSpec;
class ZV_iTwipsPixelsMapper;

// A font that measures text. Lengths are view pixels at the mapper's scale.
class ZV_Font : public ORX::RefCount
{
public:
    virtual ~ZV_Font() {}
    virtual void Initialize(const ZV_FontSpec& font, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper) = 0;
    virtual void Initialize(const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper) = 0;
    virtual bool isInitialized() const = 0;
    // How many leading characters fit in width; remaining gets what is left.
    virtual int TextCount(const unsigned short* text, int length, int width, int& remaining) const = 0;
    virtual int TextCount(const unsigned short* text, int length) const = 0;
    virtual int MeasureText(const unsigned short* text, int length) const = 0;
    virtual int Height() const = 0;
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;
    virtual int BaselineOffset() const = 0;
    virtual int Leading() const = 0;
    virtual int LineHeight() const = 0;
    // The same three metrics unrounded, for a layout kept to the twip; a
    // font that has none answers its whole pixels.
    virtual double ExactAscent() const { return Ascent(); }
    virtual double ExactDescent() const { return Descent(); }
    virtual double ExactLineHeight() const { return LineHeight(); }
    // Widths unrounded, and how many characters fit into an unrounded width.
    virtual double ExactWidth(const unsigned short* text, int length) const { return MeasureText(text, length); }
    virtual int ExactTextCount(const unsigned short* text, int length, double width, double& remaining) const
    {
        int left = 0;
        const int count = TextCount(text, length, static_cast<int>(width), left);
        remaining = left;
        return count;
    }
    virtual void release() {}
    virtual bool isCodePageSupported(int codePage) const = 0;
};

// Makes and keeps the fonts of the layout.
class ZV_FontFactory : public ORX::RefCount
{
public:
    virtual ~ZV_FontFactory() {}
    virtual ORX::Smart_ptr<ZV_Font> getDefaultFont() = 0;
    virtual ORX::Smart_ptr<ZV_Font> getFont(const ZV_FontSpec& font, const unsigned short* text, int length) = 0;
    virtual ORX::Smart_ptr<ZV_Font> getFont(const ZV_FontSpec& font) = 0;
};

} // namespace RTEngine
} // namespace ORX
