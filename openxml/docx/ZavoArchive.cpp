#include "openxml/docx/ZavoArchive.h"

#include <limits>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/WordDocFilterReader.h"
#include "engines/wordprocessing/filters/WordNoteTexts.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/WhiteSpace.h"
#include "foundation/xml/BaseWriter.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/MemberCopy.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/ZipRewrite.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/DocxTemplate.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/OpaqueContent.h"
#include "openxml/docx/RevisionDate.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/TopLevelBuilders.h"
#include "openxml/docx/export/DocumentGenerators.h"
#include "openxml/docx/export/FieldGenerators.h"
#include "openxml/docx/export/FontTableGenerators.h"
#include "openxml/docx/export/HeaderGenerators.h"
#include "openxml/docx/export/NoteGenerators.h"
#include "openxml/docx/export/NumberingGenerators.h"
#include "openxml/docx/export/SectionGenerators.h"
#include "openxml/docx/export/SettingsGenerators.h"
#include "openxml/docx/export/StyleGenerators.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/render/EshDrawingShapes.h"
#include "openxml/pptx/convert/CustomGeometryConverter.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "openxml/docx/import/FontTableBuilders.h"
#include "openxml/docx/import/HyperlinkBuilders.h"
#include "openxml/docx/import/NumberingBuilders.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/docx/import/SettingsBuilders.h"
#include "openxml/docx/import/StyleBuilders.h"
#include "openxml/docx/import/FootnoteTextReader.h"
#include "openxml/docx/import/ThemeFontBuilders.h"
#include "openxml/docx/pictures/TextBoxBuilders.h"
#include "foundation/package/DocumentProperties.h"
#include "foundation/xml/Opaque.h"
#include "openxml/docx/pictures/PictureAccessorW2007.h"
#include "openxml/docx/pictures/PictureGenerators.h"
#include "openxml/wordprocessingml/DpeStates.h"
#include "openxml/wordprocessingml/WmlGenerators.h"
#include "openxml/wordprocessingml/WmlStates.h"
#include "openxml/wordprocessingml/WmlWriters.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <exception>
#include <memory>
#include <string>
#include <set>
#include <tuple>
#include <system_error>
#include <thread>

