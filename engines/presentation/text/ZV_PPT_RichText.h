#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engines/presentation/text/PZ_RichText.h"
#include "engines/presentation/text/ZV_RichText.h"
#include "formats/powerpoint/PptTypes.h"
#include "foundation/engine/ObjectOrNothing.h"

class PptCharProperty;
class PptColorSchemeAtom;
class PptParaProperty;

namespace ORX {
namespace Core {
struct AppliedFontFormat;
struct RetrievedFontFormat;
} // namespace Core
} // namespace ORX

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
    // The date, header and footer fields move with the text typed, deleted
    // and pasted before them; a field whose character is removed goes.
    void InsertMetaFields(const std::vector<MetaFieldT>& fields, uint32_t offset) override;
    void GetMetaFields(std::vector<MetaFieldT>& fields) const override;
    // Where a field of count units that started at first stands after an
    // edit that replaced removed units at position by inserted ones: false
    // when the edit took or split some of its units, which are then no
    // field. Text typed just before or just after a field stays out of it.
    static bool FollowEdit(uint32_t& first, uint32_t count, uint32_t position, uint32_t removed, uint32_t inserted);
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

    // Style answers from the context: a scheme colour 0 to 7 (opaque black
    // without a scheme or past 7), the font table's names ("" past the end).
    CsColour GetSchemableColor(uint32_t index) const override;
    uint32_t GetFontsCount() const;
    CsString GetFontName(uint32_t index) const override;
    // Appends the font to the presentation's table and to the document's
    // font collection records; the index of the first font of that name, or
    // -1 without a font table.
    int32_t AddFont(const CsString& name);
    // The property set of the run at pos; false without one.
    bool GetCharProps(PptCharProperty& out, uint32_t pos) const;
    bool GetParaProps(PptParaProperty& out, uint32_t pos) const;
    // What a paragraph run, or a character at pos, inherits from the
    // master's style for the text type at the paragraph's indent level; out
    // stays as it was without slide and presentation.
    void GetDefParaProps(PptParaProperty& out, const PptParaRun* run);
    void GetDefCharProps(PptCharProperty& out, const PptCharRun* run, uint32_t pos);
    void GetDefCharPropsForPara(PptCharProperty& out, const PptParaRun* run);
    // The paragraph run holding character run index's first position.
    uint32_t GetParaRunForCharRun(uint32_t index) const;
    // Effective formatting: the inherited properties overlaid with the
    // run's own; nothing changes unless both run lists have runs.
    using ZV_RichText::MergeCharProperty;
    using ZV_RichText::MergeCharPropertyByInd;
    void MergeCharProperty(PptCharProperty& out, uint32_t pos);
    void MergeParaProperty(PptParaProperty& out, uint32_t pos) override;
    void MergeCharPropertyByInd(PptCharProperty& out, uint32_t index);
    void MergeParaPropertyByInd(PptParaProperty& out, uint32_t index);
    // Puts the slide number's digits in place of each slide-number field
    // (its '*' placeholder removed) and forgets the fields; answers where
    // the digits of each field whose placeholder went now stand (first
    // position, count), so that they can become the field again.
    std::vector<std::pair<uint32_t, uint32_t>> ResolveAndRemoveNumFields();
    // The first and last position of the word or paragraph at pos; -1 and
    // -1 when there is none.
    void GetWordPosFromCharPos(int pos, int& start, int& end) const;
    void GetParaPosFromCharPos(int pos, int& start, int& end) const;
    // A new rich text with the units from start up to end, their runs
    // trimmed to the range, the fields whose character lies in it and the
    // links cut to it, and this one's context (slide number 1).
    boost::shared_ptr<ZV_PPT_RichText> Copy(uint32_t start, uint32_t end) const;
    // The source's text and runs inserted at position (as InsertString
    // does), with its slide-number, date, header and footer fields and its
    // links (their ids and addresses as the source has them).
    void InsertRichText(uint32_t position, const ZV_PPT_RichText& source);

    // The formatting at pos for formatting controls, flattened against the
    // master's level-0 style when a text type is given; nothing is read
    // when pos and count are 0 and flag is false. colours is not used.
    void getFontFormat(Core::RetrievedFontFormat& out, uint32_t pos, uint32_t count,
                       const std::vector<CsColour>& colours, bool flag, ObjectOrNothing<PptTextType> type,
                       const PZ_Slide& slide, const PZ_Presentation& presentation);
    // Writes the chosen properties into every run holding a position of the
    // range (runs are not split); paragraph runs only below the text length.
    // The range is clamped to the text. colours is not used.
    void setFontFormat(const Core::AppliedFontFormat& in, uint32_t first, uint32_t count,
                       const std::vector<CsColour>& colours, bool flag);

    const PptColorSchemeAtom* GetColorScheme() const { return m_scheme; }
    const PZ_FontTable* GetFontTable() const { return m_fonts; }
    PZ_Presentation* GetPresentation() const { return m_presentation; }
    PZ_Slide* GetSlide() const { return m_slide; }
    PptTextType GetTextType() const { return m_textType; }
    int GetSlideNumber() const { return m_slideNumber; }

protected:
    // The links follow the text edited around them.
    void TextInserted(uint32_t pos, uint32_t count) override;
    void TextRemoved(uint32_t start, uint32_t end) override;

private:
    // The master defaults for the stored text type at a level into out.
    template <class Properties>
    void inherit(Properties& out, uint16_t level) const;
    // The runs of a new style record for the text.
    PptStyleTextPropertyAtom* newStyleRecord() const;

    const PptColorSchemeAtom* m_scheme;
    const PZ_FontTable* m_fonts;
    PZ_Presentation* m_presentation;
    PZ_Slide* m_slide;
    PptTextType m_textType;
    std::vector<int> m_slideNumbers;
    std::vector<UrlInfoT> m_links;
    std::vector<MetaFieldT> m_metaFields;
    int m_slideNumber;
};

} // namespace PZEngine
} // namespace ORX
