#pragma once
#include <string>
#include <utility>
#include <vector>

#include "formats/metafile/MfGdiFont.h"
#include "foundation/geometry/CsSize.h"
#include "platform/graphics/PgTypes.h"

namespace pg {
enum class SymbolFont : uint8_t;
class Font;
}

// A font of the platform driver: the GDI values, the platform face chosen
// from them and a running estimate of the character width for line breaking.
class iPhoneFont : public MfGdiFont
{
public:
    iPhoneFont();
    iPhoneFont(const iPhoneFont& other);
    iPhoneFont& operator=(const iPhoneFont&) = delete;

    using MfGdiFont::init;
    // Each GDI form chooses the platform face again.
    void init(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight, bool italic,
              bool underline, bool strikeOut, CharSetEnums charSet, OUT_PRECISION outPrecision,
              unsigned char clipPrecision, QUALITY quality, PITCH pitch, FAMILY family, const CsString& faceName,
              const CsString& fullName, const CsString& style, uint32_t version, uint32_t styleSize, uint32_t match,
              uint32_t reserved, uint32_t vendorId, uint32_t culture);
    void init(STOCK_FONT stock);
    // Weight 501 when bold, else 0.
    void init(int32_t height, bool bold, bool italic, bool underline, bool strikeOut, const CsString& faceName);

    int32_t GetAscent() const override;
    MfGdiFont* clone() const override { return new iPhoneFont(*this); }

    // The platform face, loaded on first use (many fonts of a picture are
    // never drawn with).
    const pg::FontRef& getUIFont() const;
    // The PostScript name chosen from the face name, weight and slant.
    const std::string& PlatformFaceName() const { return m_platformName; }
    // Ascender plus the magnitude of the descender, truncated.
    int32_t GetHeight() const;
    CsSize<float> MeasureText(const unsigned short* text, uint32_t count) const;
    // Draws the text on the baseline from x in the platform face; the text of
    // a symbol font as the characters its codes stand for, each in a face
    // that has it (a code without one draws nothing and takes no width).
    void DrawText(pg::Context& c, const unsigned short* text, uint32_t count, double x, double baseline,
                  const pg::Rgba& colour) const;
    // Draws a text whose characters the picture places itself: offsets[i] is
    // where unit i starts, from x. The start lands on its nearest pixel and
    // every offset on whole pixels from there, as LibreOffice places the
    // glyphs of a spaced line; symbol fonts draw character by character.
    void DrawPlacedText(pg::Context& c, const unsigned short* text, uint32_t count, double x, double baseline,
                        const double* offsets, const pg::Rgba& colour) const;
    // Texts are measured, broken into lines and drawn by widths as on a
    // device of this many pixels per unit: the face at the nearest whole
    // number of pixels per em, each character's advance a whole number of
    // pixels, and each character drawn where those advances place it, as
    // LibreOffice sets slide text (0: by the exact widths, the default).
    void setReferenceScale(double pixelsPerUnit) { m_referenceScale = pixelsPerUnit; }
    // The size (in the font's units) the text is measured at on the
    // reference device where the drawn size only comes near it: the sizes
    // of text shrunk to its box, which LibreOffice scales in hundredths of
    // a millimetre (0: the drawn size, the default).
    void setReferenceSize(double units) { m_referenceSize = units; }
    // The symbol font the face name names (pg::SymbolFont::None for others).
    pg::SymbolFont Symbol() const { return m_symbol; }
    // How many of the first characters fit into width, breaking after white
    // space; remaining receives width less the width measured.
    uint32_t TextCount(const unsigned short* text, uint32_t count, float width, float& remaining, bool breakAnywhere);

    // The PostScript name for a GDI face name, weight and slant.
    static std::string MapFaceName(const CsString& face, int32_t weight, bool italic);
    // Whether a line may end after text[p - 1]: after a space, a hyphen
    // inside a word or a slash before a letter (p from 1 to count).
    static bool BreaksAfter(const unsigned short* text, uint32_t count, uint32_t p);

private:
    void choose();
    // Whether texts are set on the reference device (see setReferenceScale).
    bool UsesReference(const pg::Font& f) const;
    // The width of a text on the reference device; offsets, when given,
    // receives where each unit of the text starts, from the text's start.
    double ReferenceWidth(const pg::Font& f, const unsigned short* text, uint32_t count,
                          std::vector<double>* offsets = nullptr) const;
    // The width of a symbol font's text, drawing it when c is given.
    double SymbolText(pg::Context* c, const unsigned short* text, uint32_t count, double x, double baseline,
                      const pg::Rgba* colour) const;

    mutable pg::FontRef m_font;
    // The faces that drew characters of a symbol font, by PostScript name.
    mutable std::vector<std::pair<std::string, pg::FontRef>> m_symbolFaces;
    pg::SymbolFont m_symbol;
    mutable bool m_resolved;
    std::string m_platformName;
    uint32_t m_count;
    float m_widthSum;
    double m_referenceScale = 0;
    double m_referenceSize = 0;
};