namespace ORX { namespace OfficeOpenXML {

using ORX::ZavOFilter::DocxDocumentRecord;

namespace {

const wchar_t kOfficeDocument[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const wchar_t kStrictOfficeDocument[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
const wchar_t kExtendedProperties[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
const wchar_t kExtendedPropertiesType[] = L"application/vnd.openxmlformats-officedocument.extended-properties+xml";
const wchar_t kVbaProjectRel[] = L"http://schemas.microsoft.com/office/2006/relationships/vbaProject";
const wchar_t kVbaProjectType[] = L"application/vnd.ms-office.vbaProject";
const wchar_t kVbaDataType[] = L"application/vnd.ms-word.vbaData+xml";

const wchar_t kStylesRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const wchar_t kStrictStylesRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/styles";
const wchar_t kStylesType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
const wchar_t kNumberingRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
const wchar_t kStrictNumberingRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/numbering";
const wchar_t kHeaderRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
const wchar_t kFooterRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
const wchar_t kHeaderType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
const wchar_t kFooterType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";
const wchar_t kNumberingType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
const wchar_t kSettingsRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
const wchar_t kStrictSettingsRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/settings";
const wchar_t kSettingsType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
const wchar_t kFontTableRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
const wchar_t kStrictFontTableRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/fontTable";
const wchar_t kThemeRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
const wchar_t kStrictThemeRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/theme";
const wchar_t kThemeType[] = L"application/vnd.openxmlformats-officedocument.theme+xml";
const wchar_t kFootnotesRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes";
const wchar_t kStrictFootnotesRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/footnotes";
const wchar_t kFootnotesType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml";
const wchar_t kEndnotesRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes";
const wchar_t kStrictEndnotesRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/endnotes";
const wchar_t kEndnotesType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml";
const wchar_t kCommentsRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
const wchar_t kStrictCommentsRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/comments";
const wchar_t kCommentsType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml";
const wchar_t kFontTableType[] = L"application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml";

// Root builders that record the part's root element whole into a node
// (and its name): the element builders below are asked for nothing else.
class NumberingElementCapture : public ZavO::WML::iCT_Numbering_Builder
{
public:
    NumberingElementCapture(XmlName& name, XmlNode& node) : m_name(name), m_node(node) {}
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const XmlName& name) override { m_name = name; }
    void set_mc_Ignorable_Attribute(const zvstring&) override {}
    ZavO::WML::iCT_NumPicBullet_Builder* GetnumPicBulletBuilder() override { return nullptr; }
    ZavO::WML::iCT_AbstractNum_Builder* GetabstractNumBuilder() override { return nullptr; }
    ZavO::WML::iCT_Num_Builder* GetnumBuilder() override { return nullptr; }
    void Set_numIdMacAtCleanup_Leaf(int) override {}

private:
    XmlName& m_name;
    XmlNode& m_node;
};

class StylesElementCapture : public ZavO::WML::iCT_Styles_Builder
{
public:
    StylesElementCapture(XmlName& name, XmlNode& node) : m_name(name), m_node(node) {}
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const XmlName& name) override { m_name = name; }
    ZavO::WML::iCT_DocDefaults_Builder* GetdocDefaultsBuilder() override { return nullptr; }
    ZavO::WML::iCT_LatentStyles_Builder* GetlatentStylesBuilder() override { return nullptr; }
    ZavO::WML::iCT_Style_Builder* GetstyleBuilder() override { return nullptr; }

private:
    XmlName& m_name;
    XmlNode& m_node;
};

class NumberingCapture : public ZavO::WML::inumbering_Builder
{
public:
    NumberingCapture(XmlName& name, XmlNode& node) : m_name(name), m_node(node) {}
    ZavO::WML::iCT_Numbering_Builder* GetnumberingBuilder() override
    {
        return new NumberingElementCapture(m_name, m_node);
    }

private:
    XmlName& m_name;
    XmlNode& m_node;
};

class StylesCapture : public ZavO::WML::istyles_Builder
{
public:
    StylesCapture(XmlName& name, XmlNode& node) : m_name(name), m_node(node) {}
    ZavO::WML::iCT_Styles_Builder* GetstylesBuilder() override { return new StylesElementCapture(m_name, m_node); }

private:
    XmlName& m_name;
    XmlNode& m_node;
};

template <class R> struct CaptureOf;
template <> struct CaptureOf<ZavO::WML::inumbering_Builder> { typedef NumberingCapture type; };
template <> struct CaptureOf<ZavO::WML::istyles_Builder> { typedef StylesCapture type; };

const DocxKind kKinds[] = {DocxKind::Document, DocxKind::MacroDocument, DocxKind::Template, DocxKind::MacroTemplate};

// Appends the load's own empty paragraph (default properties) to the story.
void AppendEmptyParagraph(SCEngine::SC_Story& story)
{
    const uint32_t length = story.GetDocText().GetNumChars();
    const unsigned short mark = 0x2029;
    story.GetDocText().AppendText(&mark, 1);
    story.ParagraphList().AddParagraph(Smart_ptr<SCEngine::SC_Paragraph>(new SCEngine::SC_Paragraph(length, 1)));
    Smart_ptr<SCEngine::SC_AttributeRun> run(new SCEngine::SC_AttributeRun(length, 1));
    run->SetExpandable(true);
    story.RunList().AddAttributeRun(run);
}

// Whether a block kept whole (but a section's properties) stands at the
// story's end: the story then needs a paragraph mark of its own after it.
bool KeptBlockAtEnd(SCEngine::SC_Story& story)
{
    using namespace ORX::SCEngine;
    const uint32_t length = story.GetDocText().GetNumChars();
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& r = static_cast<const SC_OpaqueRun&>(**it);
        const ORX::ZavOFilter::KeptElement* e = ORX::ZavOFilter::KeptElementOf(r);
        if (e && r.DataTypeId() == eOpaqueDocxKept && !e->inParagraph && r.Anchor() >= length &&
            ORX::ZavOFilter::QualifiedName(e->element.first) != "w:sectPr")
            return true;
    }
    return false;
}

// The member an internal relationship of the part (by id) names; empty when
// there is none or its target leaves the package.
zvstring InternalTarget(const MsoxRelationshipList& relationships, const zvstring& part, const zvstring& id)
{
    for (const MsoxRelationshipPtr& r : relationships)
    {
        if (!r->getId() || *r->getId() != id)
            continue;
        if (r->getTargetMode() != MsoxRelationship::Internal || !r->getTarget())
            return zvstring();
        try
        {
            return MsXmlArchive::ResolveTarget(part, *r->getTarget());
        }
        catch (const CsException&)
        {
            return zvstring();
        }
    }
    return zvstring();
}

bool IsMainType(const zvstring& type)
{
    for (DocxKind kind : kKinds)
        if (type == zvstring(DocumentContentType(kind)))
            return true;
    return false;
}

// The decimal value of a statistics child; false when it is not a number of
// at most 2^31 - 1.
bool StatisticValue(const XmlNode& node, uint32_t& value)
{
    const zvstring& text = node.Text();
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    uint64_t v = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
    {
        v = v * 10 + (text[at] - '0');
        if (v > 0x7FFFFFFFu)
            return false;
    }
    if (digits == 0)
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

unsigned int LocalCode(const wchar_t* text)
{
    std::vector<unsigned short> units;
    for (; *text; ++text)
        units.push_back(static_cast<unsigned short>(*text));
    return NameCode(units.data(), units.size());
}

// The company and manager of the properties into the extended properties
// element (their text replaced, or new children in its namespace); true
// when the element changed.
bool SetExtendedProperties(const XmlName& name, XmlNode& node, const ORX::DocumentProperties& props)
{
    bool changed = false;
    const std::pair<const wchar_t*, const zvstring*> values[] = {{L"Manager", &props.manager},
                                                                   {L"Company", &props.company}};
    for (const auto& v : values)
    {
        if (v.second->empty())
            continue;
        const unsigned int local = LocalCode(v.first);
        XmlNode* child = nullptr;
        for (NamedNode& c : node.Children())
            if (c.first.GetLocalName() == local)
                child = &c.second;
        if (!child)
        {
            // The writer names the element by its code.
            const zvstring text(v.first);
            Literals::Record(local, text.data(), text.size());
            node.Children().emplace_back(XmlName(0, local, name.GetNamespace()), XmlNode());
            child = &node.Children().back().second;
        }
        if (child->Text() != *v.second)
        {
            child->Text() = *v.second;
            changed = true;
        }
    }
    return changed;
}

// Writes a recorded element as a whole part, declaring every prefix it uses.
class RecordedElementWriter : public WritingState
{
public:
    RecordedElementWriter(const XmlName& name, const XmlNode& node)
        : WritingState(name.GetPrefix() != 0, name.GetPrefix(), name.GetNamespace()), m_node(node)
    {
        ORX::ZavOFilter::CollectDeclarations(NamedNode(name, node), m_declarations);
        declareNamedPrefixes();
    }
    void DoWrite(ExtendedSyOutputHandler&, const zvstring&, bool) override {}
    bool ForceStart() override { return true; }
    const XmlNode* GetOpaqueOverride() override { return &m_node; }
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        if (m_at >= m_declarations.size())
            return ORX::ObjectOrNothing<NamespaceDecl>();
        const auto& d = m_declarations[m_at++];
        return NamespaceDecl(d.first.c_str(), d.second.c_str());
    }

private:
    // Prefixes that only mc:Ignorable or an mc:Choice's Requires name (no
    // element of theirs is left) are declared when their namespace is one
    // of the well-known ones: an undeclared one makes the part unreadable.
    void declareNamedPrefixes()
    {
        static const wchar_t* const kKnown[][2] = {
            {L"w14", L"http://schemas.microsoft.com/office/word/2010/wordml"},
            {L"w15", L"http://schemas.microsoft.com/office/word/2012/wordml"},
            {L"w16", L"http://schemas.microsoft.com/office/word/2018/wordml"},
            {L"w16se", L"http://schemas.microsoft.com/office/word/2015/wordml/symex"},
            {L"w16cid", L"http://schemas.microsoft.com/office/word/2016/wordml/cid"},
            {L"w16cex", L"http://schemas.microsoft.com/office/word/2018/wordml/cex"},
            {L"w16sdtdh", L"http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash"},
            {L"wp14", L"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
        };
        std::vector<zvstring> named;
        const auto split = [&named](const zvstring& text) {
            size_t at = 0;
            while (at < text.size())
            {
                while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
                    ++at;
                size_t end = at;
                while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r')
                    ++end;
                if (end > at)
                    named.push_back(text.substr(at, end - at));
                at = end;
            }
        };
        static const unsigned int ignorable = LocalCode(L"Ignorable"), requiresCode = LocalCode(L"Requires");
        std::vector<const XmlNode*> pending(1, &m_node);
        while (!pending.empty())
        {
            const XmlNode* e = pending.back();
            pending.pop_back();
            for (const Attribute& a : e->Attributes())
                if (a.first.GetLocalName() == ignorable || a.first.GetLocalName() == requiresCode)
                    split(a.second);
            for (const NamedNode& c : e->Children())
                pending.push_back(&c.second);
        }
        for (const zvstring& prefix : named)
        {
            bool declared = false;
            for (const auto& d : m_declarations)
                declared = declared || d.first == prefix;
            for (const auto& k : kKnown)
                if (!declared && prefix == zvstring(k[0]))
                {
                    m_declarations.emplace_back(zvstring(k[0]), zvstring(k[1]));
                    declared = true;
                }
        }
    }

    const XmlNode& m_node;
    std::vector<std::pair<zvstring, zvstring>> m_declarations;
    size_t m_at = 0;
};

class RecordedTop : public WritingState
{
public:
    RecordedTop(WritingState& element, const zvstring& name) : WritingState(false, 0, 0), m_element(element), m_name(name) {}
    void DoWrite(ExtendedSyOutputHandler& handler, const zvstring&, bool) override
    {
        WriteChild(handler, nullptr, zvstring(), false, m_element, m_name, true);
    }

private:
    WritingState& m_element;
    const zvstring& m_name;
};

// The pieces of a section in the headers story's order (even header, odd
// header, even footer, odd footer, first header, first footer), each with
// the part kind and w:type (0 even, 1 default, 2 first) it is written as.
typedef uint32_t (SCEngine::SC_HeadersAndFootersStory::*HeaderPieceOf)(uint16_t, uint32_t&) const;
const struct
{
    HeaderPieceOf piece;
    bool footer;
    int type;
} kHeaderPieces[] = {
    {&SCEngine::SC_HeadersAndFootersStory::GetEvenPageHeader, false, 0},
    {&SCEngine::SC_HeadersAndFootersStory::GetOddPageHeader, false, 1},
    {&SCEngine::SC_HeadersAndFootersStory::GetEvenPageFooter, true, 0},
    {&SCEngine::SC_HeadersAndFootersStory::GetOddPageFooter, true, 1},
    {&SCEngine::SC_HeadersAndFootersStory::GetFirstPageHeader, false, 2},
    {&SCEngine::SC_HeadersAndFootersStory::GetFirstPageFooter, true, 2},
};

// Where the ids of new revision elements start: above every id kept.
int RevisionsAboveKept(const SCEngine::Scribent_DOM& document)
{
    int next = 0;
    if (const DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(document))
        for (const ORX::ZavOFilter::DocxRevision& r : record->revisions)
            if (r.hasId && r.id >= next && r.id < std::numeric_limits<int>::max())
                next = r.id + 1;
    return next;
}

// The start and length of a piece of the story's section (0 to 5 in the
// story's order); 0 for a section or piece past the table.
uint32_t HeaderPiece(const SCEngine::SC_HeadersAndFootersStory& story, uint16_t section, uint8_t piece,
                     uint32_t& start)
{
    start = 0;
    if (section >= story.GetNumberOfSections() || piece >= 6)
        return 0;
    // The member pointer is taken out of the table before the call: GCC 12's
    // bounds check of an index inside a member-pointer call reads an unset
    // register on the non-virtual path.
    const auto get = kHeaderPieces[piece].piece;
    return (story.*get)(section, start);
}

} // namespace

const wchar_t* DocumentContentType(DocxKind kind)
{
    switch (kind)
    {
    case DocxKind::Template:
        return L"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    case DocxKind::MacroDocument:
        return L"application/vnd.ms-word.document.macroEnabled.main+xml";
    case DocxKind::MacroTemplate:
        return L"application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
    case DocxKind::Document:
        break;
    }
    return L"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
}

bool IsMacroEnabled(DocxKind kind)
{
    return kind == DocxKind::MacroDocument || kind == DocxKind::MacroTemplate;
}

ZavoArchive::ZavoArchive(SCEngine::Scribent_DOM& document, ProgressUpdater& progress)
    : m_document(document), m_progress(progress)
{
}

ZavoArchive::~ZavoArchive() {}

void ZavoArchive::warn(const std::string& line)
{
    if (m_warnings)
        m_warnings->push_back(line);
}

zvstring ZavoArchive::LocateMainPart(const MsXmlArchive& package)
{
    for (const MsoxRelationshipPtr& r : package.m_packageRelationships)
    {
        if (r->getTargetMode() != MsoxRelationship::Internal || !r->getType() || !r->getTarget())
            continue;
        if (*r->getType() != zvstring(kOfficeDocument) && *r->getType() != zvstring(kStrictOfficeDocument))
            continue;
        const zvstring part = ResolveTarget(zvstring(), *r->getTarget());
        // The part's type: its override, else the default of its extension
        // (a package may describe every .xml part as the main document).
        if (IsMainType(package.m_contentTypes.ContentTypeOf(zvstring(L"/") + part)))
            return part;
        break;
    }
    for (DocxKind kind : kKinds)
    {
        const zvstring name = package.m_contentTypes.GetPartnameFromOverrides(zvstring(DocumentContentType(kind)));
        if (!name.empty())
            return ResolveTarget(zvstring(), name);
    }
    throw CsException(1006);
}

zvstring ZavoArchive::LocatePropertiesPart(const MsXmlArchive& package)
{
    if (const zvstring* target = package.m_packageRelationships.getTargetFromType(zvstring(kExtendedProperties)))
        return ResolveTarget(zvstring(), *target);
    const zvstring name = package.m_contentTypes.GetPartnameFromOverrides(zvstring(kExtendedPropertiesType));
    return name.empty() ? name : ResolveTarget(zvstring(), name);
}

zvstring ZavoArchive::partRelatedTo(const zvstring& mainPart, const wchar_t* type, const wchar_t* strictType,
                                    const wchar_t* contentType) const
{
    for (const wchar_t* t : {type, strictType})
        for (const MsoxRelationshipPtr& r : m_documentRelationships)
            if (r->getTargetMode() == MsoxRelationship::Internal && r->getType() && r->getTarget() &&
                *r->getType() == zvstring(t))
                return ResolveTarget(mainPart, *r->getTarget());
    const zvstring name = m_contentTypes.GetPartnameFromOverrides(zvstring(contentType));
    return name.empty() ? name : ResolveTarget(zvstring(), name);
}

template <class State, class Root>
bool ZavoArchive::readRootElement(const zvstring& part, XmlName& name, XmlNode& node)
{
    if (part.empty())
        return false;
    ORX::minizip::ZipInputStream* stream = getReaderStream(part, false);
    if (!stream)
        return false;
    std::unique_ptr<State> state(new State(nullptr, nullptr));
    state->SetBuilder(new typename CaptureOf<Root>::type(name, node));
    ReadXmlPart(stream, state.release());
    return true;
}

bool ZavoArchive::readAppDocProps(XmlName& name, XmlNode& node)
{
    const zvstring part = LocatePropertiesPart(*this);
    if (part.empty())
        return false;
    ORX::minizip::ZipInputStream* stream = getReaderStream(part, false);
    if (!stream)
        return false;
    std::unique_ptr<OOXml::DocPropsEx::Properties_State> state(new OOXml::DocPropsEx::Properties_State(nullptr, nullptr));
    state->SetBuilder(new ORX::ZavOFilter::PropertiesBuilder(name, node));
    try
    {
        ReadXmlPart(stream, state.release());
    }
    catch (const CsException&)
    {
        // The statistics are only a hint: a part that cannot be read is
        // carried as it is, never the reason a document does not open or save.
        warn("zelvane: " + ToUtf8(part) + " cannot be read; kept as it is");
        name = XmlName();
        node = XmlNode();
        return false;
    }
    return name.GetLocalName() != 0;
}

void ZavoArchive::writeAppDocProps(const zvstring& part, const XmlName& name, const XmlNode& node)
{
    RecordedElementWriter element(name, node);
    const zvstring elementName(Literals::CrcToString(name.GetLocalName()));
    RecordedTop top(element, elementName);
    const zvstring full = m_workingFolder + part;
    ensurePathExists(full);
    XmlBaseWriter(full).Write(top);
    UpdateTempFile(full);
}

void ZavoArchive::readCarriedPart(const zvstring& part,
                                  void (*read)(minizip::ZipInputStream*, SCEngine::Scribent_DOM&))
{
    if (part.empty())
        return;
    ORX::minizip::ZipInputStream* stream = getReaderStream(part, false);
    if (!stream)
        return;
    try
    {
        read(stream, m_document);
    }
    catch (const CsException&)
    {
        // What the engine takes of the part is little and the part is
        // carried on save as it is: one that cannot be read leaves what was
        // read before the fault, the rest as it was.
        warn("zelvane: " + ToUtf8(part) + " cannot be read; kept as it is");
    }
}

void ZavoArchive::writeDefaultTabStop(const zvstring& part)
{
    const ORX::Smart_ptr<SCEngine::SC_DocProperties> properties = m_document.GetDocumentProperties();
    if (part.empty() || !properties)
        return;
    std::unique_ptr<minizip::ZipInputStream> stream(getReaderStream(part, false));
    if (!stream)
        return;
    std::string settings;
    unsigned char chunk[16384];
    for (int32_t got; (got = stream->ReadBytes(chunk, sizeof chunk)) > 0;)
        settings.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
    stream.reset();
    bool changed = properties->getDefaultTabWidth() != 0 &&
                   ORX::ZavOFilter::SetDefaultTabStop(settings, properties->getDefaultTabWidth());
    // Different headers and footers on odd and even pages (a .doc's facing
    // pages).
    if (properties->getFacingPages())
        changed = ORX::ZavOFilter::SetEvenAndOddHeaders(settings) || changed;
    changed = ORX::ZavOFilter::SetNoteProperties(settings, m_noteSettings) || changed;
    // The pages show the background colour another kind of document gave
    // them (a package's w:background is shown as its settings say).
    if (!ORX::ZavOFilter::DocxRecordOf(m_document) && properties->getShownPageBackground() >= 0)
        changed = ORX::ZavOFilter::AddSetting(settings, "displayBackgroundShape", "<w:displayBackgroundShape/>") ||
                  changed;
    // A .doc that shows its text as with its tracked changes accepted.
    if (!properties->getShowsRevisions())
        changed = ORX::ZavOFilter::HideRevisions(settings) || changed;
    // The space after a paragraph and the space before the next one both
    // stand between them, as the document lays them out (a .doc's flag).
    if (properties->getAddsParagraphSpacing())
        changed = ORX::ZavOFilter::AddParagraphSpacing(settings) || changed;
    // A paragraph's mark after a page break that ends it stands on the next
    // page, as the document lays it out (a .doc's layout), not on the
    // break's line as a .docx without the setting has it.
    if (!properties->getMarksStayOnPageBreakLines())
        changed = ORX::ZavOFilter::SplitPageBreakAndMark(settings) || changed;
    // The settings a .doc held (a package's own are there already).
    const SCEngine::SC_DocProperties::Settings& kept = properties->getSettings();
    // The print layout is a package's view when it names none.
    static const char* const views[] = {nullptr, nullptr, "outline", nullptr, "normal", "web"};
    if (kept.view < 6 && views[kept.view])
        changed = ORX::ZavOFilter::AddSetting(settings, "view",
                                              std::string("<w:view w:val=\"") + views[kept.view] + "\"/>") ||
                  changed;
    if (kept.zoom != 100)
        changed = ORX::ZavOFilter::AddSetting(settings, "zoom",
                                              "<w:zoom w:percent=\"" + std::to_string(kept.zoom) + "\"/>") ||
                  changed;
    const std::pair<bool, const char*> flags[] = {{kept.mirrorMargins, "mirrorMargins"},
                                                  {kept.gutterAtTop, "gutterAtTop"},
                                                  {kept.tracksRevisions, "trackRevisions"},
                                                  {kept.autoHyphenation, "autoHyphenation"}};
    for (const auto& flag : flags)
        if (flag.first)
            changed = ORX::ZavOFilter::AddSetting(settings, flag.second, std::string("<w:") + flag.second + "/>") ||
                      changed;
    static const char* const kinds[] = {"trackedChanges", "comments", "forms", "readOnly"};
    if (kept.protection < 4)
        changed = ORX::ZavOFilter::AddSetting(settings, "documentProtection",
                                              std::string("<w:documentProtection w:edit=\"") +
                                                  kinds[kept.protection] + "\" w:enforcement=\"1\"/>") ||
                  changed;
    if (!changed)
        return;
    const zvstring full = m_workingFolder + part;
    ensurePathExists(full);
    WriteFile(full, settings.data(), static_cast<int>(settings.size()));
}

void ZavoArchive::readTextRoad(const zvstring& mainPart, const zvstring& stylesPart, ParsingState* textState)
{
    using namespace ORX::SCEngine;
    std::unique_ptr<ParsingState> text(textState);
    DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(m_document);
    // The text needs no style: the styles part (often as large as a short
    // document) is parsed on a thread of its own from its bytes while the
    // main part streams here, and goes into the engine afterwards, as the
    // load has it. The two cannot share the package's reader, so the styles'
    // bytes are inflated first; a part too large to hold is parsed in turn.
    const std::size_t kMostHeldStyles = std::size_t(16) << 20;
    std::string bytes;
    bool held = false;
    if (!stylesPart.empty() && getSize(stylesPart) <= kMostHeldStyles)
    {
        std::unique_ptr<ORX::minizip::ZipInputStream> stream(getReaderStream(stylesPart, false));
        if (stream)
        {
            const std::size_t size = getSize(stylesPart);
            bytes.resize(size + 1);
            std::size_t got = 0;
            while (got <= size)
            {
                const int32_t n = stream->ReadBytes(reinterpret_cast<unsigned char*>(&bytes[got]),
                                                    static_cast<uint32_t>(bytes.size() - got));
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
            // More bytes than the entry declares: the reader's own check
            // fails such a member; so does the text road.
            if (got > size)
                throw CsException(27648);
            bytes.resize(got);
            held = true;
        }
    }
    XmlName stylesName;
    XmlNode styles;
    bool stylesRead = false;
    std::exception_ptr stylesFailure;
    std::thread parsing;
    // Joined on every way out: the thread uses what is above.
    struct Join
    {
        std::thread& t;
        ~Join()
        {
            if (t.joinable())
                t.join();
        }
    } join{parsing};
    if (held)
    {
        try
        {
            parsing = std::thread([&] {
                try
                {
                    std::unique_ptr<ZavO::WML::styles_State> state(new ZavO::WML::styles_State(nullptr, nullptr));
                    state->SetBuilder(new CaptureOf<ZavO::WML::istyles_Builder>::type(stylesName, styles));
                    ReadXmlPart(new XmlMemorySource(bytes.data(), bytes.size()), state.release());
                    stylesRead = true;
                }
                catch (...)
                {
                    stylesFailure = std::current_exception();
                }
            });
        }
        catch (const std::system_error&)
        {
            held = false;  // no thread: in turn, below
        }
    }
    if (!held && readRootElement<ZavO::WML::styles_State, ZavO::WML::istyles_Builder>(stylesPart, stylesName, styles))
        stylesRead = true;

    record->mainPart = mainPart;
    ORX::minizip::ZipInputStream* stream = getReaderStream(mainPart, false);
    if (!stream)
        throw CsException(1006);
    std::exception_ptr textFailure;
    try
    {
        ReadXmlPart(stream, text.release(), true);
    }
    catch (...)
    {
        textFailure = std::current_exception();
    }
    if (parsing.joinable())
        parsing.join();
    // The styles' failure first, as reading them in turn would meet it.
    if (stylesFailure)
        std::rethrow_exception(stylesFailure);
    if (stylesRead)
        ORX::ZavOFilter::ReadStyles(m_document, styles);
    ORX::ZavOFilter::RecordStyles(m_document, *record);
    if (textFailure)
        std::rethrow_exception(textFailure);
}

void ZavoArchive::Read(FILE* file, ParsingState* mainPartReader)
{
    using namespace ORX::SCEngine;
    std::unique_ptr<ParsingState> textState(mainPartReader);
    m_document.Reset();
    InitReading(file);

    // The statistics give the progress its scale: N characters.
    DocxDocumentRecord* record = new DocxDocumentRecord;
    m_document.SetOpaqueFilterData(record);
    XmlName propertiesName;
    XmlNode properties;
    uint32_t n = 0;
    if (readAppDocProps(propertiesName, properties))
    {
        const unsigned int characters = LocalCode(L"Characters"), withSpaces = LocalCode(L"CharactersWithSpaces");
        for (const NamedNode& c : properties.Children())
        {
            const bool plain = c.first.GetLocalName() == characters;
            if (!plain && c.first.GetLocalName() != withSpaces)
                continue;
            (plain ? record->characters : record->charactersWithSpaces) = c.second.Text();
            uint32_t v = 0;
            if (StatisticValue(c.second, v) && v > n)
                n = v;
        }
    }
    // The title, author and the rest, for a save in another format.
    ORX::ReadPackageProperties(*this, m_document.FileProperties());
    ProgressDivisor divisor{&m_progress, 1, 0, n + 6000u + (n == 0 ? 10000u : 0u)};

    const zvstring mainPart = LocateMainPart(*this);
    m_documentRelationships.clear();
    ReadRelsFile(RelationshipsPartOf(mainPart), m_documentRelationships);
    // Numbering and styles go into the engine before the main document
    // refers to them; the package carries their parts on save.
    XmlName rootName;
    XmlNode root;
    if (readRootElement<ZavO::WML::numbering_State, ZavO::WML::inumbering_Builder>(
            partRelatedTo(mainPart, kNumberingRel, kStrictNumberingRel, kNumberingType), rootName, root))
        ORX::ZavOFilter::ReadNumbering(m_document, *record, rootName, root);
    divisor.increment(2000);
    root = XmlNode();
    ORX::ZavOFilter::SetParagraphDefaults(m_document);
    // Word lays out a paragraph's mark after a page break on the break's
    // line: the next page begins with the next paragraph.
    if (const ORX::Smart_ptr<SCEngine::SC_DocProperties> documentProperties = m_document.GetDocumentProperties())
        documentProperties->setMarksStayOnPageBreakLines(true);
    readCarriedPart(partRelatedTo(mainPart, kSettingsRel, kStrictSettingsRel, kSettingsType),
                    ORX::ZavOFilter::ReadSettings);
    const zvstring stylesPart = partRelatedTo(mainPart, kStylesRel, kStrictStylesRel, kStylesType);
    if (textState)
    {
        readTextRoad(mainPart, stylesPart, textState.release());
        return;
    }
    // The fonts before the styles and the text name them: the table in the
    // part's order, with the families, pitches and character sets a .doc
    // save writes.
    readCarriedPart(partRelatedTo(mainPart, kFontTableRel, kStrictFontTableRel, kFontTableType),
                    ORX::ZavOFilter::ReadFontTable);
    // The theme's faces before the styles and the text name them through
    // rFonts' theme attributes.
    readCarriedPart(partRelatedTo(mainPart, kThemeRel, kStrictThemeRel, kThemeType), ORX::ZavOFilter::ReadThemeFonts);
    if (readRootElement<ZavO::WML::styles_State, ZavO::WML::istyles_Builder>(stylesPart, rootName, root))
        ORX::ZavOFilter::ReadStyles(m_document, root);
    ORX::ZavOFilter::RecordStyles(m_document, *record);
    divisor.increment(2000);
    divisor.increment(2000);

    record->mainPart = mainPart;
    ProgressDivisor documentProgress = divisor;
    if (n == 0)
        documentProgress.m_weight = 0;
    ORX::minizip::ZipInputStream* stream = getReaderStream(mainPart, false);
    if (!stream)
        throw CsException(1006);
    // The main part is most of a package's bytes: a large one is parsed in
    // chunks on worker threads, its events still coming here in order.
    SC_Story& story = m_document.MainTextStory();
    // Without statistics the text has no scale to advance on.
    ORX::ZavOFilter::TopLevelParameter top{&m_document, &story, n == 0 ? nullptr : &documentProgress};
    ORX::ZavOFilter::BodyParameter parameter(top, m_packageRelationships);
    ORX::ZavOFilter::ParagraphReading reading;
    reading.ranges = std::make_shared<ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer>(story);
    reading.ranges->relationships = &m_documentRelationships;
    std::unique_ptr<ZavO::WML::document_State> state(new ZavO::WML::document_State(nullptr, nullptr));
    state->SetBuilder(new ZavO::WML::document_Builder(parameter, *record, reading));
    ReadXmlPart(stream, state.release(), true);
    reading.ranges->Finish();
    // The pages' background colour (w:background's w:color; the element is
    // carried as read).
    SCEngine::SC_Color background;
    const ORX::Smart_ptr<SCEngine::SC_DocProperties> documentProperties = m_document.GetDocumentProperties();
    if (record->background && documentProperties)
        if (const zvstring* colour =
                ORX::ZavOFilter::WmlAttribute(record->background->second, ORX::ZavOFilter::LocalNameCode("color")))
            if (ORX::ZavOFilter::ReadHexColour(*colour, background))
                documentProperties->setPageBackground((int32_t(background.Red()) << 16) |
                                                      (int32_t(background.Green()) << 8) | background.Blue());

    // The story ends with a paragraph mark of its own: when the body ends
    // with another block than a paragraph (a table, kept whole), or has no
    // paragraph, the load adds the engine's final empty paragraph.
    if (story.GetDocText().GetNumChars() == 0 || KeptBlockAtEnd(story))
    {
        AppendEmptyParagraph(story);
        record->finalParagraphAdded = true;
    }
    // The footnotes' texts, for the pages to show below their references,
    // and the endnotes', for the page after the text.
    readCarriedPart(partRelatedTo(mainPart, kFootnotesRel, kStrictFootnotesRel, kFootnotesType),
                    ORX::ZavOFilter::ReadFootnoteTexts);
    readCarriedPart(partRelatedTo(mainPart, kEndnotesRel, kStrictEndnotesRel, kEndnotesType),
                    ORX::ZavOFilter::ReadEndnoteTexts);
    // The comments' paragraphs first in the notes story, for a save into a
    // format of comments (the package carries the part as read).
    readCommentStory(partRelatedTo(mainPart, kCommentsRel, kStrictCommentsRel, kCommentsType));
    // Their paragraphs, one after the other in the notes story, for the
    // pages to lay out with their own formatting.
    readNoteStory(partRelatedTo(mainPart, kFootnotesRel, kStrictFootnotesRel, kFootnotesType), false);
    readNoteStory(partRelatedTo(mainPart, kEndnotesRel, kStrictEndnotesRel, kEndnotesType), true);
    readHeadersAndFooters(reading.hiddenText);
    // Text boxes the text floats, drawn from the elements the save carries.
    readTextBoxes(mainPart, stylesPart);
    // Rectangles, lines and groups drawn from their own properties.
    readDrawnShapes();
    if (reading.hiddenText)
        warn("zelvane: " + std::to_string(reading.hiddenText) +
             (reading.hiddenText == 1 ? " element holds" : " elements hold") +
             " text not shown (hyperlinks, tracked changes, content controls, fields, ...): kept for the save");
    if (m_document.HeadersAndFootersStory().GetDocText().GetNumChars() == 0)
        m_document.HeadersAndFootersStory().CreateNewStory();
    WordDocFilterReader::RepairRuns(m_document);
    // Each header's and footer's piece as read, for the save to tell the
    // edited ones (written again) from the others (carried as read).
    SC_HeadersAndFootersStory& headers = m_document.HeadersAndFootersStory();
    for (ORX::ZavOFilter::DocxHeaderPiece& piece : record->headerPieces)
    {
        uint32_t start = 0;
        const uint32_t length = HeaderPiece(headers, piece.section, piece.piece, start);
        piece.signature = ORX::ZavOFilter::CoverSignature(headers, start, length);
    }
    divisor.increment(n == 0 ? 10000u : n);
}

namespace {

// Each footnote's paragraphs by its id: where they begin and end in the
// notes story.
typedef std::map<int, std::pair<uint32_t, uint32_t>> NoteStoryRanges;

// A w:footnote: its blocks read into the notes story, its range recorded
// when it is a note (no type, or "normal"; separators are left out).
class CT_FtnEdn_Builder : public ZavO::WML::BlockContent_Builder<ZavO::WML::iCT_FtnEdn_Builder>
{
public:
    CT_FtnEdn_Builder(const ORX::ZavOFilter::BodyParameter& parameter, ORX::ZavOFilter::ParagraphReading& reading,
                      NoteStoryRanges& notes)
        : BlockContent_Builder(parameter, reading), m_story(*parameter.story), m_notes(notes),
          m_start(parameter.story->GetDocText().GetNumChars())
    {
    }
    void set_type_Attribute(const zvstring& value) override { m_note = value == zvstring(L"normal"); }
    void set_id_Attribute(int value) override
    {
        m_id = value;
        m_hasId = true;
    }
    void FinishChildren(const XmlName&) override
    {
        const uint32_t end = m_story.GetDocText().GetNumChars();
        if (m_note && m_hasId && end > m_start)
            m_notes[m_id] = std::make_pair(m_start, end);
    }

private:
    ORX::SCEngine::SC_Story& m_story;
    NoteStoryRanges& m_notes;
    uint32_t m_start;
    int m_id = 0;
    bool m_hasId = false;
    bool m_note = true;
};

// The root of a notes part (w:footnotes, or w:endnotes through the E
// variants) and its note children, each a CT_FtnEdn_Builder.
class CT_Footnotes_Builder : public ZavO::WML::iCT_Footnotes_Builder
{
public:
    CT_Footnotes_Builder(const ORX::ZavOFilter::BodyParameter& parameter, ORX::ZavOFilter::ParagraphReading& reading,
                         NoteStoryRanges& notes)
        : m_parameter(parameter), m_reading(reading), m_notes(notes)
    {
    }
    ZavO::WML::iCT_FtnEdn_Builder* GetfootnoteBuilder() override
    {
        return new CT_FtnEdn_Builder(m_parameter, m_reading, m_notes);
    }

private:
    ORX::ZavOFilter::BodyParameter m_parameter;
    ORX::ZavOFilter::ParagraphReading& m_reading;
    NoteStoryRanges& m_notes;
};

class CT_Endnotes_Builder : public ZavO::WML::iCT_Endnotes_Builder
{
public:
    CT_Endnotes_Builder(const ORX::ZavOFilter::BodyParameter& parameter, ORX::ZavOFilter::ParagraphReading& reading,
                        NoteStoryRanges& notes)
        : m_parameter(parameter), m_reading(reading), m_notes(notes)
    {
    }
    ZavO::WML::iCT_FtnEdn_Builder* GetendnoteBuilder() override
    {
        return new CT_FtnEdn_Builder(m_parameter, m_reading, m_notes);
    }

private:
    ORX::ZavOFilter::BodyParameter m_parameter;
    ORX::ZavOFilter::ParagraphReading& m_reading;
    NoteStoryRanges& m_notes;
};

class footnotes_Builder : public ZavO::WML::ifootnotes_Builder
{
public:
    footnotes_Builder(const ORX::ZavOFilter::BodyParameter& parameter, ORX::ZavOFilter::ParagraphReading& reading,
                      NoteStoryRanges& notes)
        : m_parameter(parameter), m_reading(reading), m_notes(notes)
    {
    }
    ZavO::WML::iCT_Footnotes_Builder* GetfootnotesBuilder() override
    {
        return new CT_Footnotes_Builder(m_parameter, m_reading, m_notes);
    }

private:
    ORX::ZavOFilter::BodyParameter m_parameter;
    ORX::ZavOFilter::ParagraphReading& m_reading;
    NoteStoryRanges& m_notes;
};

class endnotes_Builder : public ZavO::WML::iendnotes_Builder
{
public:
    endnotes_Builder(const ORX::ZavOFilter::BodyParameter& parameter, ORX::ZavOFilter::ParagraphReading& reading,
                     NoteStoryRanges& notes)
        : m_parameter(parameter), m_reading(reading), m_notes(notes)
    {
    }
    ZavO::WML::iCT_Endnotes_Builder* GetendnotesBuilder() override
    {
        return new CT_Endnotes_Builder(m_parameter, m_reading, m_notes);
    }

private:
    ORX::ZavOFilter::BodyParameter m_parameter;
    ORX::ZavOFilter::ParagraphReading& m_reading;
    NoteStoryRanges& m_notes;
};

// A comments part's comments by id: each one's paragraphs in the notes
// story, its author, initials and date as written.
struct CommentRead
{
    uint32_t start = 0, end = 0;
    zvstring author, initials, date;
};
typedef std::map<int, CommentRead> CommentStoryRanges;

// A w:comment: its blocks read into the notes story, its range and who
// wrote it when recorded.
class CT_Comment_Builder : public ZavO::WML::BlockContent_Builder<ZavO::WML::iCT_Comment_Builder>
{
public:
    CT_Comment_Builder(const ORX::ZavOFilter::BodyParameter& parameter, ORX::ZavOFilter::ParagraphReading& reading,
                       CommentStoryRanges& comments)
        : BlockContent_Builder(parameter, reading), m_story(*parameter.story), m_comments(comments)
    {
        m_read.start = parameter.story->GetDocText().GetNumChars();
    }
    void set_id_Attribute(int value) override
    {
        m_id = value;
        m_hasId = true;
    }
    void set_author_Attribute(const zvstring& value) override { m_read.author = value; }
    void set_date_Attribute(const zvstring& value) override { m_read.date = value; }
    void set_initials_Attribute(const zvstring& value) override { m_read.initials = value; }
    void FinishChildren(const XmlName&) override
    {
        m_read.end = m_story.GetDocText().GetNumChars();
        if (m_hasId && m_read.end > m_read.start)
            m_comments[m_id] = m_read;
    }

private:
    ORX::SCEngine::SC_Story& m_story;
    CommentStoryRanges& m_comments;
    CommentRead m_read;
    int m_id = 0;
    bool m_hasId = false;
};

class CT_Comments_Builder : public ZavO::WML::iCT_Comments_Builder
{
public:
    CT_Comments_Builder(const ORX::ZavOFilter::BodyParameter& parameter, ORX::ZavOFilter::ParagraphReading& reading,
                        CommentStoryRanges& comments)
        : m_parameter(parameter), m_reading(reading), m_comments(comments)
    {
    }
    ZavO::WML::iCT_Comment_Builder* GetcommentBuilder() override
    {
        return new CT_Comment_Builder(m_parameter, m_reading, m_comments);
    }

private:
    ORX::ZavOFilter::BodyParameter m_parameter;
    ORX::ZavOFilter::ParagraphReading& m_reading;
    CommentStoryRanges& m_comments;
};

class comments_Builder : public ZavO::WML::icomments_Builder
{
public:
    comments_Builder(const ORX::ZavOFilter::BodyParameter& parameter, ORX::ZavOFilter::ParagraphReading& reading,
                     CommentStoryRanges& comments)
        : m_parameter(parameter), m_reading(reading), m_comments(comments)
    {
    }
    ZavO::WML::iCT_Comments_Builder* GetcommentsBuilder() override
    {
        return new CT_Comments_Builder(m_parameter, m_reading, m_comments);
    }

private:
    ORX::ZavOFilter::BodyParameter m_parameter;
    ORX::ZavOFilter::ParagraphReading& m_reading;
    CommentStoryRanges& m_comments;
};

// The reference data of a main-story run of the kind, or null.
ZavO::WML::ZavoReferenceData* ReferenceOf(const ORX::SCEngine::SC_OpaqueRun& run, ORX::SCEngine::ORX_DATATYPE kind)
{
    return run.DataTypeId() == kind && run.Data() ? dynamic_cast<ZavO::WML::ZavoReferenceData*>(run.Data())
                                                  : nullptr;
}

// A reference's id as a number; false for one that is none.
bool ReferenceNumber(const ZavO::WML::ZavoReferenceData& data, int& number)
{
    const std::string id = ToUtf8(data.Id());
    char* after = nullptr;
    const long value = std::strtol(id.c_str(), &after, 10);
    if (id.empty() || *after || value < INT32_MIN || value > INT32_MAX)
        return false;
    number = static_cast<int>(value);
    return true;
}

// Forgets every note reference's paragraphs and every comment's (the notes
// story was emptied).
void ForgetNoteStoryRanges(ORX::SCEngine::Scribent_DOM& document)
{
    using namespace ORX::SCEngine;
    for (const SC_BaseRunList::RunPtr& base : document.MainTextStory().OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        if (ZavO::WML::ZavoReferenceData* comment = ReferenceOf(run, eOpaqueDocxMarkup))
            comment->ForgetCommentText();
        if ((run.DataTypeId() != eOpaqueDocxFootnoteReference && run.DataTypeId() != eOpaqueDocxEndnoteReference) ||
            !run.Data())
            continue;
        if (ZavO::WML::ZavoReferenceData* data = dynamic_cast<ZavO::WML::ZavoReferenceData*>(run.Data()))
            data->SetFootnoteTextRange(SC_NoteTextRange());
    }
}

// Gives each page number and count field of the story from offset on the
// command that shows each page's own as the pages are laid out.
void AddPageNumberFieldCommands(ORX::SCEngine::SC_Story& story, uint32_t from)
{
    using namespace ORX::SCEngine;
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.Anchor() < from)
            continue;
        const zvstring* code = nullptr;
        if (const ZavO::WML::ZavoComplexFieldData* field = ZavO::WML::ComplexFieldOf(run))
            code = &field->instruction;
        else if (const ZavO::WML::ZavoSimpleFieldData* simple = ZavO::WML::SimpleFieldOf(run))
            code = &simple->instruction;
        const int32_t command =
            code ? PageNumberCommand(code->data(), static_cast<uint32_t>(code->size())) : 0;
        // A field without a result shows its number before the text
        // after it.
        if (command)
            story.CommandList().AddCommand(
                Smart_ptr<SC_FieldsCommand>(new SC_FieldsCommand(run.Anchor(), run.NumChars(), command)));
    }
}

} // namespace

namespace {

// The pictures a part other than the main one read into story from offset
// from on name its own relationships: their keys read their members, those
// they float on the page too.
void NamePicturesByPart(SCEngine::SC_Story& story, uint32_t from, MsoxRelationshipList& own, const zvstring& part)
{
    using namespace ORX::SCEngine;
    const auto name = [&](SC_PictureAccessorKey* given) {
        if (auto* key = dynamic_cast<SC_PictureAccessorKeyW2007*>(given))
            key->setPartMember(InternalTarget(own, part, key->getId()));
    };
    for (SC_BaseRunList::iterator it = story.PictureList().begin(); it != story.PictureList().end(); ++it)
    {
        if ((*it)->Anchor() < from)
            continue;
        SC_PictureProperties& picture = static_cast<SC_PictureProperties&>(**it);
        name(picture.getKey());
        if (SC_FloatingPicture* floating = picture.getFloating())
            name(floating->key.get());
    }
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        SC_OpaqueRun& run = static_cast<SC_OpaqueRun&>(**it);
        auto* kept = run.Anchor() >= from && ORX::ZavOFilter::KeptElementOf(run)
                         ? dynamic_cast<ORX::ZavOFilter::KeptElement*>(run.Data())
                         : nullptr;
        if (kept && kept->floating)
            name(kept->floating->key.get());
        // So are those kept only for a save into another format; their
        // keys are the load's own until then.
        if (kept && kept->savedFloating)
            name(kept->savedFloating->key.get());
    }
}

// Where a note's or comment's text holds its own mark (the recorded
// element local, w:footnoteRef, w:endnoteRef or w:annotationRef): the first
// such placeholder in the range; none (the range's default) without one.
uint32_t OwnMarkIn(const SCEngine::SC_Story& story, const SCEngine::SC_NoteTextRange& range, unsigned int local)
{
    using namespace ORX::SCEngine;
    for (const SC_BaseRunList::RunPtr& kept : story.OpaqueList())
    {
        const SC_OpaqueRun& mark = static_cast<const SC_OpaqueRun&>(*kept);
        if (mark.Anchor() < range.start || mark.Anchor() >= range.end || mark.NumChars() != 1)
            continue;
        const ORX::ZavOFilter::KeptElement* element = ORX::ZavOFilter::KeptElementOf(mark);
        if (element && element->element.first.GetLocalName() == local && ORX::ZavOFilter::IsWml(element->element.first))
            return mark.Anchor();
    }
    return SC_NoteTextRange().mark;
}

} // namespace

void ZavoArchive::readTextBoxes(const zvstring& mainPart, const zvstring& stylesPart)
{
    using namespace ORX::SCEngine;
    struct Found
    {
        SC_Story* story;
        uint32_t at;
        ORX::ZavOFilter::DocxTextBox box;
    };
    std::vector<Found> found;
    // The main text's boxes, the headers' and footers', the notes'.
    for (SC_Story* story : {static_cast<SC_Story*>(&m_document.MainTextStory()),
                            static_cast<SC_Story*>(&m_document.HeadersAndFootersStory()),
                            &m_document.NotesStory()})
        for (const SC_BaseRunList::RunPtr& base : story->OpaqueList())
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
            const ORX::ZavOFilter::KeptElement* kept =
                run.DataTypeId() == eOpaqueDocxRecorded && run.NumChars() == 1 ? ORX::ZavOFilter::KeptElementOf(run)
                                                                               : nullptr;
            Found f{story, run.Anchor(), ORX::ZavOFilter::DocxTextBox()};
            if (kept && ORX::ZavOFilter::ReadTextBoxElement(kept->element, f.box))
                found.push_back(f);
        }
    if (found.empty())
        return;
    // The boxes' paragraphs, one after the other in a document of their own
    // that names the same styles, and the fonts by the document's own table
    // (a font the boxes name alone is added there, so that a .doc save
    // names it).
    std::shared_ptr<Scribent_DOM> boxes(ORX::WrdFilter::NewLoadTarget().release());
    const auto readInto = [this, &boxes](const zvstring& part,
                                         void (*read)(minizip::ZipInputStream*, SCEngine::Scribent_DOM&)) {
        ORX::minizip::ZipInputStream* stream = part.empty() ? nullptr : getReaderStream(part, false);
        if (!stream)
            return;
        try
        {
            read(stream, *boxes);
        }
        catch (const CsException&)
        {
            // The boxes keep the defaults for what cannot be read.
        }
    };
    ORX::ZavOFilter::SetParagraphDefaults(*boxes);
    if (m_document.GetFontTable())
        boxes->SetFontTable(Smart_ptr<SC_FontTable>(m_document.GetFontTable()));
    else
        readInto(partRelatedTo(mainPart, kFontTableRel, kStrictFontTableRel, kFontTableType),
                 ORX::ZavOFilter::ReadFontTable);
    try
    {
        XmlName rootName;
        XmlNode root;
        if (readRootElement<ZavO::WML::styles_State, ZavO::WML::istyles_Builder>(stylesPart, rootName, root))
            ORX::ZavOFilter::ReadStyles(*boxes, root);
    }
    catch (const CsException&)
    {
        // The main document read the same part: the boxes keep the defaults.
    }
    SC_Story& text = boxes->MainTextStory();
    uint32_t shapeId = 0x7F000000;
    for (const Found& f : found)
    {
        const uint32_t from = text.GetDocText().GetNumChars();
        try
        {
            ORX::ZavOFilter::TopLevelParameter top{boxes.get(), &text, nullptr};
            ORX::ZavOFilter::BodyParameter parameter(top, m_packageRelationships);
            ORX::ZavOFilter::ParagraphReading reading;
            reading.ranges = std::make_shared<ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer>(text);
            reading.ranges->relationships = &m_documentRelationships;
            ZavO::WML::hdr_State* state = new ZavO::WML::hdr_State(nullptr, nullptr);
            state->SetBuilder(new ZavO::WML::hdr_Builder(parameter, reading));
            {
                ORX::OfficeOpenXML::ParsingHandler handler(nullptr);
                state->SetParser(&handler);
                const XmlName root = ORX::ZavOFilter::HeaderRootName();
                handler.StartElement(root, ORX::OfficeOpenXML::AttributeList());
                ORX::ZavOFilter::ReplayChildren(handler, *f.box.content);
                handler.EndElement(root);
            }
            reading.ranges->Finish();
        }
        catch (const CsException&)
        {
            // A box whose text cannot be read shows none.
            continue;
        }
        const uint32_t end = text.GetDocText().GetNumChars();
        if (end <= from)
            continue;
        // A box of a header or a note names pictures by the relationships
        // of the part it was read from.
        const auto parts = m_storyParts.find(f.story);
        auto part = parts == m_storyParts.end() ? std::map<uint32_t, zvstring>::const_iterator()
                                                : parts->second.upper_bound(f.at);
        if (parts != m_storyParts.end() && part != parts->second.begin())
        {
            --part;
            MsoxRelationshipList own;
            ReadRelsFile(RelationshipsPartOf(part->second), own);
            NamePicturesByPart(text, from, own, part->second);
        }
        // A header's box numbers each page as the header does.
        if (f.story == &m_document.HeadersAndFootersStory())
            AddPageNumberFieldCommands(text, from);
        WrdFileShapeAddress* address = new WrdFileShapeAddress();
        address->cp = f.at;
        address->shapeId = ++shapeId;
        address->left = static_cast<int32_t>(f.box.left);
        address->top = static_cast<int32_t>(f.box.top);
        address->right = static_cast<int32_t>(f.box.left + f.box.width);
        address->bottom = static_cast<int32_t>(f.box.top + f.box.height);
        address->horizontalRelation = f.box.horizontalRelation;
        address->verticalRelation = f.box.verticalRelation;
        address->wrapMode = f.box.wrapMode;
        address->wrapKind = f.box.wrapKind;
        address->belowText = f.box.behind;
        WordShapeAddress* shape = new WordShapeAddress(address);
        shape->SetOwnLook(f.box.look);
        shape->SetTextBoxRange(boxes, from, end);
        Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocShapeAnchor));
        run->SetTextOffsets2(f.at, 1);
        run->SetData(shape);
        ORX::ZavOFilter::AddOpaqueRunInOrder(f.story->OpaqueList(), run);
    }
    WordDocFilterReader::RepairRuns(*boxes);
}

