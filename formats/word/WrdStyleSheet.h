#pragma once
// The styles of a document: the style slots by index (istd), a default style
// that stands for any index naming no style and carries the document
// defaults, the four default fonts and the latent-style information of the
// built-in styles; and the resolution of paragraph, character and table
// properties along the based-on chains of styles.
#include "formats/word/WrdObject.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>
#include <vector>

class CsString;
class WrdCharacterProperties;
class WrdParagraphProperties;
class WrdShading;
class WrdStyle;
class WrdTableProperties;

// The built-in style identifiers that have latent-style information, 0-155.
enum PredefinedStylesEnums : int32_t
{
    ePredefinedNormal = 0,
    ePredefinedHeading1 = 1,
    ePredefinedDefaultParagraphFont = 65,
    ePredefinedTableNormal = 105,
    ePredefinedNoList = 107,
    eNumberOfPredefinedStyles = 156,
};

class WrdStyleSheet : public WrdObject
{
public:
    // Owns the default style (a fresh one when null); no slots.
    explicit WrdStyleSheet(WrdStyle* defaultStyle);
    ~WrdStyleSheet() override;
    // The fonts, clones of the other's styles in as many slots, its
    // predefined style information and base size; the default style stays.
    WrdStyleSheet& operator=(const WrdStyleSheet& other);
    virtual WrdStyleSheet* clone() const;

    uint32_t getNumberOfStyles() const { return m_styles.m_count; }
    // The style of the slot; the default style for an index past the slots
    // or an empty slot. Never fails.
    const WrdStyle& getStyle(uint16_t index) const;
    WrdStyle& getStyleReference(uint16_t index);
    const WrdStyle& getDefaultStyle() const { return *m_pDefaultStyle; }
    WrdStyle& getDefaultStyleReference() { return *m_pDefaultStyle; }
    // Every slot a clone of the default style.
    void setNumberOfStyles(uint16_t count);
    // Appends a fresh style (type 1, no links, not defined) and returns it.
    WrdStyle& addStyle();
    // Puts a fresh style (as addStyle makes) in the slot, in place of what
    // it held, and returns it; throws 1005 for an index past the slots.
    WrdStyle& renewStyle(uint16_t index);
    // The byte of a built-in identifier below 156 (others: 1005).
    uint8_t getPredefinedStyleInfo(PredefinedStylesEnums style) const;
    uint8_t& getPredefinedStyleInfoReference(PredefinedStylesEnums style);

    // The four built-in styles of a new document: Normal (slot 0), Default
    // Paragraph Font (10), Table Normal (11) and No List (12) in 15 slots.
    void xpDefaults(const CsString& normal, const CsString& defaultParagraphFont, const CsString& tableNormal,
                    const CsString& noList);

    // A run's absolute properties: its character style's chain, then the
    // paragraph style's, over the document defaults, under its own.
    void resolve(WrdCharacterProperties& run, uint16_t paragraphStyle) const;
    // The same for a run in a table of the given style: the table style's
    // chain lies over the defaults and under the paragraph style's, as Word
    // resolves the text of a cell. kNoStyle (4095) gives the one above.
    // parts: the table style's conditional parts that hold for the cell (bit
    // n for part n), laid over the style's own sets in Word's order.
    void resolve(WrdCharacterProperties& run, uint16_t paragraphStyle, uint16_t tableStyle,
                 uint16_t parts = 0) const;
    // A paragraph's: its table style's chain when it has one, else its
    // paragraph style's, over the defaults, under its own.
    void resolve(WrdParagraphProperties& paragraph) const;
    // The same for a paragraph inside a table of the given style: the table
    // style's chain lies over the defaults and under the paragraph style's,
    // as Word resolves a cell's paragraphs. kNoStyle (4095) gives resolve.
    void resolve(WrdParagraphProperties& paragraph, uint16_t tableStyle, uint16_t parts = 0) const;
    // The fill a table style's chain gives a cell with the parts that hold for
    // it (as for resolve): the last set of those the style's chain and parts
    // give in Word's order; false where none gives one.
    bool cellFill(uint16_t tableStyle, uint16_t parts, WrdShading& fill) const;
    // A table's: it keeps what it sets and takes the rest from its style's chain.
    void resolve(WrdTableProperties& table) const;
    // A .doc's sheet has no document defaults: a reader starts every style
    // chain from its own fresh values. This lays what the default style's
    // paragraph and character sets state beyond those values into every
    // defined paragraph style based on no style, under what the style sets
    // itself, so that the styles resolve as they did over the defaults.
    void foldDefaultsIntoRootStyles();
    // For a paragraph in a table of the given style (kNoStyle: none), as the
    // sheet stands before that fold: the settings of the table style's chain
    // that the fold would hide, since the root of the paragraph's own chain
    // lies above the table style and takes them from the defaults; out gets
    // them (and nothing else). False when there are none.
    bool tableSettingsUnderFold(const WrdParagraphProperties& paragraph, uint16_t tableStyle,
                                WrdParagraphProperties& out) const;
    // 0 when the test holds on the paragraph itself, n when it first holds in
    // the n-th style of its chain, 65535 when no style of the chain sets it.
    uint16_t resolutionLevel(const WrdParagraphProperties& paragraph,
                             bool (WrdParagraphProperties::*test)() const) const;

    uint16_t defaultAsciiFont;
    uint16_t defaultEastAsianFont;
    uint16_t defaultOtherFont;
    uint16_t defaultComplexScriptFont;
    // The size of the fixed part of each stored style description as read.
    uint16_t baseSize;
    // The header of the stored sheet after its size word (cbStshi bytes), as
    // read; empty for a sheet made here. The fields above and the predefined
    // style information win over what it holds; the rest (the saved-with
    // values, the latent-style entry size, the whole latent-style entries
    // and anything past them) goes back to the file unchanged.
    std::vector<uint8_t> headerAsRead;

private:
    WrdStyleSheet(const WrdStyleSheet&) = delete;
    void deleteStyles();
    // Calls visit with each style of the chain from the index, at most one
    // visit more than there are slots (so a cycle of based-on links ends).
    template <class Visit> void walkChain(uint16_t start, Visit visit) const;
    // What a table style's chain gives a cell, in the order the sets apply:
    // each table style's own set from the chain's root on, then for each
    // part that holds, in Word's order, the chain's sets of that part. Empty
    // for an index that names no table style.
    template <class Set, class Own, class Part>
    std::vector<const Set*> tableStyleSets(uint16_t tableStyle, uint16_t parts, Own own, Part part) const;

    WrdStyle* m_pDefaultStyle;
    ChVector<WrdStyle*> m_styles;
    uint8_t m_predefinedStyleInfo[eNumberOfPredefinedStyles];
};
