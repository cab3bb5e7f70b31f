/*
 * Gathers the plain text of footnotes or endnotes and attaches it to the references in the main
 * story. ReadNoteTexts runs in two steps: a FootnoteTextReader first fills a map from note id to
 * text, then the main story's opaque runs are walked and each matching reference gets a copy. The
 * reader keeps a pointer to the note being read, which is null outside a wanted note and so
 * switches the gathering off. Deletions and field codes are tracked by depth and by a stack. Since
 * references change only after the whole part is read, a part that fails to parse changes none of
 * them.
 */
#include "openxml/docx/import/FootnoteTextReader.h"

#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/OpaqueContent.h"
#include "openxml/docx/TextSpace.h"

#include <map>
#include <memory>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::AttributeList;
using OfficeOpenXML::XmlName;

namespace {

// 16-bit text units, the form in which SetNoteText is given the note.
typedef std::basic_string<unsigned short> Units;

bool IsWordprocessingMl(const XmlName& name)
{
    // A document may use either the transitional or the strict namespace, and both are accepted.
    // The codes are worked out once, at the first call.
    static const unsigned int transitional =
                                  LocalNameCode("http://schemas.openxmlformats.org/wordprocessingml/2006/main"),
                              strict = LocalNameCode("http://purl.oclc.org/ooxml/wordprocessingml/main");
    return name.GetNamespace() == transitional || name.GetNamespace() == strict;
}

// Streams through the part: the text of each note element (w:footnote or
// w:endnote, as named, a child of the root) that is a note, by its w:id.
class FootnoteTextReader : public OfficeOpenXML::ParsingState
{
public:
    FootnoteTextReader(std::map<ORX::zvstring, Units>& notes, const char* element)
        : ParsingState(nullptr, nullptr), m_notes(notes), m_element(LocalNameCode(element))
    {
    }
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        static const unsigned int id = LocalNameCode("id"),
                                  type = LocalNameCode("type"), t = LocalNameCode("t"), tab = LocalNameCode("tab"),
                                  br = LocalNameCode("br"), cr = LocalNameCode("cr"),
                                  hyphen = LocalNameCode("noBreakHyphen"), fldChar = LocalNameCode("fldChar"),
                                  fldCharType = LocalNameCode("fldCharType"), del = LocalNameCode("del"),
                                  space = LocalNameCode("space");
        ++m_depth;
        // Text gathered so far must go into the note before this element adds anything, or a tab
        // or break would land ahead of the text it follows.
        flushText();
        if (!IsWordprocessingMl(name))
            return;
        const unsigned int local = name.GetLocalName();
        if (m_depth == 2 && local == m_element)
        {
            m_note = nullptr;
            ORX::zvstring key;
            // A note without a type is an ordinary one. Any type other than "normal" leaves m_note
            // null, so its whole content is skipped.
            bool note = true;
            for (const OfficeOpenXML::Attribute& a : attributes)
            {
                if (a.first.GetLocalName() == id)
                    key = a.second;
                else if (a.first.GetLocalName() == type)
                    note = a.second == ORX::zvstring(L"normal");
            }
            if (note && !key.empty())
            {
                // The pointer stays good while later notes are added, since a std::map does not
                // move its elements. Clearing makes a repeated id take the text of its last note
                // rather than both joined.
                m_note = &m_notes[key];
                m_note->clear();
            }
            // Reset for each note, so that a field or deletion left open in one cannot silence the
            // next.
            m_fieldCode.clear();
            m_deleted = 0;
            return;
        }
        if (!m_note)
            return;
        // Only the outermost w:del is recorded; a nested one must not replace it, or its end would
        // resume the text too early.
        if (local == del && !m_deleted)
            m_deleted = m_depth;
        // Tested before the field characters, so those inside a deletion do not change the field
        // stack.
        if (m_deleted)
            return;
        if (local == fldChar)
        {
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == fldCharType)
                {
                    // For a field showing 3, "begin" pushes true and text is skipped, "separate"
                    // turns it to false and the 3 is taken, "end" removes it. A stray "separate"
                    // or "end" finds the stack empty and is ignored.
                    if (a.second == ORX::zvstring(L"begin"))
                        m_fieldCode.push_back(true);
                    else if (a.second == ORX::zvstring(L"separate") && !m_fieldCode.empty())
                        m_fieldCode.back() = false;
                    else if (a.second == ORX::zvstring(L"end") && !m_fieldCode.empty())
                        m_fieldCode.pop_back();
                }
            return;
        }
        if (!m_fieldCode.empty() && m_fieldCode.back())
            return;
        if (local == t)
        {
            m_inText = true;
            m_preserve = false;
            m_text.clear();
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == space)
                    m_preserve = PreservesSpace(a.second);
        }
        else if (local == tab)
            m_note->push_back(0x20);
        else if (local == hyphen)
            m_note->push_back(0x2D);
        else if (local == br || local == cr)
            m_note->push_back(0x0D);
    }
    void EndElement(const XmlName& name) override
    {
        static const unsigned int p = LocalNameCode("p");
        // Comes before the paragraph's end mark is added, so that the mark follows the text.
        flushText();
        if (m_note && !m_deleted && IsWordprocessingMl(name) && name.GetLocalName() == p)
            m_note->push_back(0x0D);
        // Compared before the depth is lowered: a w:del opened at depth 4 is cleared by the end of
        // the element at depth 4, not by those inside it.
        if (m_deleted == m_depth)
            m_deleted = 0;
        if (m_depth == 2)
            m_note = nullptr;
        m_inText = false;
        if (m_depth)
            --m_depth;
    }
    void CharacterData(const ORX::zvstring& text) override
    {
        // The parser may deliver one text in several pieces, so they are joined here and outer
        // space is dropped only once the text is whole. Trimming "one " and "two" separately would
        // give "onetwo".
        if (m_inText && m_note)
            m_text += text;
    }