std::vector<std::shared_ptr<SCEngine::SC_PictureAccessorKey>> ZavoArchive::fillPictureKeys(
    const SCEngine::SC_Story& story, uint32_t at, const std::vector<zvstring>& ids)
{
    using namespace ORX::SCEngine;
    std::vector<std::shared_ptr<SC_PictureAccessorKey>> keys;
    // A header's or a note's shape names them by the relationships of the
    // part it was read from.
    const auto parts = m_storyParts.find(&story);
    auto part = parts == m_storyParts.end() ? std::map<uint32_t, zvstring>::const_iterator()
                                            : parts->second.upper_bound(at);
    const bool own = parts != m_storyParts.end() && part != parts->second.begin();
    MsoxRelationshipList relationships;
    if (own)
        ReadRelsFile(RelationshipsPartOf((--part)->second), relationships);
    for (const zvstring& id : ids)
    {
        auto key = std::make_shared<SC_PictureAccessorKeyW2007>();
        key->pictureHelper().setID(id);
        if (own)
            key->setPartMember(InternalTarget(relationships, part->second, id));
        keys.push_back(std::move(key));
    }
    return keys;
}

void ZavoArchive::readDrawnShapes()
{
    using namespace ORX::SCEngine;
    uint32_t shapeId = 0x7E000000;
    const ORX::ZavOFilter::DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(m_document);
    // The main text's shapes, the headers' and footers', the notes'.
    for (SC_Story* story : {static_cast<SC_Story*>(&m_document.MainTextStory()),
                            static_cast<SC_Story*>(&m_document.HeadersAndFootersStory()), &m_document.NotesStory()})
    {
        std::vector<Smart_ptr<SC_OpaqueRun>> anchors;
        for (const SC_BaseRunList::RunPtr& base : story->OpaqueList())
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
            const ORX::ZavOFilter::KeptElement* kept =
                run.DataTypeId() == eOpaqueDocxRecorded && run.NumChars() == 1 ? ORX::ZavOFilter::KeptElementOf(run)
                                                                               : nullptr;
            ORX::ZavOFilter::DocxTextBox box;
            ORX::ZavOFilter::DocxDrawnShape drawn;
            // A text box is drawn with its text.
            if (!kept || ORX::ZavOFilter::ReadTextBoxElement(kept->element, box) ||
                !ORX::ZavOFilter::ReadDrawnShapeElement(kept->element, shapeId + 1, record, drawn))
                continue;
            auto drawing = std::make_shared<EshDrawingShapes>();
            try
            {
                drawing->read(std::make_shared<const std::vector<unsigned char>>(std::move(drawn.drawing)), 0);
            }
            catch (const CsException&)
            {
                continue;
            }
            if (!drawing->topShape(shapeId + 1))
                continue;
            for (const auto& freeform : drawn.freeforms)
                if (EshContentBase* shape = drawing->anyShape(freeform.first))
                    ORX::PZX_Engine_Conv::CustomGeometryConverter::Apply(*freeform.second, shape->getContentData());
            const ORX::ZavOFilter::DocxTextBox& place = drawn.place;
            WrdFileShapeAddress* address = new WrdFileShapeAddress();
            address->cp = run.Anchor();
            address->shapeId = ++shapeId;
            address->left = static_cast<int32_t>(place.left);
            address->top = static_cast<int32_t>(place.top);
            address->right = static_cast<int32_t>(place.left + place.width);
            address->bottom = static_cast<int32_t>(place.top + place.height);
            address->horizontalRelation = place.horizontalRelation;
            address->verticalRelation = place.verticalRelation;
            address->wrapMode = place.wrapMode;
            address->wrapKind = place.wrapKind;
            address->belowText = place.behind;
            WordShapeAddress* shape = new WordShapeAddress(address);
            WordShapeAddress::OwnLook look = place.look;
            look.inLine = drawn.inLine;
            shape->SetOwnLook(look);
            shape->SetOwnDrawing(std::move(drawing));
            if (!drawn.pictures.empty())
                shape->SetOwnPictures(fillPictureKeys(*story, run.Anchor(), drawn.pictures));
            Smart_ptr<SC_OpaqueRun> anchor(new SC_OpaqueRun(eOpaqueDocShapeAnchor));
            anchor->SetTextOffsets2(run.Anchor(), 1);
            anchor->SetData(shape);
            anchors.push_back(anchor);
        }
        // Added once the walk over the list is done.
        for (const Smart_ptr<SC_OpaqueRun>& anchor : anchors)
            ORX::ZavOFilter::AddOpaqueRunInOrder(story->OpaqueList(), anchor);
    }
}

