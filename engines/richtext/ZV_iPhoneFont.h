#pragma once
#include <memory>
#include <string>

#include "engines/richtext/ZV_Font.h"

namespace pg {
class Font;
}

namespace ORX {
namespace RTEngine {

// A font of the platform graphics layer. Lengths are view pixels at the
// mapper's scale; metrics are truncated to whole pixels.
class ZV_iPhoneFont : public ZV_Font
{
public:
    ZV_iPhoneFont();
    ~ZV_iPhoneFont() override;

    void Initialize(const ZV_FontSpec& font, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper) override;
    // The default font at the small system font size.
    void Initialize(const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper) override;
    // The default font at size twips.
    void Initialize(unsigned size, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper);
    bool isInitialized() const override { return m_font != nullptr; }
    int TextCount(const unsigned short* text, int length, int width, int& remaining) const override;
    int TextCount(const unsigned short*, int) const override { return 0; }
    int MeasureText(const unsigned short* text, int length) const override;
    double ExactWidth(const unsigned short* text, int length) const override;
    int ExactTextCount(const unsigned short* text, int length, double width, double& remaining) const override;
    int Height() const override { return Ascent() + Descent(); }
    int Ascent() const override;
    int Descent() const override;
    int BaselineOffset() const override { return 0; }
    int Leading() const override { return LineHeight() - Ascent() - Descent(); }
    int LineHeight() const override;
    double ExactAscent() const override;
    double ExactDescent() const override;
    double ExactLineHeight() const override;
    void release() override;
    bool isCodePageSupported(int) const override { return true; }

    // The platform font's own ascender (unrounded), for drawing.
    double ascender() const;
    const pg::Font* platformFont() const { return m_font.get(); }

    // The platform's name of a family in a style: the Word family mapped to
    // the names the platform knows (ArialMT, TimesNewRomanPS-BoldMT, ...),
    // Helvetica for any other family.
    static std::string PostScriptName(const std::string& family, bool bold, bool italic);
    // Pixels per point of the small system font.
    static const int kSmallSystemFontSize = 12;

private:
    void load(const std::string& family, bool bold, bool italic, double pixels, double scale, bool kerned = true);
    // The unrounded width in pixels; characters that show nothing count 0.
    double width(const unsigned short* text, int length) const;
    // How many leading characters fit into room pixels, and their width.
    int fit(const unsigned short* text, int length, double room, double& exact) const;

    // Texts shaped lately, whose pieces are measured without shaping again.
    struct Shapings;
    struct Found;
    Found find(const unsigned short* text, int length, bool exactPiece) const;
    Found keep(const unsigned short* text, int length) const;

    std::shared_ptr<const pg::Font> m_font;
    // Pixels per point of the view the font measures for.
    double m_scale = 1.0;
    // Lower-case letters are shaped as capitals.
    bool m_capitals = false;
    std::unique_ptr<Shapings> m_shapings;
    mutable int m_charsMeasured;
    mutable int m_pixelsMeasured;
};

} // namespace RTEngine
} // namespace ORX
