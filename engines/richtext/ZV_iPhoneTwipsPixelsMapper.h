#pragma once
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"

namespace ORX {
namespace RTEngine {

// 20 twips to a pixel at scale 1. With the flag false both directions go to
// the nearest whole number, halves away from zero; with it true pixels to
// twips truncate, and twips to pixels round toward zero.
class ZV_iPhoneTwipsPixelsMapper : public ZV_iTwipsPixelsMapper
{
public:
    explicit ZV_iPhoneTwipsPixelsMapper(float scale = 1.0f) : m_scale(scale) {}

    int HorizontalTwipsToPixels(int twips, bool flag) const override { return twipsToPixels(twips, flag); }
    int VerticalTwipsToPixels(int twips, bool flag) const override { return twipsToPixels(twips, flag); }
    int HorizontalPixelsToTwips(int pixels, bool flag) const override { return pixelsToTwips(pixels, flag); }
    int VerticalPixelsToTwips(int pixels, bool flag) const override { return pixelsToTwips(pixels, flag); }
    float GetScaleFactor() const override { return m_scale; }
    // A scale that is not finite or not positive is ignored.
    void SetScaleFactor(float scale) override;

private:
    int twipsToPixels(int twips, bool flag) const;
    int pixelsToTwips(int pixels, bool flag) const;

    float m_scale;
};

} // namespace RTEngine
} // namespace ORX