void ZavoArchive::readCommentStory(const zvstring& part)
{
    using namespace ORX::SCEngine;
    if (part.empty())
        return;
    SC_Story& story = m_document.NotesStory();
    MsoxRelationshipList own;
    CommentStoryRanges comments;
    const uint32_t from = story.GetDocText().GetNumChars();
    try
    {
        ReadRelsFile(RelationshipsPartOf(part), own);
        ORX::minizip::ZipInputStream* stream = getReaderStream(part, false);
        if (!stream)
            return;
        ORX::ZavOFilter::TopLevelParameter top{&m_document, &story, nullptr};
        ORX::ZavOFilter::BodyParameter parameter(top, m_packageRelationships);
        ORX::ZavOFilter::ParagraphReading reading;
        reading.ranges = std::make_shared<ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer>(story);
        reading.ranges->relationships = &own;
        std::unique_ptr<ZavO::WML::comments_State> state(new ZavO::WML::comments_State(nullptr, nullptr));
        state->SetBuilder(new comments_Builder(parameter, reading, comments));
        ReadXmlPart(stream, state.release());
        reading.ranges->Finish();
    }
    catch (const CsException&)
    {
        // The comments are then left out of a save into another format
        // (the package carries the part as read).
        story.Reset();
        m_storyParts.erase(&story);
        ForgetNoteStoryRanges(m_document);
        return;
    }
    NamePicturesByPart(story, from, own, part);
    m_storyParts[&story][from] = part;
    for (const SC_BaseRunList::RunPtr& base : m_document.MainTextStory().OpaqueList())
    {
        ZavO::WML::ZavoReferenceData* data = ReferenceOf(static_cast<const SC_OpaqueRun&>(*base), eOpaqueDocxMarkup);
        int number = 0;
        if (!data || !ReferenceNumber(*data, number))
            continue;
        const CommentStoryRanges::const_iterator found = comments.find(number);
        if (found == comments.end())
            continue;
        SC_CommentText comment;
        comment.id = data->Id();
        comment.text.document = &m_document;
        comment.text.story = Scribent_DOM::kNotesStory;
        comment.text.start = found->second.start;
        comment.text.end = found->second.end;
        // The comment's own mark (w:annotationRef), where a .doc writes its
        // reference mark.
        static const unsigned int annotationRef = ORX::ZavOFilter::LocalNameCode("annotationRef");
        comment.text.mark = OwnMarkIn(story, comment.text, annotationRef);
        comment.author.assign(found->second.author.begin(), found->second.author.end());
        comment.initials.assign(found->second.initials.begin(), found->second.initials.end());
        WrdDateTime date;
        if (ORX::ZavOFilter::ReadRevisionDate(found->second.date, date))
        {
            comment.year = date.year;
            comment.month = date.month;
            comment.day = date.dayOfMonth;
            comment.hours = date.hours;
            comment.minutes = date.minutes;
            comment.weekday = date.weekday;
        }
        data->SetCommentText(comment);
    }
}