private:
    // A w:t ends (or holds an element): its whole text is known, with its
    // white space as the load reads it.
    void flushText()
    {
        // Called at each element's start and end; outside a w:t it adds nothing.
        if (m_inText && m_note)
        {
            if (!m_preserve)
                DropOuterSpace(m_text);
            m_note->append(m_text.begin(), m_text.end());
        }
        m_inText = false;
        m_text.clear();
    }

    std::map<ORX::zvstring, Units>& m_notes;
    const unsigned int m_element;
    // Points into m_notes, which the caller owns and which must outlive the reader.
    Units* m_note = nullptr;
    uint32_t m_depth = 0;
    // The depth of the deletion being passed over (0: none).
    uint32_t m_deleted = 0;
    bool m_inText = false;
    // The w:t being read: its text so far and whether it keeps its white space.
    bool m_preserve = false;
    ORX::zvstring m_text;
    // Per open field, whether its code is being read (its result not yet).
    std::vector<bool> m_fieldCode;
};

// Reads the notes of the part (w:footnote or w:endnote elements) and gives
// each main-text reference of the kind its note's text.
void ReadNoteTexts(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document, bool endnotes)
{
    std::unique_ptr<ORX::minizip::ZipInputStream> owned(stream);
    std::map<ORX::zvstring, Units> notes;
    OfficeOpenXML::ReadXmlPart(owned.release(), new FootnoteTextReader(notes, endnotes ? "endnote" : "footnote"));
    if (notes.empty())
        return;
    // The kind must match the element name chosen above: footnotes and endnotes number their ids
    // separately, so the same id can occur in both.
    const ORX_DATATYPE kind =
        endnotes ? SCEngine::eOpaqueDocxEndnoteReference : SCEngine::eOpaqueDocxFootnoteReference;
    for (const SCEngine::SC_BaseRunList::RunPtr& base : document.MainTextStory().OpaqueList())
    {
        const SCEngine::SC_OpaqueRun& run = static_cast<const SCEngine::SC_OpaqueRun&>(*base);
        // The run's type is checked first and the data's class after it, so other opaque runs are
        // passed over.
        if (run.DataTypeId() != kind || !run.Data())
            continue;
        ZavoReferenceData* data = dynamic_cast<ZavoReferenceData*>(run.Data());
        if (!data)
            continue;
        // Ids are compared as text, so "1" and "01" differ. A reference whose note was not found
        // keeps what it had.
        const std::map<ORX::zvstring, Units>::const_iterator found = notes.find(data->Id());
        if (found == notes.end())
            continue;
        // Spaces (or a tab) the note begins with stand between its number
        // and its text, as the note has them.
        Units text = found->second;
        // The text handed over always ends with 0x0D: an empty note becomes a single one, and a
        // note whose last paragraph already added it gets no second.
        if (text.empty() || text.back() != 0x0D)
            text.push_back(0x0D);
        data->SetNoteText(text, endnotes);
    }
}

} // namespace

void ReadFootnoteTexts(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    ReadNoteTexts(stream, document, false);
}

void ReadEndnoteTexts(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    ReadNoteTexts(stream, document, true);
}

} } // namespace ORX::ZavOFilter
