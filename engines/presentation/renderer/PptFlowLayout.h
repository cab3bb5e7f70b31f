#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engines/presentation/renderer/TlFlowLayout.h"
#include "formats/powerpoint/PptColor.h"
#include "foundation/base/CsString.h"

class EshColorScheme;
class MfGdiRasterBitmap;
class PptBulletStyle;
class PptCharProperty;
class PptFontEntityAtom;
class PptParaProperty;

namespace ORX {
namespace PZEngine {
namespace Renderer {

class PptAnimationResolver;

// The flow layout of .ppt text: character and paragraph properties become
// device runs (fonts through the document's font table, colours through the
// slide's scheme); per paragraph run it keeps the bullet data, per character
// run the symbol font, and its text passes (bullets, first paragraph split,
// private-range symbol characters, build hiding) edit text and runs
// together, keeping every list parallel to its runs.
class PptFlowLayout : public TlFlowLayout
{
public:
    PptFlowLayout();
    ~PptFlowLayout() override;

    void reset() override;
    using TlFlowLayout::appendRun;

    // CsException 1004 for a null font. The table is not owned.
    void appendFont(const PptFontEntityAtom* font);
    void clearFontTable();
    uint32_t getFontCount() const { return m_fonts.m_count; }

    void appendRun(const PptParaProperty& property, const PptBulletStyle& bulletStyle, uint16_t level,
                   uint32_t count);
    void appendRun(const PptCharProperty& property, uint32_t count, const EshColorScheme& scheme);
    void setDefault(const PptParaProperty& property);
    void setDefault(const PptCharProperty& property, const EshColorScheme& scheme);
    void setTextLength(uint32_t length) { m_textLength = length; }
    uint32_t getTextLength() const { return m_textLength; }

    // The text changed by delta characters at the position: the runs there
    // follow; a run that becomes empty goes with its list entries.
    void adjustRunLengths(uint32_t position, int32_t delta);

    const MfGdiParagraphRun::PARAGRAPH_FORMAT& getParagraphFormat(uint32_t index) const;
    void setParagraphFormat(uint32_t index, const MfGdiParagraphRun::PARAGRAPH_FORMAT& format);

    // The text passes, in the order the renderer runs them. offset is the
    // flow position of the text's first character.
    uint32_t splitCharRuns(uint32_t position, uint32_t count);
    void splitOffFirstParagraph(const CsString& text);
    void resolveBullets(CsString& text, const EshColorScheme& scheme, uint32_t offset);
    // The picture a picture bullet of this index shows, or null (the
    // bullet is then a stock character); resolveBullets draws pictures.
    typedef std::function<std::shared_ptr<const MfGdiRasterBitmap>(int16_t)> PictureBullets;
    void setPictureBullets(const PictureBullets& pictures) { m_pictureBullets = pictures; }
    void resolveMSUserDefinedUnicodeCharacters(CsString& text, uint32_t offset);
    void resolveParaAnimation(CsString& text, PptAnimationResolver& resolver, uint32_t offset);
    // Spaces for every character of [from, min(to, length)) but the
    // paragraph breaks.
    void erase(CsString& text, uint32_t from, uint32_t to);

    // The per-run lists (CsException 1005 past their ends).
    const PptBulletStyle& getBulletStyle(uint32_t paraIndex) const { return *m_bulletStyles.at(paraIndex); }
    uint16_t getLevel(uint32_t paraIndex) const { return m_levels.at(paraIndex); }
    int16_t getSymbolFont(uint32_t charIndex) const { return m_symbolFonts.at(charIndex); }
    // Whether every per-paragraph list has one entry per paragraph run and
    // the symbol fonts one per character run.
    bool listsParallel() const;

    // Maps a property to a run of the driver.
    MfGdiCharacterRun* map(const PptCharProperty& property, uint32_t count, const EshColorScheme& scheme) const;
    MfGdiParagraphRun* map(const PptParaProperty& property, uint32_t count) const;

protected:
    void removeCharRun(uint32_t index) override;
    void removeParaRun(uint32_t index) override;

private:
    // Clamps the runs to the text (see TlFlowLayout::fitRunsTo).
    void fitToText(uint32_t length);
    bool isFlowBreak(unsigned short c) const;
    uint32_t findBreak(const CsString& text, uint32_t from, uint32_t to) const;
    // Face, character set and pitch of the font table's entry, when there.
    void takeFont(MfGdiCharacterRun::CHARACTER_FORMAT& format, uint32_t fontIndex) const;
    void insertParaLists(uint32_t at, uint32_t from);
    CsColour bulletColour(uint32_t paraIndex, const EshColorScheme& scheme) const;

    ChVector<const PptFontEntityAtom*> m_fonts;
    PictureBullets m_pictureBullets;
    ChVector<PptBulletStyle*> m_bulletStyles;
    ChVector<uint16_t> m_levels;
    ChVector<uint16_t> m_bulletChars;
    ChVector<bool> m_bulletHasFont;
    ChVector<uint16_t> m_bulletFonts;
    ChVector<bool> m_bulletHasColour;
    ChVector<PptColor> m_bulletColours;
    // The bullet's size as stored: 25-400 per cent of the text's, -1 to
    // -4000 points, 0 as large as the text.
    ChVector<int16_t> m_bulletSizes;
    ChVector<int16_t> m_symbolFonts;
    uint32_t m_textLength;
    CsString m_flowBreaks;
};

// A scheme colour, or black when the scheme has no such entry (an index from
// a file may be anything).
CsColour pptSchemeColour(const EshColorScheme& scheme, uint16_t index);

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