void ZavoArchive::readNoteStory(const zvstring& part, bool endnotes)
{
    using namespace ORX::SCEngine;
    if (part.empty())
        return;
    SC_Story& story = m_document.NotesStory();
    MsoxRelationshipList own;
    NoteStoryRanges notes;
    const uint32_t from = story.GetDocText().GetNumChars();
    try
    {
        ReadRelsFile(RelationshipsPartOf(part), own);
        ORX::minizip::ZipInputStream* stream = getReaderStream(part, false);
        if (!stream)
            return;
        ORX::ZavOFilter::TopLevelParameter top{&m_document, &story, nullptr};
        ORX::ZavOFilter::BodyParameter parameter(top, m_packageRelationships);
        ORX::ZavOFilter::ParagraphReading reading;
        reading.ranges = std::make_shared<ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer>(story);
        reading.ranges->relationships = &own;
        if (endnotes)
        {
            std::unique_ptr<ZavO::WML::endnotes_State> state(new ZavO::WML::endnotes_State(nullptr, nullptr));
            state->SetBuilder(new endnotes_Builder(parameter, reading, notes));
            ReadXmlPart(stream, state.release());
        }
        else
        {
            std::unique_ptr<ZavO::WML::footnotes_State> state(new ZavO::WML::footnotes_State(nullptr, nullptr));
            state->SetBuilder(new footnotes_Builder(parameter, reading, notes));
            ReadXmlPart(stream, state.release());
        }
        reading.ranges->Finish();
    }
    catch (const CsException&)
    {
        // The notes are then shown from their text alone (the part is
        // carried on save as read): the endnotes' failure empties the story
        // the footnotes were read into too.
        story.Reset();
        m_storyParts.erase(&story);
        ForgetNoteStoryRanges(m_document);
        return;
    }
    // The part's pictures are named by its own relationships.
    NamePicturesByPart(story, from, own, part);
    m_storyParts[&story][from] = part;
    if (notes.empty())
        return;
    static const unsigned int footnoteRef = ORX::ZavOFilter::LocalNameCode("footnoteRef"),
                              endnoteRef = ORX::ZavOFilter::LocalNameCode("endnoteRef");
    const unsigned int ownMark = endnotes ? endnoteRef : footnoteRef;
    const ORX_DATATYPE kind = endnotes ? eOpaqueDocxEndnoteReference : eOpaqueDocxFootnoteReference;
    for (const SC_BaseRunList::RunPtr& base : m_document.MainTextStory().OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        ZavO::WML::ZavoReferenceData* data =
            run.DataTypeId() == kind && run.Data()
                ? dynamic_cast<ZavO::WML::ZavoReferenceData*>(run.Data())
                : nullptr;
        if (!data)
            continue;
        const std::string id = ToUtf8(data->Id());
        char* after = nullptr;
        const long number = std::strtol(id.c_str(), &after, 10);
        if (id.empty() || *after || number < INT32_MIN || number > INT32_MAX)
            continue;
        const NoteStoryRanges::const_iterator found = notes.find(static_cast<int>(number));
        if (found == notes.end())
            continue;
        SC_NoteTextRange range;
        range.document = &m_document;
        range.story = Scribent_DOM::kNotesStory;
        range.start = found->second.first;
        range.end = found->second.second;
        // The note's own mark (w:footnoteRef, w:endnoteRef) is drawn as its
        // number.
        range.mark = OwnMarkIn(story, range, ownMark);
        data->SetFootnoteTextRange(range);
    }
}

