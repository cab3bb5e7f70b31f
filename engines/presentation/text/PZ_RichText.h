#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/CsString.h"
#include "foundation/engine/Smart_ptr.h"

class EshObject;
class PptAtom;
class PptColorSchemeAtom;
class PptStyleTextPropertyAtom;
class PptTextBytesAtom;
class PptTextCharsAtom;

namespace ORX {
namespace PZEngine {

class PZ_FontTable;

// How a text is read for a purpose. The editor reads with 0; the slide's
// outline reading gives modes 1 and 2 a formatting hook (AdjustFormat).
// Callers pass it through to the rich text unchanged.
enum TTextMode : int32_t
{
};

// A hyperlink placed in a text: its id in the presentation's hyperlink
// table, the characters from begin to end it covers and its URL text. A
// link to a slide has the slide's number (from 1) too: writing the text
// finds or makes the presentation's entry to that slide.
struct UrlInfoT
{
    int32_t m_id = 0;
    int32_t m_begin = 0;
    int32_t m_end = 0;
    CsString m_text;
    uint32_t m_slide = 0;
};

// A meta-character field other than the slide number (a date and time, a
// generic date, a header, a footer, a date with its own format): the
// character it stands on and its record as read, whose format and other
// bytes come back when the field is written at its place.
struct MetaFieldT
{
    uint32_t m_position = 0;
    std::shared_ptr<const PptAtom> m_record;
};

// The record as a field other than the slide number, with its place;
// false for any other record.
bool MetaFieldOf(const EshObject& record, MetaFieldT& out);
// The records of a text's fields: a new slide-number record per position
// and a copy of each other field's record at its place, in the order of
// their positions (the order in which a reader takes them up).
std::vector<std::unique_ptr<PptAtom>> FieldRecordsInOrder(const std::vector<int>& slideNumbers,
                                                          const std::vector<MetaFieldT>& others);

// What a text capability needs of a rich text in order to fill it from
// records. The last code unit of a non-empty rich text is its terminator:
// DocumentLength leaves it out, and the Insert forms without a position
// insert in front of it.
class PZ_RichTextBase : public RefCount
{
public:
    virtual ~PZ_RichTextBase() {}

    // UTF-16 text, or 8-bit text in code page 1252; the runs stay.
    virtual void Insert(const CsString& text) = 0;
    virtual void Insert(const char* text) = 0;
    virtual void Insert(int position, const char* text) = 0;
    virtual void Insert(int position, const CsString& text) = 0;
    // Empties the text and the runs.
    virtual void Reset() = 0;
    // No text and no runs.
    virtual bool IsRichTextEmpty() const = 0;
    virtual uint32_t DocumentLength() const = 0;
    // A second length measure, used to size a single special-info run.
    virtual uint32_t LdDocumentLength() const = 0;
    // Take the paragraph or character runs of a style record for the text
    // inserted at position.
    virtual void ApplyParaFormat(int position, const PptStyleTextPropertyAtom& style,
                                 const PptColorSchemeAtom& scheme, TTextMode mode) = 0;
    virtual void ApplyCharFormat(int position, const PptStyleTextPropertyAtom& style, const PZ_FontTable& fonts,
                                 const PptColorSchemeAtom& scheme, TTextMode mode) = 0;
    // A hook after an outline text was read (see TTextMode).
    virtual void AdjustFormat(int position, bool title) = 0;
    // The text's slide-number fields (character positions from offset) and
    // the number they show.
    virtual void InsertSlideNumberFields(const std::vector<int>& positions, int slideNumber, uint32_t offset) = 0;
    virtual void InsertUrlFields(const std::vector<UrlInfoT>& links, uint32_t offset) = 0;
    // The text's other meta-character fields (positions from offset); a
    // rich text that does not edit fields ignores them.
    virtual void InsertMetaFields(const std::vector<MetaFieldT>&, uint32_t) {}
};

// What a text capability needs of a rich text in order to write records
// from it.
class PZ_RichText : public PZ_RichTextBase
{
public:
    // A copy, or an empty rich text of the same kind; the caller owns it.
    virtual PZ_RichText* Clone() const = 0;
    virtual PZ_RichText* CreateNew() const = 0;
    // The recorded slide-number positions and hyperlinks.
    virtual void GetFields(std::vector<int>& positions, std::vector<UrlInfoT>& links) const = 0;
    // The other meta-character fields at their present places.
    virtual void GetMetaFields(std::vector<MetaFieldT>& fields) const { fields.clear(); }
    // Writes the text into the record and answers a new style record for it
    // (owned by the caller), or null when the rich text has no runs.
    virtual PptStyleTextPropertyAtom* MergeTextChanges(PptTextCharsAtom& record, const PZ_FontTable& fonts,
                                                       const PptColorSchemeAtom& scheme, bool hasRuler) const = 0;
    // Whether the text may be written as 8-bit characters.
    virtual bool CanUsePptTextBytesAtom() const = 0;
    virtual PptStyleTextPropertyAtom* MergeTextChanges(PptTextBytesAtom& record, const PZ_FontTable& fonts,
                                                       const PptColorSchemeAtom& scheme, bool hasRuler) const = 0;
    // The plain text without the terminator; replacing everything by one.
    virtual void ConvertToString(CsString& out) const = 0;
    virtual void ConvertFromString(const CsString& text) = 0;
    // The length with the terminator.
    virtual uint32_t RawDocumentLength() const = 0;
};

} // namespace PZEngine
} // namespace ORX
