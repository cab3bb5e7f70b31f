#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"

namespace pg {

// How a font's texts are set and drawn. LibreOffice sets and draws the texts
// of presentations and pictures with both off: without pair kerning, and
// with glyphs drawn at the nearest whole number of pixels per em and fitted
// to the pixel grid vertically instead of at their exact size.
struct FontSetting
{
    bool kerning = true;
    bool exactGlyphs = true;
};

// A face at a size in user units (one point = one unit). Every text the
// program sets chooses its face here, as desktop programs and LibreOffice
// do: a face with the PostScript name asked for; else the family (with the
// style a name such as "Arial-BoldMT" or "Tahoma-Italic" ends with) when it
// is installed; else, for a few families by exact name (Arial, Helvetica,
// Times New Roman, Times, Courier New, Courier, Calibri, Cambria), their
// metric-compatible face; else fontconfig's match for the family, which its
// configuration's aliases and generic families decide ("Tahoma" and
// "Verdana" are sans-serif faces). There is always a face when any font is
// installed.
class Font
{
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null only when no font can be loaded at all, or for a size that is not
    // finite or not positive.
    static FontRef byName(const std::string& postscriptOrFamily, double size);
    static FontRef byName(const std::string& postscriptOrFamily, double size, const FontSetting& setting);
    // A family in a style, as byName(styledFamilyName(...)) finds it.
    static FontRef byFamily(const std::string& family, bool bold, bool italic, double size,
                            const FontSetting& setting = FontSetting());
    // The face chosen for a name is remembered for the next text that names
    // it, for at most kRememberedNames names (a session's documents name a
    // few dozen; past the bound the choices are forgotten and made again).
    // The loaded faces are shared, one for each installed font file.
    static constexpr size_t kRememberedNames = 4096;
    static size_t rememberedNames();
    // A character the face lacks is set and drawn with the face fontconfig
    // falls back to for it (the first face with the character in
    // fontconfig's order for the face's family and style), measured with
    // that face's advances; where no installed face has it, the face's own
    // missing glyph. A text the face covers is set with it alone. The
    // fallback for a character is remembered for at most
    // kRememberedFallbacks characters (then forgotten and looked up again).
    static constexpr size_t kRememberedFallbacks = 4096;
    static size_t rememberedFallbacks();

    double size() const { return m_size; }
    // Above the baseline, positive.
    double ascender() const;
    // Below the baseline, negative.
    double descender() const;
    // From one baseline to the next: ascender, descender and the face's gap.
    double lineHeight() const;
    // The height above the baseline that Windows gives a line of the face
    // (its OS/2 table's usWinAscent); 0 when the face has no such table.
    double windowsAscender() const;
    // The PostScript name of the face in use.
    std::string faceName() const;
    // The PostScript name of the face that draws the character: this one's,
    // or its fallback's for a character it lacks.
    std::string faceNameFor(uint32_t character) const;

    // How texts of this font are set and drawn (see FontSetting).
    bool kerning() const { return m_setting.kerning; }
    bool exactGlyphs() const { return m_setting.exactGlyphs; }

    // Shapes UTF-16 text: the total advance and, when asked, the advance of
    // every unit (a cluster's advance on its first unit, 0 on the others).
    double measure(const uint16_t* text, size_t count, std::vector<double>* unitAdvances = nullptr) const;

    // A text shaped once so that pieces of it can be measured without
    // shaping them again. A piece [a, b) is exact when HarfBuzz would shape
    // it on its own into the glyphs the whole text has there: both ends are
    // places where no ligature, kerning pair or other contextual rule joins
    // the two sides (HarfBuzz flags the others), the text runs left to
    // right, and the piece guesses the whole text's script (its strong
    // characters are all of one script and the piece holds one of them, or
    // the text has none). Then its measure is the sum of its units'
    // advances in text order.
    struct Shaping
    {
        std::vector<double> advances; // per unit, as measure gives them
        std::vector<uint8_t> cuts;    // count + 1 entries: 1 where a piece may end or begin
        std::vector<uint32_t> strong; // count + 1 entries: strong characters before each unit
        bool exact(size_t begin, size_t end) const;
        double width(size_t begin, size_t end) const;
    };
    void shape(const uint16_t* text, size_t count, Shaping& out) const;

    struct Impl;
    const Impl& impl() const { return *m_impl; }

private:
    Font(Impl* impl, double size, const FontSetting& setting);
    Impl* m_impl;
    double m_size;
    FontSetting m_setting;
};

// The name byName takes for a family in a style: "Tahoma", "Tahoma-Bold",
// "Tahoma-Italic", "Tahoma-BoldItalic".
std::string styledFamilyName(const std::string& family, bool bold, bool italic);

// Folders and configuration of fontconfig come from FONTCONFIG_FILE when set
// before the first font is asked for. The layer loads one configuration, on
// the first font or on loadFontConfiguration (for a host that wants the
// loading done before its work starts), and releases it at exit; false when
// no configuration can be loaded.
bool loadFontConfiguration();

// Releases that configuration as the exit does. For a process that ends
// without its exit handlers (a forked child ending with _exit): called before
// its leak check, as the exit calls it before the check at exit, so that the
// checker does not take for lost what fontconfig still refers to by offsets
// instead of pointers. No font may be asked for afterwards.
void releaseFontConfiguration();

} // namespace pg