void ZavoArchive::readHeadersAndFooters(uint32_t& hiddenText)
{
    using namespace ORX::SCEngine;
    if (!ORX::ZavOFilter::DocxRecordOf(m_document))
        return;
    SC_HeadersAndFootersStory& story = m_document.HeadersAndFootersStory();
    std::vector<int32_t> starts;
    bool read = false;
    try
    {
        readPieces(starts, read, hiddenText);
    }
    catch (const CsException&)
    {
        // The parts are carried on save as they are: headers and footers
        // that cannot be read leave the story empty, not the document unread.
        story.Reset();
        m_storyParts.erase(&story);
        ORX::ZavOFilter::DocxRecordOf(m_document)->headerPieces.clear();
        warn("zelvane: the headers and footers cannot be read; the package keeps them");
        return;
    }
    if (!read)
    {
        story.Reset();
        m_storyParts.erase(&story);
        ORX::ZavOFilter::DocxRecordOf(m_document)->headerPieces.clear();
        return;
    }
    // The table: the six notes' separators (none), six pieces a section, the
    // end of the last piece, and the end of the story after its final mark.
    const int32_t end = static_cast<int32_t>(story.GetDocText().GetNumChars());
    AppendEmptyParagraph(story);
    ChVector<int32_t>& cps = story.PositionTable().cps;
    cps.resize(0);
    for (int i = 0; i < 6; ++i)
        cps.push_back(0);
    for (int32_t start : starts)
        cps.push_back(start);
    cps.push_back(end);
    cps.push_back(end + 1);
}

void ZavoArchive::readPieces(std::vector<int32_t>& starts, bool& read, uint32_t& hiddenText)
{
    using namespace ORX::SCEngine;
    static const unsigned int headerReference = ORX::ZavOFilter::LocalNameCode("headerReference"),
                              footerReference = ORX::ZavOFilter::LocalNameCode("footerReference"),
                              typeCode = ORX::ZavOFilter::LocalNameCode("type"),
                              idCode = ORX::ZavOFilter::LocalNameCode("id"),
                              relationships = ORX::ZavOFilter::LocalNameCode(
                                  "http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                              strictRelationships = ORX::ZavOFilter::LocalNameCode(
                                  "http://purl.oclc.org/ooxml/officeDocument/relationships");
    // The pieces of a section in the headers story's order, each with the
    // reference that names it.
    static const struct
    {
        bool footer;
        const char* type;
    } kPieces[] = {{false, "even"}, {false, "default"}, {true, "even"},
                   {true, "default"}, {false, "first"}, {true, "first"}};
    DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(m_document);
    SC_HeadersAndFootersStory& story = m_document.HeadersAndFootersStory();
    // The story's tables are numbered across its parts.
    uint32_t tables = 0;
    for (SC_SectionList::iterator it = m_document.SectionList().begin(); it != m_document.SectionList().end(); ++it)
    {
        const SC_Section& section = static_cast<const SC_Section&>(**it);
        // A section without text is dropped by the load's repair: no pieces.
        if (section.NumChars() == 0)
            continue;
        const SC_SectionProperties* properties = SC_SectionPropsRetriever::GetProperties(m_document, section);
        const XmlNode* sectPr =
            properties && !properties->XmlNodes().empty() ? &properties->XmlNodes().front() : nullptr;
        const uint16_t storySection = static_cast<uint16_t>(starts.size() / 6);
        for (const auto& piece : kPieces)
        {
            const uint8_t pieceIndex = static_cast<uint8_t>(&piece - kPieces);
            starts.push_back(static_cast<int32_t>(story.GetDocText().GetNumChars()));
            // The section's first reference of the kind; a piece it names
            // none of stays empty and takes the previous section's, as in
            // both formats.
            const zvstring* id = nullptr;
            for (size_t c = 0; sectPr && !id && c < sectPr->Children().size(); ++c)
            {
                const NamedNode& reference = sectPr->Children()[c];
                if (reference.first.GetLocalName() != (piece.footer ? footerReference : headerReference) ||
                    !ORX::ZavOFilter::IsWml(reference.first))
                    continue;
                // Without a type a reference is the default one.
                const zvstring* type = ORX::ZavOFilter::WmlAttribute(reference.second, typeCode);
                if (type ? !ORX::ZavOFilter::TextIs(*type, piece.type) : std::string(piece.type) != "default")
                    continue;
                for (const Attribute& a : reference.second.Attributes())
                    if (a.first.GetLocalName() == idCode &&
                        (a.first.GetNamespace() == relationships || a.first.GetNamespace() == strictRelationships))
                        id = &a.second;
                if (!id)
                    break;
            }
            if (!id)
                continue;
            const zvstring part = InternalTarget(m_documentRelationships, record->mainPart, *id);
            if (!part.empty() && readHeaderPart(part, piece.footer, tables, hiddenText))
            {
                read = true;
                ORX::ZavOFilter::DocxHeaderPiece p;
                p.section = storySection;
                p.piece = pieceIndex;
                p.footer = piece.footer;
                p.part = part;
                record->headerPieces.push_back(std::move(p));
            }
            else
                warn("zelvane: a " + std::string(piece.footer ? "footer" : "header") + " part (" + ToUtf8(*id) +
                     ") cannot be found; the package keeps its reference");
        }
    }
}

bool ZavoArchive::readHeaderPart(const zvstring& part, bool footer, uint32_t& tables, uint32_t& hiddenText)
{
    using namespace ORX::SCEngine;
    MsoxRelationshipList own;
    ReadRelsFile(RelationshipsPartOf(part), own);
    ORX::minizip::ZipInputStream* stream = getReaderStream(part, false);
    if (!stream)
        return false;
    SC_HeadersAndFootersStory& story = m_document.HeadersAndFootersStory();
    const uint32_t from = story.GetDocText().GetNumChars();
    ORX::ZavOFilter::TopLevelParameter top{&m_document, &story, nullptr};
    ORX::ZavOFilter::BodyParameter parameter(top, m_packageRelationships);
    ORX::ZavOFilter::ParagraphReading reading;
    reading.tables = tables;
    reading.ranges = std::make_shared<ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer>(story);
    reading.ranges->relationships = &own;
    if (footer)
    {
        std::unique_ptr<ZavO::WML::ftr_State> state(new ZavO::WML::ftr_State(nullptr, nullptr));
        state->SetBuilder(new ZavO::WML::ftr_Builder(parameter, reading));
        ReadXmlPart(stream, state.release());
    }
    else
    {
        std::unique_ptr<ZavO::WML::hdr_State> state(new ZavO::WML::hdr_State(nullptr, nullptr));
        state->SetBuilder(new ZavO::WML::hdr_Builder(parameter, reading));
        ReadXmlPart(stream, state.release());
    }
    reading.ranges->Finish();
    tables = reading.tables;
    hiddenText += reading.hiddenText;
    // Its page number and count fields show each page's own as the pages
    // are laid out (as a .doc's do).
    AddPageNumberFieldCommands(story, from);
    // Its pictures are named by the part's own relationships.
    NamePicturesByPart(story, from, own, part);
    m_storyParts[&story][from] = part;
    // A piece ends with a paragraph of its own (after a table, say), then
    // with the empty paragraph a .doc's header or footer ends with and
    // does not show (its guard).
    SC_TableCellList& cells = story.TableCellList();
    if (story.GetDocText().GetNumChars() == from || KeptBlockAtEnd(story) ||
        (cells.begin() != cells.end() && (*cells.rbegin())->EndPos() >= story.GetDocText().GetNumChars()))
        AppendEmptyParagraph(story);
    AppendEmptyParagraph(story);
    return true;
}

std::unique_ptr<NamedNode> ZavoArchive::readFinalSection(const zvstring& mainPart)
{
    // The part is read as a load reads it, into a scratch document: its
    // final section is the last section.
    ORX::minizip::ZipInputStream* stream = getReaderStream(mainPart, false);
    if (!stream)
        return nullptr;
    std::unique_ptr<SCEngine::Scribent_DOM> scratch = ORX::WrdFilter::NewLoadTarget();
    DocxDocumentRecord* record = new DocxDocumentRecord;
    scratch->SetOpaqueFilterData(record);
    SCEngine::SC_Story& story = scratch->MainTextStory();
    ORX::ZavOFilter::TopLevelParameter top{scratch.get(), &story, nullptr};
    ORX::ZavOFilter::BodyParameter parameter(top, m_packageRelationships);
    std::unique_ptr<ZavO::WML::document_State> state(new ZavO::WML::document_State(nullptr, nullptr));
    ORX::ZavOFilter::ParagraphReading reading;
    state->SetBuilder(new ZavO::WML::document_Builder(parameter, *record, reading));
    ReadXmlPart(stream, state.release());
    std::unique_ptr<NamedNode> found;
    SCEngine::SC_SectionList& sections = scratch->SectionList();
    if (sections.size())
    {
        const SCEngine::SC_Section& last = static_cast<const SCEngine::SC_Section&>(**sections.rbegin());
        found.reset(new NamedNode(ORX::ZavOFilter::SectionElement(
            *SCEngine::SC_SectionPropsRetriever::GetProperties(*scratch, last))));
    }
    return found;
}

class ZavoArchive::BoxPictureParts : public ORX::ZavOFilter::BoxPictures
{
public:
    BoxPictureParts(ZavoArchive& archive, const zvstring& part, MsoxRelationshipList& relationships,
                    const zvstring& stem)
        : m_archive(archive), m_part(part), m_relationships(relationships), m_stem(stem)
    {
    }
    const std::map<uint32_t, ORX::ZavOFilter::PictureOut>* Plan(ORX::SCEngine::Scribent_DOM& box, uint32_t start,
                                                                uint32_t end) override
    {
        std::map<uint32_t, ORX::ZavOFilter::PictureOut>& plan = m_plans[&box];
        // A box's text written twice (a drawing and its fallback) stores its
        // pictures once.
        if (m_planned.insert(std::make_tuple(&box, start, end)).second &&
            m_archive.AssignPictureIds(box.MainTextStory(), start, end, m_part, m_relationships, m_stem, false,
                                       plan))
            added = true;
        return &plan;
    }

