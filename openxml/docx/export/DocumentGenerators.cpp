/*
 * Supplies the main document part on demand: a writer asks the generators here for declarations,
 * attributes, background, body and unknown children, and they answer from data gathered
 * beforehand. The constructor of DocumentElementGenerator does that gathering: it builds the
 * section elements, sorts out the kept elements, creates the block walk and then collects
 * namespace declarations. The walk needs the sections' end positions, and the root's declarations
 * must be complete before a child is written, so this order matters. Section elements are shared
 * with the body generator, which is handed over to the writer. What finds no place is tallied in
 * ExportNotes.
 */
#include "openxml/docx/export/DocumentGenerators.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/Opaque.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/export/NoteGenerators.h"
#include "openxml/docx/export/ParagraphGenerators.h"
#include "openxml/docx/export/RunGenerators.h"
#include "openxml/docx/RevisionDate.h"
#include "formats/word/WrdSectionProperties.h"
#include "openxml/docx/export/SectionGenerators.h"
#include "openxml/docx/export/TableGenerators.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using namespace ORX::SCEngine;
using namespace ZavO::WML;

namespace {

typedef ORX::OfficeOpenXML::RecordedChoice<EG_BlockLevelElts_Choice, EG_BlockLevelElts_Visitor> KeptBlockChoice;

// The declarations every written main document carries, in this order.
const wchar_t* const kDeclarations[][2] = {
    {L"ve", L"http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {L"o", L"urn:schemas-microsoft-com:office:office"},
    {L"r", L"http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {L"m", L"http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {L"v", L"urn:schemas-microsoft-com:vml"},
    {L"wp", L"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {L"w10", L"urn:schemas-microsoft-com:office:word"},
    {L"wne", L"http://schemas.microsoft.com/office/word/2006/wordml"},
    {L"a", L"http://schemas.openxmlformats.org/drawingml/2006/main"},
};

// Recognises a kept block that is itself the body's section element, written with the w prefix or
// with none. Finding one stops the body from writing a final section as well, which would give it
// two.
bool IsSectPr(const NamedNode& e)
{
    return QualifiedName(e.first) == "w:sectPr" || (e.first.GetPrefix() == 0 && QualifiedName(e.first) == "sectPr");
}

// Pointers to these elements are held in sectionEnds and as the final section while more are
// appended; a deque leaves the addresses of its elements unchanged by push_back, which a vector
// would not. The shared ownership lets the body generator keep them alive after the document
// element generator is gone.
typedef std::shared_ptr<std::deque<NamedNode>> SectionElements;

// The section's header and footer references, first among its children as
// the schema orders them.
void AddHeaderReferences(const std::vector<HeaderReference>& references, OfficeOpenXML::XmlNode& section)
{
    static const char* const kTypes[] = {"even", "default", "first"};
    std::vector<NamedNode> made;
    for (const HeaderReference& r : references)
    {
        NamedNode e(WmlName(r.footer ? "footerReference" : "headerReference"), OfficeOpenXML::XmlNode());
        // A type outside 0 to 2 is written as default: 0 gives even, 2 gives first, and 5 or -1
        // gives default.
        e.second.Attributes().emplace_back(WmlName("type"), TextOf(kTypes[r.type >= 0 && r.type <= 2 ? r.type : 1]));
        // The attribute r:id in the form the XML parser reports names: namespace, local name and
        // prefix separated by line breaks. The zero is appended because FromParser is given a bare
        // pointer with no length.
        ORX::zvstring id = TextOf("http://schemas.openxmlformats.org/officeDocument/2006/relationships\nid\nr");
        id.push_back(0);
        e.second.Attributes().emplace_back(OfficeOpenXML::XmlName::FromParser(id.c_str()), r.id);
        made.push_back(std::move(e));
    }
    // Inserted as one group, so the references keep their order; putting them in front one at a
    // time would reverse it.
    auto& children = section.Children();
    children.insert(children.begin(), made.begin(), made.end());
}

// Hands out the body's blocks one at a time from the walk, then the final section. A null final
// section means that none is written here, either because there is none or because a kept block
// already is one.
class BodyGenerator : public iCT_Body_Generator
{
public:
    BodyGenerator(std::unique_ptr<BlockWalk>&& walk, const NamedNode* finalSection, const SectionElements& sections)
        : m_walk(std::move(walk)), m_finalSection(finalSection), m_sections(sections) {}

    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override { return m_walk->Next(); }

    iCT_SectPr_Generator* Get_sectPr_Generator() override
    {
        return m_finalSection ? new OfficeOpenXML::OpaqueGenerator<iCT_SectPr_Generator>(m_finalSection->second)
                              : nullptr;
    }

private:
    std::unique_ptr<BlockWalk> m_walk;
    const NamedNode* m_finalSection;
    // Not read here: it keeps alive the elements that m_finalSection and the walk may point into.
    SectionElements m_sections;
};

// Answers for the root element. m_record is what was kept of a .docx the document was read from;
// when it is null the document came from another source, and background, unknown children and the
// ignorable list are not taken from a record. The getters for declarations and unknown children
// move cursors forward, so they serve a single writing.
class DocumentElementGenerator : public iCT_Document_Generator
{
public:
    DocumentElementGenerator(const ExportContext& context, const NamedNode* finalSection)
        : m_record(DocxRecordOf(*context.document))
    {
        // The pages' background colour of another kind of document (a
        // package's element is carried as read).
        const Smart_ptr<SC_DocProperties> properties = context.document->GetDocumentProperties();
        if (!m_record && properties && properties->getPageBackground() >= 0)
        {
            // The colour is packed as red, green, blue from the high byte down, and a negative
            // value means none. For 0x336699 the shifts and casts give 0x33, 0x66 and 0x99.
            const int32_t rgb = properties->getPageBackground();
            m_background.reset(new OfficeOpenXML::XmlNode());
            m_background->Attributes().emplace_back(
                WmlName("color"), HexColourText(SC_Color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                                         static_cast<uint8_t>(rgb), 255)));
        }
        SC_Story& story = *context.story;
        // kept holds the blocks that stand between paragraphs, inner the elements that paragraphs
        // write themselves. Both need their prefixes declared on the root, but only a block in
        // kept can be the body's own section.
        std::vector<const NamedNode*> kept, inner;
        bool keptSection = false;
        // The sections: each written at the paragraph that ends it, the
        // last one at the body's end (a .docx body that had none of its own
        // keeps it at its paragraph). A section of a .docx that kept no
        // element is one the engine made up (a body without any): none.
        SectionElements sections(new std::deque<NamedNode>);
        // Keyed by the end position of the section, which is how a section is matched with the
        // paragraph that ends it.
        std::map<uint32_t, const NamedNode*> sectionEnds;
        const NamedNode* lastSection = nullptr;
        {
            SC_SectionList& list = context.document->SectionList();
            const size_t count = list.size();
            size_t index = 0;
            for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it, ++index)
            {
                const SC_Section& section = static_cast<const SC_Section&>(**it);
                const SC_SectionProperties* properties = nullptr;
                // A failed lookup is treated like a section without properties: the exception is
                // swallowed, properties stays null and the two tests below decide what happens.
                try
                {
                    properties = SC_SectionPropsRetriever::GetProperties(*context.document, section);
                }
                catch (const CsException&)
                {
                }
                if (m_record && (!properties || properties->XmlNodes().empty()))
                    continue;
                // Only the last section can fall back on finalSection; an earlier one without
                // properties gets no element and no entry in sectionEnds. The index still advances
                // on continue, so it stays in step with headerReferences.
                if (!properties)
                {
                    // A new document's section: the blank package's.
                    if (index + 1 == count && finalSection)
                        lastSection = finalSection;
                    continue;
                }
                sections->push_back(SectionElement(*properties));
                // Header references are matched by the section's position in the list, not by the
                // number of elements made so far, since skipped sections make none. They are put
                // in front of the children SectionElement has already produced.
                if (context.headerReferences && index < context.headerReferences->size())
                    AddHeaderReferences((*context.headerReferences)[index], sections->back().second);
                if (context.noteTexts && context.notePlan)
                    AddSectionNoteProperties(SectionNoteProperties(*context.noteTexts, *context.notePlan,
                                                                   properties->getVeltrixObject()),
                                             sections->back().second);
                // A .doc's tracked change of the section's formatting, with
                // the formatting before it.
                const WrdSectionProperties* shown = properties->getVeltrixObject();
                // Each condition guards the next: shown may be null, and the mark counts only if
                // the properties set it themselves and it is on. Documents with a record skip
                // this.
                if (!m_record && section.GetUseTrackedProps() && shown && shown->getOverridden().RevisionMark &&
                    shown->getRevisionMark())
                {
                    // The former formatting is looked up separately and may fail too; without it
                    // no change is written and no revision id is used up.
                    const SC_SectionProperties* former = nullptr;
                    try
                    {
                        former = context.document->SectionPropertyTable().Retrieve(section.OriginalPropertiesIndex());
                    }
                    catch (const CsException&)
                    {
                    }
                    // The author is an index into the document's list. With two authors, 1 gives
                    // the second, while -1, 2 or an empty entry leaves the fixed name. The sign is
                    // tested before the cast, which would turn a negative index into a huge one.
                    const std::vector<ORX::zvstring>& authors = context.document->RevisionAuthors();
                    const int16_t author = shown->getIndexToAuthorIDOfRevision();
                    ORX::zvstring name(L"Zelvane");
                    if (author >= 0 && static_cast<size_t>(author) < authors.size() && !authors[author].empty())
                        name = authors[author];
                    if (former && former->getVeltrixObject())
                        AddSectionChange(sections->back(), *former, NextRevisionId(context), name,
                                         RevisionDateText(shown->getRevisionDateTime()));
                }
                // The last section goes at the body's end unless the record says that the .docx
                // had no final section there; it is then tied to its last paragraph like the
                // others. For three sections of a .doc, the first two go into sectionEnds and the
                // third becomes lastSection.
                if (index + 1 == count && (!m_record || m_record->finalSection))
                    lastSection = &sections->back();
                else
                    sectionEnds[section.EndPos()] = &sections->back();
            }
            // A document of another source with no sections at all still gets the supplied final
            // section; one with a record gets none.
            if (!count && !m_record)
                lastSection = finalSection;
        }
        for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
            // A .doc's custom XML ranges have no place here yet: counted.
            if (context.notes && static_cast<int>(run.DataTypeId()) == 5)
                ++context.notes->xmlRanges;
            if (const KeptElement* e = KeptElementOf(run))
            {
                // Elements kept in paragraphs and placeholders are written
                // by their paragraphs; their prefixes are declared here.
                if (run.DataTypeId() != eOpaqueDocxKept || e->inParagraph)
                {
                    inner.push_back(&e->element);
                    continue;
                }
                kept.push_back(&e->element);
                keptSection = keptSection || IsSectPr(e->element);
            }
        }
        // The body's blocks: paragraphs and tables in text order, each kept
        // block before the paragraph it stands at (edits may have moved it
        // inside one), the rest at the end, each section at the paragraph
        // that ends it; the empty paragraph the load added after the last
        // block is left out.
        SC_ParagraphList& paragraphs = story.ParagraphList();
        // The added paragraph is dropped only while it holds nothing beyond its mark and no
        // section ends at it. Text typed into it since, or a section placed at it, would otherwise
        // be lost from the output.
        size_t count = paragraphs.size();
        if (count && m_record && m_record->finalParagraphAdded && (*paragraphs.rbegin())->NumChars() <= 1 &&
            sectionEnds.find((*paragraphs.rbegin())->EndPos()) == sectionEnds.end())
            --count;
        std::unique_ptr<BlockWalk> walk = BlockWalk::Body(context, static_cast<uint32_t>(count), sectionEnds);
        // Tables no row covers are written as plain paragraphs; a section
        // that no paragraph ends (a damaged model) has no place: counted.
        ExportNotes* notes = context.notes;
        // Tallied once the walk has been built, because the number of plain tables is known only
        // from it.
        if (notes)
        {
            notes->tables += walk->PlainTables();
            notes->sections += static_cast<uint32_t>(sectionEnds.size());
        }
        // A section element among the kept blocks takes precedence over lastSection. The shared
        // sections go along because the final section may be one of them.
        m_body.reset(new BodyGenerator(std::move(walk), keptSection ? nullptr : lastSection, sections));
        // The fixed declarations come first, and the collecting below adds to the same list.
        // Whatever the writer will emit as a kept element has to be visited here: a prefix without
        // a declaration on the root or on the element makes the XML unreadable.
        for (const auto& d : kDeclarations)
            m_declarations.emplace_back(ORX::zvstring(d[0]), ORX::zvstring(d[1]));
        for (const NamedNode* e : kept)
            CollectDeclarations(*e, m_declarations);
        for (const NamedNode* e : inner)
            CollectDeclarations(*e, m_declarations);
        if (context.content)
            for (const NamedNode* e : context.content->markers)
                CollectDeclarations(*e, m_declarations);
        // Pictures: the elements kept with them, and the picture prefix of
        // the drawings written new.
        bool pictures = false;
        for (SC_BaseRunList::iterator it = story.PictureList().begin(); it != story.PictureList().end(); ++it)
        {
            pictures = true;
            if (const OfficeOpenXML::XmlNode* node = static_cast<const SC_PictureProperties&>(**it).getXmlNode())
                for (const NamedNode& e : node->Children())
                    CollectDeclarations(e, m_declarations);
        }
        if (pictures)
        {
            // Added only if no kept element has brought the prefix in already, since declaring a
            // prefix twice on one element is not well-formed XML.
            const ORX::zvstring pic(L"pic");
            bool known = false;
            for (const auto& d : m_declarations)
                known = known || d.first == pic;
            if (!known)
                m_declarations.emplace_back(pic, ORX::zvstring(L"http://schemas.openxmlformats.org/drawingml/2006/picture"));
        }
        // The properties' kept elements (extensions of other namespaces).
        const auto collectKept = [this](const SC_KeptXml& xml) {
            // An element with no prefix, no children and no attributes is passed over, as it has
            // nothing to collect a declaration from.
            for (const NamedNode& e : xml.Children())
                if (e.first.GetPrefix() || !e.second.Children().empty() || !e.second.Attributes().empty())
                    CollectDeclarations(e, m_declarations);
        };
        // Goes through the whole property tables rather than the paragraphs and runs, so a set
        // shared by many of them is visited once. A set that no text uses may add a declaration,
        // which does no harm.
        for (uint32_t i = 0; i < story.ParagraphPropertyTable().Count(); ++i)
            collectKept(story.ParagraphPropertyTable().Retrieve(i)->GetKeptXml());
        for (uint32_t i = 0; i < story.CharacterPropertiesTable().TotalAllocated(); ++i)
            collectKept(story.CharacterPropertiesTable().Retrieve(i)->GetKeptXml());
        // Needed besides the loop below, because lastSection may be the caller's finalSection,
        // which is not among sections.
        if (lastSection && !keptSection)
            CollectDeclarations(*lastSection, m_declarations);
        for (const NamedNode& e : *sections)
            CollectDeclarations(e, m_declarations);
        for (uint32_t i = 0; i < story.TablePropertiesTable().Count(); ++i)
        {
            const SC_TableProperties::KeptXml& t = story.TablePropertiesTable().Retrieve(i)->GetKeptXml();
            for (const SC_KeptXml* x : {&t.tablePr, &t.rowPr, &t.grid})
                collectKept(*x);
            for (const NamedNode& e : t.around.Children())
                CollectDeclarations(e, m_declarations);
        }
        for (SC_BaseRunList::iterator it = story.TableCellList().begin(); it != story.TableCellList().end(); ++it)
        {
            const Smart_ptr<SC_TableCellDescriptor> d = static_cast<const SC_TableCell&>(**it).GetTableCellDesc();
            if (d)
                collectKept(d->GetKeptXml());
        }
        if (m_record)
        {
            if (m_record->background)
                CollectDeclarations(*m_record->background, m_declarations);
            for (const auto& u : m_record->unknown)
                CollectDeclarations(u.second, m_declarations);
        }
    }

    // Gives one declaration per call and an empty result when the list is used up. The pointers
    // passed on lead into m_declarations, so that list must not change after construction.
    ORX::ObjectOrNothing<OfficeOpenXML::NamespaceDecl> getNamespaceDecl() override
    {
        if (m_declared >= m_declarations.size())
            return ORX::ObjectOrNothing<OfficeOpenXML::NamespaceDecl>();
        const auto& d = m_declarations[m_declared++];
        return OfficeOpenXML::NamespaceDecl(d.first.c_str(), d.second.c_str());
    }

    // Splits the kept list at white space and keeps the prefixes that are declared, joined by
    // single spaces. If only w14 of "w14 wp14" is declared, the result is "w14"; if none is, the
    // attribute is left out.
    ORX::ObjectOrNothing<ORX::zvstring> Get_mc_Ignorable_Attribute() override
    {
        if (!m_record || !m_record->ignorable.hasValue())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        // Only prefixes declared here: an undeclared one makes the part
        // unreadable to consumers.
        const ORX::zvstring& text = *m_record->ignorable.get();
        ORX::zvstring kept;
        size_t at = 0;
        const auto space = [](unsigned short c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (at < text.size())
        {
            while (at < text.size() && space(text[at]))
                ++at;
            size_t end = at;
            while (end < text.size() && !space(text[end]))
                ++end;
            // Reached with an empty token only when white space ends the text; stopping here
            // avoids testing an empty prefix.
            if (end == at)
                break;
            const ORX::zvstring token = text.substr(at, end - at);
            at = end;
            // The prefix w is accepted outright, as the fixed list does not hold it.
            bool declared = token == ORX::zvstring(L"w");
            for (const auto& d : m_declarations)
                declared = declared || d.first == token;
            if (declared)
            {
                if (!kept.empty())
                    kept.push_back(' ');
                kept += token;
            }
        }
        if (kept.empty())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        return kept;
    }

    iCT_Background_Generator* Get_background_Generator() override
    {
        if (m_background)
            return new OfficeOpenXML::OpaqueGenerator<iCT_Background_Generator>(*m_background);
        if (!m_record || !m_record->background)
            return nullptr;
        return new OfficeOpenXML::OpaqueGenerator<iCT_Background_Generator>(m_record->background->second);
    }

    // Hands over ownership, so the body can be taken once; a second call returns null.
    iCT_Body_Generator* Get_body_Generator() override { return m_body.release(); }

    // Returns the unknown children recorded for a row one per call, in recorded order, then null.
    // A new row starts the search from the beginning, so the rows may be asked for in any order,
    // but all calls for one row have to come together.
    const NamedNode* Get_unknown_Node(int row) override
    {
        if (!m_record)
            return nullptr;
        if (row != m_row)
        {
            m_row = row;
            m_unknownAt = 0;
        }
        while (m_unknownAt < m_record->unknown.size())
        {
            const auto& u = m_record->unknown[m_unknownAt++];
            if (u.first == row)
                return &u.second;
        }
        return nullptr;
    }

private:
    // Borrowed from the document, which has to stay alive while this generator is in use.
    DocxDocumentRecord* m_record;
    std::unique_ptr<OfficeOpenXML::XmlNode> m_background;
    std::unique_ptr<iCT_Body_Generator> m_body;
    std::vector<std::pair<ORX::zvstring, ORX::zvstring>> m_declarations;
    size_t m_declared = 0;
    int m_row = -2;
    size_t m_unknownAt = 0;
};

class DocumentGenerator : public idocument_Generator
{
public:
    DocumentGenerator(const ExportContext& context, const NamedNode* finalSection)
        : m_context(context), m_finalSection(finalSection) {}
    iCT_Document_Generator* Get_document_Generator() override
    {
        // The gathering happens at this call, not when the generator is created. Each element
        // built adds to the tallies in ExportNotes, so asking twice would count the same losses
        // twice.
        return new DocumentElementGenerator(m_context, m_finalSection);
    }

private:
    // A copy, so the revision ids and caches held in the context advance apart from the caller's,
    // while what it points to, such as the tallies, is shared. m_finalSection is only a pointer,
    // and its target must outlive the writing.
    ExportContext m_context;
    const NamedNode* m_finalSection;
};

} // namespace

std::string ExportNotes::Warning() const
{
    std::string out;
    // Skips zero counts, and puts the introduction before the first entry and a comma before later
    // ones. Two notes and one picture give "2 notes and comments, 1 picture or shape" after the
    // introduction; with no losses the text stays empty.
    const auto add = [&out](uint32_t n, const char* one, const char* many) {
        if (!n)
            return;
        out += out.empty() ? "zelvane: left out of the .docx: " : ", ";
        out += std::to_string(n) + " " + (n == 1 ? one : many);
    };
    add(notes, "note or comment", "notes and comments");
    add(pictures, "picture or shape", "pictures and shapes");
    add(fields, "field code", "field codes");
    add(tables, "table (its text kept as paragraphs)", "tables (their text kept as paragraphs)");
    add(sections, "section break", "section breaks");
    add(lists, "list paragraph's numbering", "list paragraphs' numbering");
    add(xmlRanges, "custom XML range", "custom XML ranges");
    add(controls, "control character", "control characters");
    return out;
}

idocument_Generator* NewDocumentGenerator(const ExportContext& context, const NamedNode* finalSection)
{
    return new DocumentGenerator(context, finalSection);
}

} } // namespace ORX::ZavOFilter
