#pragma once
#include <cstdint>
#include <vector>

#include "engines/presentation/text/PZ_RichText.h"
#include "engines/presentation/text/ZV_RichText.h"
#include "formats/powerpoint/PptTypes.h"

class PptColorSchemeAtom;

namespace ORX {
namespace PZEngine {

class PZ_FontTable;
class PZ_Object;
class PZ_Presentation;
class PZ_Slide;

// The editor's rich text of a shape: the rich-text container with the
// context of the shape it came from (presentation, slide, text type, the
// slide's colour scheme, the presentation's fonts) and the text's
// slide-number fields and hyperlinks. It reads a shape's text records
// through the shape's styled-text capability and writes them back the same
// way. The last code unit of a non-empty text is its terminator:
// RawDocumentLength counts it, DocumentLength does not.
class ZV_PPT_RichText : public ZV_RichText, public PZ_RichText
{
public:
    ZV_PPT_RichText();
    ~ZV_PPT_RichText() override;

    // A new rich text (the caller deletes it) with the object's text, runs
    // and fields and, for styled text, the context and the default runs of
    // its text type; an object with plain text only gives that text without
    // context, any other object an empty rich text.
    static ZV_PPT_RichText* GetRichText(PZ_Presentation& presentation, PZ_Slide& slide, PZ_Object& object);
    // The context and default runs for the object's text type (nothing for
    // an object without styled text), or for a text type: the master
    // defaults at level 0 under the slide's master. Types outside 0 to 8
    // (-1: none) count as 4, other.
    void SetDefaults(PZ_Presentation& presentation, PZ_Slide& slide, PZ_Object& object);
    void SetDefaults(PZ_Presentation& presentation, PZ_Slide& slide, PptTextType type);
    // Replaces the object's text by this one through its styled-text
    // capability, with the stored slide and presentation; nothing without
    // the capability or without a context.
    void ApplyRichText(PZ_Object& object);

    // Inserts never change a run. A position past the length, or an empty
    // text, changes nothing; 8-bit text is read in code page 1252.
    void Insert(const CsString& text) override;
    void Insert(const char* text) override;
    void Insert(int position, const CsString& text) override;
    void Insert(int position, const char* text) override;
    PZ_RichText* Clone() const override;
    PZ_RichText* CreateNew() const override;
    // Empties text and runs; defaults, context, fields and slide number stay.
    void Reset() override;
    bool IsRichTextEmpty() const override;
    uint32_t DocumentLength() const override;
    uint32_t LdDocumentLength() const override { return 0; }
    uint32_t RawDocumentLength() const override { return GetLength(); }
    // Copies of the record's runs fitted to its text length (the record's
    // runs cover one character more than its text).
    void ApplyParaFormat(int position, const PptStyleTextPropertyAtom& style, const PptColorSchemeAtom& scheme,
                         TTextMode mode) override;
    void ApplyCharFormat(int position, const PptStyleTextPropertyAtom& style, const PZ_FontTable& fonts,
                         const PptColorSchemeAtom& scheme, TTextMode mode) override;
    // One run over the whole text (length 1 for an empty one) in each list
    // that has none.
    void CreateDefaultParaAndCharRuns();
    void InsertSlideNumberFields(const std::vector<int>& positions, int slideNumber, uint32_t offset) override;
    void GetFields(std::vector<int>& positions, std::vector<UrlInfoT>& links) const override;
    void InsertUrlFields(const std::vector<UrlInfoT>& links, uint32_t offset) override;
    // Writes the text into the record; a new style record (the caller's)
    // with the runs, the last one a character longer, or null without runs.
    PptStyleTextPropertyAtom* MergeTextChanges(PptTextCharsAtom& record, const PZ_FontTable& fonts,
                                               const PptColorSchemeAtom& scheme, bool hasRuler) const override;
    bool CanUsePptTextBytesAtom() const override { return false; }
    PptStyleTextPropertyAtom* MergeTextChanges(PptTextBytesAtom& record, const PZ_FontTable& fonts,
                                               const PptColorSchemeAtom& scheme, bool hasRuler) const override;
    void AdjustFormat(int, bool) override {}
    // The text without its terminator; replacing everything by a string.
    void ConvertToString(CsString& out) const override;
    void ConvertFromString(const CsString& text) override;

    const PptColorSchemeAtom* GetColorScheme() const { return m_scheme; }
    const PZ_FontTable* GetFontTable() const { return m_fonts; }
    PZ_Presentation* GetPresentation() const { return m_presentation; }
    PZ_Slide* GetSlide() const { return m_slide; }
    PptTextType GetTextType() const { return m_textType; }
    int GetSlideNumber() const { return m_slideNumber; }

private:
    // The runs of a new style record for the text.
    PptStyleTextPropertyAtom* newStyleRecord() const;

    const PptColorSchemeAtom* m_scheme;
    const PZ_FontTable* m_fonts;
    PZ_Presentation* m_presentation;
    PZ_Slide* m_slide;
    PptTextType m_textType;
    std::vector<int> m_slideNumbers;
    std::vector<UrlInfoT> m_links;
    int m_slideNumber;
};

} // namespace PZEngine
} // namespace ORX