    // Whether relationships were added to the part's.
    bool added = false;

private:
    ZavoArchive& m_archive;
    const zvstring m_part;
    MsoxRelationshipList& m_relationships;
    const zvstring m_stem;
    std::map<const ORX::SCEngine::Scribent_DOM*, std::map<uint32_t, ORX::ZavOFilter::PictureOut>> m_plans;
    std::set<std::tuple<const ORX::SCEngine::Scribent_DOM*, uint32_t, uint32_t>> m_planned;
};

bool ZavoArchive::writeHeaderPart(ORX::ZavOFilter::ExportContext& context, const zvstring& part, bool footer,
                                  uint32_t start, uint32_t length, MsoxRelationshipList& own, const zvstring& stem,
                                  bool sourcePackage)
{
    using namespace ORX::SCEngine;
    SC_HeadersAndFootersStory& story = m_document.HeadersAndFootersStory();
    // A piece ends with an empty paragraph that is not shown (its guard):
    // it ends at the mark before it.
    const SC_DocumentText& text = story.GetDocText();
    if (length >= 2 && text.GetChar(start + length - 1) == 0x2029 && text.GetChar(start + length - 2) == 0x2029)
        --length;
    const zvstring full = m_workingFolder + part;
    ensurePathExists(full);
    // Its pictures: named by this part's relationships (those it had kept,
    // a new one in a part of its own).
    std::map<uint32_t, ORX::ZavOFilter::PictureOut> pictures;
    const bool added = AssignPictureIds(story, start, start + length, part, own, stem, sourcePackage, pictures);
    context.pictures = &pictures;
    context.drawingIds = 0;
    for (const auto& p : pictures)
        if (!p.second.kept)
        {
            context.drawingIds = ORX::ZavOFilter::LargestDrawingId(story);
            break;
        }
    BoxPictureParts boxPictures(*this, part, own, stem);
    context.boxPictures = &boxPictures;
    struct Unset
    {
        ORX::ZavOFilter::ExportContext& c;
        ~Unset()
        {
            c.pictures = nullptr;
            c.boxPictures = nullptr;
        }
    } unset{context};
    if (footer)
    {
        ZavO::WML::ftr_Writer writer(ORX::ZavOFilter::NewFooterGenerator(context, start, start + length));
        XmlBaseWriter(full).Write(writer);
    }
    else
    {
        ZavO::WML::hdr_Writer writer(ORX::ZavOFilter::NewHeaderGenerator(context, start, start + length));
        XmlBaseWriter(full).Write(writer);
    }
    UpdateTempFile(full);
    if (added || boxPictures.added)
        WriteRelsFile(m_workingFolder + RelationshipsPartOf(part), own);
    return added || boxPictures.added;
}

bool ZavoArchive::writeHeadersAndFooters(const zvstring& mainPart,
                                         std::vector<std::vector<ORX::ZavOFilter::HeaderReference>>& references,
                                         ORX::ZavOFilter::ExportNotes& notes, const DocxDocumentRecord* package)
{
    using namespace ORX::SCEngine;
    SC_HeadersAndFootersStory& story = m_document.HeadersAndFootersStory();
    const size_t sections = std::min<size_t>(story.GetNumberOfSections(), m_document.SectionList().size());
    references.assign(sections, std::vector<ORX::ZavOFilter::HeaderReference>());
    const std::map<uint32_t, const SC_OpaqueRun*> placeholders = ORX::ZavOFilter::FindPlaceholders(story);
    ORX::ZavOFilter::StoryContent content = ORX::ZavOFilter::CollectStoryContent(story);
    // The headers' and footers' bookmarks, each part writing those in it.
    std::deque<NamedNode> bookmarks;
    ORX::ZavOFilter::AddDocBookmarks(story, content, bookmarks, m_bookmarkIds);
    const ORX::ZavOFilter::TextFieldMarks fields = ORX::ZavOFilter::FindTextFieldMarks(story);
    ORX::ZavOFilter::ExportContext context{&m_document, &story, m_newDocument, nullptr, &notes, &placeholders, &content};
    context.textFields = &fields;
    context.bookmarkIds = &m_bookmarkIds;
    if (!m_styleIds.empty())
        context.styleIds = &m_styleIds;
    const size_t slash = mainPart.rfind('/');
    const zvstring folder = slash == zvstring::npos ? zvstring() : mainPart.substr(0, slash + 1);
    bool added = false;
    uint32_t headers = 0, footers = 0;
    for (size_t s = 0; s < sections; ++s)
        for (const auto& p : kHeaderPieces)
        {
            // A package's pieces as read are its own parts, kept or written
            // again over them.
            const uint8_t index = static_cast<uint8_t>(&p - kHeaderPieces);
            if (package && std::any_of(package->headerPieces.begin(), package->headerPieces.end(),
                                       [&](const ORX::ZavOFilter::DocxHeaderPiece& read) {
                                           return read.section == s && read.piece == index;
                                       }))
                continue;
            uint32_t start = 0;
            const uint32_t length = (story.*p.piece)(static_cast<uint16_t>(s), start);
            if (!length)
                continue;
            // The next number whose part the package does not hold.
            zvstring name, target, part;
            do
            {
                const uint32_t number = p.footer ? ++footers : ++headers;
                name = zvstring(p.footer ? L"footer" : L"header") + zvstring(std::to_wstring(number).c_str());
                target = name + zvstring(L".xml");
                part = folder + target;
            } while (package && (getSize(part) != 0 || m_contentTypes.overrides.count(zvstring(L"/") + part) != 0));
            MsoxRelationshipList own;
            writeHeaderPart(context, part, p.footer, start, length, own, zvstring(L"media/") + name + zvstring(L"-image-"),
                            false);
            const zvstring* id =
                m_documentRelationships.AddRelationship(zvstring(p.footer ? kFooterRel : kHeaderRel), target);
            m_contentTypes.overrides[zvstring(L"/") + part] = zvstring(p.footer ? kFooterType : kHeaderType);
            references[s].push_back(ORX::ZavOFilter::HeaderReference{p.footer, p.type, id ? *id : zvstring()});
            added = true;
        }
    return added;
}

void ZavoArchive::writeEditedHeadersAndFooters(ORX::ZavOFilter::ExportNotes& notes)
{
    using namespace ORX::SCEngine;
    DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(m_document);
    if (!record || record->headerPieces.empty())
        return;
    SC_HeadersAndFootersStory& story = m_document.HeadersAndFootersStory();
    std::vector<const ORX::ZavOFilter::DocxHeaderPiece*> edited;
    for (const ORX::ZavOFilter::DocxHeaderPiece& piece : record->headerPieces)
    {
        uint32_t start = 0;
        const uint32_t length = HeaderPiece(story, piece.section, piece.piece, start);
        // A piece gone from the story altogether leaves its part as read.
        if (length && ORX::ZavOFilter::CoverSignature(story, start, length) != piece.signature)
            edited.push_back(&piece);
    }
    if (edited.empty())
        return;
    const std::map<uint32_t, const SC_OpaqueRun*> placeholders = ORX::ZavOFilter::FindPlaceholders(story);
    const ORX::ZavOFilter::StoryContent content = ORX::ZavOFilter::CollectStoryContent(story);
    const ORX::ZavOFilter::TextFieldMarks fields = ORX::ZavOFilter::FindTextFieldMarks(story);
    ORX::ZavOFilter::ExportContext context{&m_document, &story, m_newDocument, nullptr, &notes, &placeholders, &content};
    context.textFields = &fields;
    context.revisions = RevisionsAboveKept(m_document);
    std::vector<zvstring> written;
    bool twice = false;
    for (const ORX::ZavOFilter::DocxHeaderPiece* piece : edited)
    {
        // A part two pieces show (sections naming the same one) takes the
        // first edit; the others cannot go into it too.
        if (std::find(written.begin(), written.end(), piece->part) != written.end())
        {
            twice = true;
            continue;
        }
        written.push_back(piece->part);
        uint32_t start = 0;
        const uint32_t length = HeaderPiece(story, piece->section, piece->piece, start);
        // The part keeps its relationships (pictures, hyperlinks); a new
        // picture is added to them.
        MsoxRelationshipList own;
        ReadRelsFile(RelationshipsPartOf(piece->part), own);
        const size_t slash = piece->part.rfind('/');
        zvstring name = piece->part.substr(slash == zvstring::npos ? 0 : slash + 1);
        const size_t dot = name.rfind('.');
        if (dot != zvstring::npos)
            name.resize(dot);
        writeHeaderPart(context, piece->part, piece->footer, start, length, own,
                        zvstring(L"media/") + name + zvstring(L"-image-"), true);
    }
    if (twice)
        warn("zelvane: a header or footer part that several sections share was edited in more than one; "
             "the first edit is saved");
}

void ZavoArchive::Write(FILE* destination, FILE* source, DocxKind kind)
{
    using namespace ORX::SCEngine;
    SC_Story& story = m_document.MainTextStory();
    uint32_t paragraphs = 0;
    for (SC_BaseRunList::iterator it = story.ParagraphList().begin(); it != story.ParagraphList().end(); ++it)
        ++paragraphs;
    ProgressDivisor divisor{&m_progress, 1, 0, paragraphs + 51u};
    m_newDocument = source == nullptr;
    m_noteSettings.clear();

    FILE* copy = nullptr;
    struct CloseCopy
    {
        FILE*& f;
        ~CloseCopy()
        {
            if (f)
                std::fclose(f);
        }
    } closeCopy{copy};
    m_packageRelationships.clear();
    m_contentTypes.defaults.clear();
    m_contentTypes.overrides.clear();
    if (source)
    {
        std::fseek(source, 0, SEEK_SET);
        InitReading(source);
    }
    else
    {
        size_t size = 0;
        const unsigned char* bytes = ORX::ZavOFilter::TemplatePackage(size);
        const std::string path = CopyBufferToTemp(bytes, size);
        copy = std::fopen(path.c_str(), "rb");
        if (!copy)
            throw CsException(1006);
        InitReading(copy);
    }
    divisor.increment(5);

    // The main part keeps its name; a document without a record of its own
    // goes where the package has its main part.
    DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(m_document);
    const zvstring mainPart = LocateMainPart(*this);
    const zvstring documentRels = RelationshipsPartOf(mainPart);
    m_documentRelationships.clear();
    ReadRelsFile(documentRels, m_documentRelationships);
    divisor.increment(5);
    XmlName propertiesName;
    XmlNode properties;
    const bool hasProperties = readAppDocProps(propertiesName, properties);
    const zvstring propertiesPart = hasProperties ? LocatePropertiesPart(*this) : zvstring();
    divisor.increment(5);
    (void)record;
    bool relationshipsChanged = false;

    // A document without a package of its own whose styles were read from
    // a .doc, or that has styles the blank package lacks, gets a styles
    // part of its own, written after the text that names its ids.
    m_styleIds.clear();
    m_bookmarkIds = 0;
    const zvstring stylesPart = partRelatedTo(mainPart, kStylesRel, kStrictStylesRel, kStylesType);
    bool ownStyles = false;
    if (!source && !record)
    {
        XmlName stylesName;
        XmlNode styles;
        readRootElement<ZavO::WML::styles_State, ZavO::WML::istyles_Builder>(stylesPart, stylesName, styles);
        ownStyles = !stylesPart.empty() && (ORX::ZavOFilter::StylesReadFromDoc(m_document) ||
                                             ORX::ZavOFilter::StylesChanged(m_document, record, styles));
        if (ownStyles)
            m_styleIds = ORX::ZavOFilter::MakeStyleIds(m_document);
    }

    // Header and footer parts of a package are carried from the source as
    // they are, but for those whose piece of the headers story was edited,
    // written again over their own part; the headers story the engine holds
    // for another format (a .doc's) is written part by part, each section
    // naming its own.
    ORX::ZavOFilter::ExportNotes notes;
    std::vector<std::vector<ORX::ZavOFilter::HeaderReference>> headerReferences;
    if (!record && m_document.HeadersAndFootersStory().GetDocText().GetNumChars() > 1)
        relationshipsChanged = writeHeadersAndFooters(mainPart, headerReferences, notes, nullptr) || relationshipsChanged;
    else if (record && source)
    {
        writeEditedHeadersAndFooters(notes);
        // A header or footer the package did not have (typed into a piece
        // none of its sections named) gets a part and a reference of its own.
        relationshipsChanged = writeHeadersAndFooters(mainPart, headerReferences, notes, record) || relationshipsChanged;
    }

    // The main document. A document without a package of its own takes the
    // blank package's final section.
    std::unique_ptr<NamedNode> finalSection;
    if (!source)
        finalSection = readFinalSection(mainPart);
    ProgressDivisor paragraphProgress = divisor;
    const std::map<uint32_t, const SCEngine::SC_OpaqueRun*> placeholders = ORX::ZavOFilter::FindPlaceholders(story);
    ORX::ZavOFilter::StoryContent content = ORX::ZavOFilter::CollectStoryContent(story);
    // A .doc's bookmarks (a package's are its own markers, kept as read),
    // then its fields: their codes and end marks as runs of their own.
    std::deque<NamedNode> fieldRuns;
    if (!record)
        ORX::ZavOFilter::AddDocBookmarks(story, content, fieldRuns, m_bookmarkIds);
    ORX::ZavOFilter::AddKeptFieldRuns(story, content, fieldRuns);
    // A .doc's notes and comments: their references and ranges in the text,
    // their texts in parts of their own.
    ORX::ZavOFilter::NotePlan notePlan;
    SCEngine::WordNoteTexts* noteTexts = record ? nullptr : SCEngine::WordNoteTextsOf(m_document);
    if (noteTexts)
        ORX::ZavOFilter::PlanNotes(story, *noteTexts, content, notePlan);
    ORX::ZavOFilter::ExportContext context{&m_document, &story, m_newDocument, &paragraphProgress, &notes,
                                           &placeholders, &content};
    context.noteMarks = &notePlan.marks;
    // A .doc's text boxes hold bookmarks of their own.
    if (!record)
        context.bookmarkIds = &m_bookmarkIds;
    // Fields whose marks a .doc's field table does not name (LibreOffice
    // writes an index entry so) stand in the text with their codes: written
    // as fields, their codes as instructions, not as text.
    const ORX::ZavOFilter::TextFieldMarks textFields = ORX::ZavOFilter::FindTextFieldMarks(story);
    context.textFields = &textFields;
    if (noteTexts)
    {
        context.noteTexts = noteTexts;
        context.notePlan = &notePlan;
    }
    if (!m_styleIds.empty())
        context.styleIds = &m_styleIds;
    context.headerReferences = &headerReferences;
    context.revisions = RevisionsAboveKept(m_document);
    std::map<uint32_t, ORX::ZavOFilter::PictureOut> pictures;
    relationshipsChanged = AssignPictureIds(mainPart, source != nullptr, pictures) || relationshipsChanged;
    context.pictures = &pictures;
    // New drawings are numbered above the kept ones: their ids are looked
    // for only when there is one.
    for (const auto& p : pictures)
        if (!p.second.kept)
        {
            context.drawingIds = ORX::ZavOFilter::LargestDrawingId(story);
            break;
        }
    BoxPictureParts boxPictures(*this, mainPart, m_documentRelationships, zvstring(L"media/image-"));
    context.boxPictures = &boxPictures;
    {
        // The main part is deflated while it is written, one stream as the
        // update would make of its file: the same member, without waiting
        // for the whole part before compressing it.
        std::unique_ptr<ZavO::WML::idocument_Generator> generator(
            ORX::ZavOFilter::NewDocumentGenerator(context, finalSection.get()));
        ZavO::WML::document_Writer writer(generator.get()); // owns the generator from here on
        generator.release();
        const zvstring full = m_workingFolder + mainPart;
        ensurePathExists(full);
        minizip::MemberCompressor compressor(minizip::MemberCompressor::kOneStream);
        minizip::CompressorCopy copy(compressor);
        XmlBaseWriter(full).Write(writer, copy);
        UpdateTempFile(full, compressor.Finish());
    }
    context.boxPictures = nullptr;
    relationshipsChanged = boxPictures.added || relationshipsChanged;
    divisor.increment(paragraphs);
    if (noteTexts)
        relationshipsChanged = writeNotes(mainPart, *noteTexts, notePlan, notes) || relationshipsChanged;
    divisor.increment(5);
    const std::string leftOut = notes.Warning();
    if (!leftOut.empty())
        warn(leftOut);

    // A macro project goes only into a macro-enabled package: its part, the
    // parts it relates to and its relationships part leave the package.
    if (!IsMacroEnabled(kind))
    {
        bool dropped = false;
        for (const MsoxRelationshipPtr& r : m_documentRelationships)
        {
            if (!r->getType() || *r->getType() != zvstring(kVbaProjectRel) || !r->getTarget() ||
                r->getTargetMode() != MsoxRelationship::Internal)
                continue;
            const zvstring project = ResolveTarget(mainPart, *r->getTarget());
            MsoxRelationshipList own;
            ReadRelsFile(RelationshipsPartOf(project), own);
            for (const MsoxRelationshipPtr& o : own)
                if (o->getTarget() && o->getTargetMode() == MsoxRelationship::Internal)
                    DeleteFromTempFile(m_workingFolder + ResolveTarget(project, *o->getTarget()));
            DeleteFromTempFile(m_workingFolder + RelationshipsPartOf(project));
            DeleteFromTempFile(m_workingFolder + project);
            dropped = true;
        }
        if (dropped)
        {
            m_documentRelationships.deleteAllByType(zvstring(kVbaProjectRel));
            relationshipsChanged = true;
            warn("zelvane: the macro project is left out");
        }
        for (auto it = m_contentTypes.overrides.begin(); it != m_contentTypes.overrides.end();)
        {
            if (it->second == zvstring(kVbaProjectType) || it->second == zvstring(kVbaDataType))
                it = m_contentTypes.overrides.erase(it);
            else
                ++it;
        }
    }
    divisor.increment(5);
    divisor.increment(5);

    // The numbering part: written when the document has lists; removed when
    // the lists the package had are all gone.
    {
        NamedNode numbering;
        const zvstring numberingPart = partRelatedTo(mainPart, kNumberingRel, kStrictNumberingRel, kNumberingType);
        if (ORX::ZavOFilter::NumberingElement(m_document, numbering))
        {
            zvstring part = numberingPart;
            if (part.empty())
            {
                const size_t slash = mainPart.rfind('/');
                const zvstring folder = slash == zvstring::npos ? zvstring() : mainPart.substr(0, slash + 1);
                part = folder + zvstring(L"numbering.xml");
                m_documentRelationships.AddRelationship(zvstring(kNumberingRel), zvstring(L"numbering.xml"));
                m_contentTypes.overrides[zvstring(L"/") + part] = zvstring(kNumberingType);
                relationshipsChanged = true;
            }
            RecordedElementWriter element(numbering.first, numbering.second);
            const zvstring elementName(Literals::CrcToString(numbering.first.GetLocalName()));
            RecordedTop top(element, elementName);
            const zvstring full = m_workingFolder + part;
            ensurePathExists(full);
            XmlBaseWriter(full).Write(top);
            UpdateTempFile(full);
        }
        else if (!numberingPart.empty())
        {
            DeleteFromTempFile(m_workingFolder + numberingPart);
            m_documentRelationships.deleteAllByType(zvstring(kNumberingRel));
            m_documentRelationships.deleteAllByType(zvstring(kStrictNumberingRel));
            m_contentTypes.overrides.erase(zvstring(L"/") + numberingPart);
            relationshipsChanged = true;
        }
    }
    // A package saved over keeps its settings part, which holds what the
    // load read; the blank package's holds the default tab stop of 720
    // twips, and a document of another width (one read from a .doc) gets
    // its own.
    if (!source)
        writeDefaultTabStop(partRelatedTo(mainPart, kSettingsRel, kStrictSettingsRel, kSettingsType));
    if (relationshipsChanged)
    {
        if (m_documentRelationships.empty())
            DeleteFromTempFile(m_workingFolder + documentRels);
        else
            WriteRelsFile(m_workingFolder + documentRels, m_documentRelationships);
    }
    // The styles part of a package is carried as it is: styles changed in
    // the document are not saved. A document without a package of its own
    // has its style sheet written over the blank package's part.
    if (ownStyles)
    {
        const std::string text = ORX::ZavOFilter::StylesPartText(context, m_styleIds);
        const zvstring full = m_workingFolder + stylesPart;
        WriteFile(full, text.data(), static_cast<int>(text.size()));
        // Its fonts too: the blank package's table names two faces only.
        const zvstring fontsPart = partRelatedTo(mainPart, kFontTableRel, kStrictFontTableRel, kFontTableType);
        const std::string fonts = ORX::ZavOFilter::FontTablePartText(m_document);
        if (!fontsPart.empty() && !fonts.empty())
            WriteFile(m_workingFolder + fontsPart, fonts.data(), static_cast<int>(fonts.size()));
    }
    else
    {
        XmlName stylesName;
        XmlNode styles;
        if (!source)
            readRootElement<ZavO::WML::styles_State, ZavO::WML::istyles_Builder>(stylesPart, stylesName, styles);
        if (ORX::ZavOFilter::StylesChanged(m_document, record, styles))
            warn("zelvane: style changes are not saved (the package keeps its styles part)");
    }
    m_styleIds.clear();

    m_contentTypes.overrides[zvstring(L"/") + mainPart] = zvstring(DocumentContentType(kind));
    // The user-defined properties of a document without a package of its
    // own (one read from a .doc); a package keeps its custom part as read.
    if (!source)
        ORX::WriteCustomPropertiesPart(*this, m_document.FileProperties());
    WriteContentTypesFile();
    divisor.increment(5);

    // A document without a package of its own (a new one, or one read from
    // a .doc) gets its descriptive properties in the blank package's parts:
    // the core part from the load's, created and modified by this save, and
    // the company and manager among the extended properties.
    bool extendedChanged = false;
    if (!source)
    {
        ORX::WriteCorePropertiesPart(*this, m_document.FileProperties(), ORX::FileTimeNow());
        if (hasProperties)
            extendedChanged = SetExtendedProperties(propertiesName, properties, m_document.FileProperties());
    }

    // The statistics: the two character counts follow the story when it holds
    // the whole text (no block of the body kept unread); the rest as read.
    bool writeProperties = extendedChanged;
    if (hasProperties && !properties.Children().empty())
    {
        bool whole = true;
        // Content kept or recorded whole (notes, fields, objects, ...) may
        // hold characters the story does not.
        for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end() && whole; ++it)
        {
            const int type = static_cast<int>(static_cast<const SC_OpaqueRun&>(**it).DataTypeId());
            whole = type < eOpaqueDocxObject || type == eOpaqueDocxBreak;
        }
        if (whole)
        {
            const SC_DocumentText& text = story.GetDocText();
            // A picture is no character.
            uint64_t characters = 0, pictures = 0;
            // Counted a chunk of the text at a time.
            for (uint32_t at = 0; at < text.GetNumChars();)
            {
                const unsigned short* units = nullptr;
                const uint32_t n = text.GetTextPtr(at, units);
                if (!n || !units)
                    break;
                for (uint32_t i = 0; i < n; ++i)
                    if (units[i] == 1)
                        ++pictures;
                    else if (!ORX::IsSpace(units[i]))
                        ++characters;
                at += n;
            }
            const uint64_t all =
                text.GetNumChars() >= paragraphs + pictures ? text.GetNumChars() - paragraphs - pictures : 0;
            const unsigned int charactersCode = LocalCode(L"Characters"), withSpaces = LocalCode(L"CharactersWithSpaces");
            // The part is written again only when a count changed.
            bool changed = false;
            for (NamedNode& c : properties.Children())
            {
                // Paragraph marks are white space: the count excludes them.
                zvstring value;
                if (c.first.GetLocalName() == charactersCode)
                    value = zvstring(std::to_wstring(characters).c_str());
                else if (c.first.GetLocalName() == withSpaces)
                    value = zvstring(std::to_wstring(all).c_str());
                else
                    continue;
                changed = changed || c.second.Text() != value;
                c.second.Text() = value;
            }
            writeProperties = writeProperties || changed;
        }
    }
    if (writeProperties)
        writeAppDocProps(propertiesPart, propertiesName, properties);

    delete m_reader;
    m_reader = nullptr;
    if (copy)
    {
        std::fclose(copy);
        copy = nullptr;
    }
    if (source)
    {
        std::fseek(source, 0, SEEK_SET);
        UpdateIntoDest(source, destination);
        divisor.increment(5);
    }
    else
    {
        UpdateTempZip();
        divisor.increment(5);
        MoveTempZipToDest(destination);
    }
    divisor.increment(5);
}

} } // namespace ORX::OfficeOpenXML
