/*
 * Turns the children of w:document, of w:body and of the extended properties part into story
 * content or kept XML. CT_Document_Builder passes the body on to CT_Body_Builder, whose getters
 * answer with a builder that reads the child, one that records it whole, or null inside a block
 * that is not to be read again. What is added goes to the story's current end, so children have to
 * arrive in document order. BeginFallback and EndFallback bracket replayed blocks and must pair
 * up, as they share the m_fallbacks depth and, in the body, the m_replays stack.
 */
#include "openxml/docx/TopLevelBuilders.h"

#include "engines/wordprocessing/model/SC_Story.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/import/HyperlinkBuilders.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/docx/import/SectionBuilders.h"
#include "openxml/docx/import/TableBuilders.h"
#include "foundation/xml/AlternateContent.h"
#include "foundation/xml/Opaque.h"

#include <algorithm>

namespace ZavO { namespace WML {

using ::ORX::OfficeOpenXML::XmlName;
using ::ORX::OfficeOpenXML::XmlNode;

namespace {

// A builder of interface B (through its do-nothing variant D) that has the
// element recorded whole and hands it to the body once it has ended: an
// element cut short by malformed XML is never kept.
template <class D>
class KeepBuilder : public D
{
public:
    // The body is held by reference and must outlive this builder, because FinishChildren calls
    // back into it.
    explicit KeepBuilder(CT_Body_Builder& body) : m_body(body) {}
    ::ORX::OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return &m_node; }
    // The getters that create this builder are given no element name, so it is noted here and held
    // until the element ends.
    void InitializeElement(const XmlName& name) override { m_name = name; }
    // The node is moved out, which leaves m_node spent: one builder serves one element.
    void FinishChildren(const XmlName&) override { m_body.Keep(m_name, std::move(m_node)); }

private:
    CT_Body_Builder& m_body;
    XmlName m_name;
    XmlNode m_node;
};

// A content control between the body's blocks: recorded whole for the
// body, which then reads its content's blocks as its own.
class ContentControlBlocks : public iCT_SdtBlock_Builder_Default
{
public:
    explicit ContentControlBlocks(CT_Body_Builder& body) : m_body(body) {}
    ::ORX::OfficeOpenXML::ParsingState* NewOwnState(::ORX::OfficeOpenXML::ParsingHandler* handler,
                                                    ::ORX::OfficeOpenXML::ParsingState* parent) override
    {
        // The name's code is worked out once and reused. The body itself is the target of the
        // replay, so blocks inside the control reach the same getters as blocks outside it,
        // between BeginFallback and EndFallback.
        static const unsigned int content = ::ORX::ZavOFilter::LocalNameCode("sdtContent");
        return ::ORX::OfficeOpenXML::NewContentReplayState(handler, parent, &m_body, content, this);
    }

private:
    CT_Body_Builder& m_body;
};

// The body's w:sectPr, recorded whole: the last section, to the body's end.
class FinalSectionBuilder : public iCT_SectPr_Builder_Default
{
public:
    explicit FinalSectionBuilder(const ::ORX::ZavOFilter::BodyParameter& parameter) : m_parameter(parameter) {}
    ::ORX::OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return &m_node; }
    // The section is closed at the story's length at this moment, so the blocks before w:sectPr
    // must already be in the story: with 500 characters read, AddSection gets 500.
    void FinishChildren(const XmlName&) override
    {
        ::ORX::ZavOFilter::AddSection(*m_parameter.document, m_parameter.story->GetDocText().GetNumChars(), m_node);
        // Without a record the section is still added; just the mark is left out.
        if (::ORX::ZavOFilter::DocxDocumentRecord* record = ::ORX::ZavOFilter::DocxRecordOf(*m_parameter.document))
            record->finalSection = true;
    }

private:
    ::ORX::ZavOFilter::BodyParameter m_parameter;
    XmlNode m_node;
};

} // namespace

iCT_Document_Builder* document_Builder::GetdocumentBuilder()
{
    return new CT_Document_Builder(m_parameter, m_record, m_reading);
}

void CT_Document_Builder::set_mc_Ignorable_Attribute(const ::ORX::zvstring& value)
{
    m_record.ignorable = value;
}

iCT_Background_Builder* CT_Document_Builder::GetbackgroundBuilder()
{
    // Noted before the fallback check, so a background inside a replayed block moves the row on
    // too. Unknown children are filed under the row read last: -1 before both known children, 0
    // after the background, 1 after the body.
    m_lastRow = 0;
    if (m_fallbacks)
        return nullptr;
    // A second background element would replace the first one's node, since the record holds a
    // single one.
    m_record.background.reset(new ::ORX::OfficeOpenXML::NamedNode());
    return new ::ORX::OfficeOpenXML::OpaqueBuilder<iCT_Background_Builder_Default>(m_record.background->second);
}

iCT_Body_Builder* CT_Document_Builder::GetbodyBuilder()
{
    m_lastRow = 1;
    if (m_fallbacks)
        return nullptr;
    return new CT_Body_Builder(m_parameter, m_reading);
}

XmlNode* CT_Document_Builder::GetUnknownChildNode(const XmlName& name)
{
    if (m_fallbacks)
        return nullptr;
    // The entry is added first and its node handed out empty, to be filled while the element is
    // read. Its row tells where it stood among the known children.
    m_record.unknown.emplace_back(m_lastRow, ::ORX::OfficeOpenXML::NamedNode(name, XmlNode()));
    return &m_record.unknown.back().second.second;
}

// Only the outermost block is recorded, since a nested one is already part of it: two nested calls
// leave a depth of 2 and one entry. While the depth is above 0, the getters of this builder return
// null.
void CT_Document_Builder::BeginFallback(const XmlName& name, const XmlNode& block)
{
    // The block is kept as it stands; nothing of its replay is read.
    if (!m_fallbacks++)
        m_record.unknown.emplace_back(m_lastRow, ::ORX::OfficeOpenXML::NamedNode(name, block));
}

void CT_Document_Builder::EndFallback()
{
    // The check keeps an unmatched call from taking the depth below 0, which would count as true
    // and silence the getters.
    if (m_fallbacks)
        --m_fallbacks;
}

CT_Body_Builder::CT_Body_Builder(const ::ORX::ZavOFilter::BodyParameter& parameter,
                                 ::ORX::ZavOFilter::ParagraphReading& reading)
    : m_parameter(parameter), m_reading(reading)
{
}

// Does not look at m_fallbacks: the getters have checked it before, and BeginFallback calls this
// with the depth already raised.
void CT_Body_Builder::Keep(const XmlName& name, XmlNode&& node)
{
    keepBlock(name, std::move(node));
}

::ORX::ZavOFilter::KeptElement& CT_Body_Builder::keepBlock(const XmlName& name, XmlNode&& node,
                                                          ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun>* run)
{
    ::ORX::SCEngine::SC_Story& story = *m_parameter.story;
    ::ORX::ZavOFilter::KeptElement& kept =
        ::ORX::ZavOFilter::AddKeptBlock(story, story.GetDocText().GetNumChars(), name, std::move(node), run);
    // Inside a content control whose content is read: written with it.
    for (auto it = m_replays.rbegin(); it != m_replays.rend(); ++it)
        if (it->kept)
        {
            // The search runs from the innermost replay outwards and passes over entries with a
            // null kept. A control nested in another is kept before its own entry is pushed, so it
            // is covered by the outer one, while the blocks inside it are covered by the inner
            // one.
            kept.coveredBy = it->kept;
            break;
        }
    return kept;
}

// B is the do-nothing variant of a child's interface, and the getter returns the result as that
// interface.
template <class B>
B* CT_Body_Builder::keep()
{
    // Children of a replayed fallback are read as the kept block already.
    if (m_fallbacks)
        return nullptr;
    return new KeepBuilder<B>(*this);
}

iCT_CustomXmlBlock_Builder* CT_Body_Builder::GetcustomXmlBuilder() { return keep<iCT_CustomXmlBlock_Builder_Default>(); }
iCT_SdtBlock_Builder* CT_Body_Builder::GetsdtBuilder()
{
    return m_fallbacks ? nullptr : new ContentControlBlocks(*this);
}
iCT_P_Builder* CT_Body_Builder::GetpBuilder()
{
    return m_fallbacks ? nullptr : NewParagraphBuilder(m_parameter, m_reading);
}
iCT_Tbl_Builder* CT_Body_Builder::GettblBuilder()
{
    return m_fallbacks ? nullptr : NewTableBuilder(m_parameter, m_reading, 1);
}
iCT_ProofErr_Builder* CT_Body_Builder::GetproofErrBuilder() { return keep<iCT_ProofErr_Builder_Default>(); }
iCT_PermStart_Builder* CT_Body_Builder::GetpermStartBuilder() { return keep<iCT_PermStart_Builder_Default>(); }
iCT_Perm_Builder* CT_Body_Builder::GetpermEndBuilder() { return keep<iCT_Perm_Builder_Default>(); }
// Chooses between three answers for one end of a range: null inside a fallback that is not read, a
// kept block, or a MarkerBuilder that works on the shared ranges. Both getters of a pair must pass
// the same type and differ in start.
template <class D>
D* CT_Body_Builder::marker(int type, bool start)
{
    if (m_fallbacks)
        return nullptr;
    // Between the blocks of a content control's content a marker is kept
    // with the control, which writes it back.
    const bool inControl =
        std::any_of(m_replays.begin(), m_replays.end(), [](const Replay& r) { return r.kept != nullptr; });
    // ranges may be null, and then the marker is kept as a block like other children. The test
    // also guards the dereference below.
    if (!m_reading.ranges || inControl)
        return keep<D>();
    return new MarkerBuilder<D>(*m_reading.ranges, static_cast<::ORX::SCEngine::ORX_DATATYPE>(type), start, true);
}

iCT_Bookmark_Builder* CT_Body_Builder::GetbookmarkStartBuilder()
{
    return marker<iCT_Bookmark_Builder_Default>(::ORX::SCEngine::eOpaqueDocxBookmark, true);
}
iCT_MarkupRange_Builder* CT_Body_Builder::GetbookmarkEndBuilder()
{
    return marker<iCT_MarkupRange_Builder_Default>(::ORX::SCEngine::eOpaqueDocxBookmark, false);
}
iCT_MoveBookmark_Builder* CT_Body_Builder::GetmoveFromRangeStartBuilder()
{
    // Move ranges, and the customXml ranges further down, do not go through marker: each end is
    // kept as a block of its own.
    return keep<iCT_MoveBookmark_Builder_Default>();
}
iCT_MarkupRange_Builder* CT_Body_Builder::GetmoveFromRangeEndBuilder() { return keep<iCT_MarkupRange_Builder_Default>(); }
iCT_MoveBookmark_Builder* CT_Body_Builder::GetmoveToRangeStartBuilder() { return keep<iCT_MoveBookmark_Builder_Default>(); }
iCT_MarkupRange_Builder* CT_Body_Builder::GetmoveToRangeEndBuilder() { return keep<iCT_MarkupRange_Builder_Default>(); }
iCT_MarkupRange_Builder* CT_Body_Builder::GetcommentRangeStartBuilder()
{
    return marker<iCT_MarkupRange_Builder_Default>(::ORX::SCEngine::eOpaqueDocxCommentRange, true);
}
iCT_MarkupRange_Builder* CT_Body_Builder::GetcommentRangeEndBuilder()
{
    return marker<iCT_MarkupRange_Builder_Default>(::ORX::SCEngine::eOpaqueDocxCommentRange, false);
}
iCT_TrackChange_Builder* CT_Body_Builder::GetcustomXmlInsRangeStartBuilder()
{
    return keep<iCT_TrackChange_Builder_Default>();
}
iCT_Markup_Builder* CT_Body_Builder::GetcustomXmlInsRangeEndBuilder() { return keep<iCT_Markup_Builder_Default>(); }
iCT_TrackChange_Builder* CT_Body_Builder::GetcustomXmlDelRangeStartBuilder()
{
    return keep<iCT_TrackChange_Builder_Default>();
}
iCT_Markup_Builder* CT_Body_Builder::GetcustomXmlDelRangeEndBuilder() { return keep<iCT_Markup_Builder_Default>(); }
iCT_TrackChange_Builder* CT_Body_Builder::GetcustomXmlMoveFromRangeStartBuilder()
{
    return keep<iCT_TrackChange_Builder_Default>();
}
iCT_Markup_Builder* CT_Body_Builder::GetcustomXmlMoveFromRangeEndBuilder() { return keep<iCT_Markup_Builder_Default>(); }
iCT_TrackChange_Builder* CT_Body_Builder::GetcustomXmlMoveToRangeStartBuilder()
{
    return keep<iCT_TrackChange_Builder_Default>();
}
iCT_Markup_Builder* CT_Body_Builder::GetcustomXmlMoveToRangeEndBuilder() { return keep<iCT_Markup_Builder_Default>(); }
// Tracked changes standing between blocks are recorded whole, so what they contain does not go
// through the paragraph or table builders here.
iCT_RunTrackChange_Builder* CT_Body_Builder::GetinsBuilder() { return keep<iCT_RunTrackChange_Builder_Default>(); }
iCT_RunTrackChange_Builder* CT_Body_Builder::GetdelBuilder() { return keep<iCT_RunTrackChange_Builder_Default>(); }
iCT_RunTrackChange_Builder* CT_Body_Builder::GetmoveFromBuilder() { return keep<iCT_RunTrackChange_Builder_Default>(); }
iCT_RunTrackChange_Builder* CT_Body_Builder::GetmoveToBuilder() { return keep<iCT_RunTrackChange_Builder_Default>(); }
iCT_AltChunk_Builder* CT_Body_Builder::GetaltChunkBuilder() { return keep<iCT_AltChunk_Builder_Default>(); }
iCT_SectPr_Builder* CT_Body_Builder::GetsectPrBuilder()
{
    return m_fallbacks ? nullptr : new FinalSectionBuilder(m_parameter);
}

XmlNode* CT_Body_Builder::GetUnknownChildNode(const XmlName& name)
{
    if (m_fallbacks)
        return nullptr;
    // Kept in place at once; the node is filled as it is read.
    return &keepBlock(name, XmlNode()).element.second;
}

// Pushes one entry per call, which EndFallback pops. A w:sdt met while m_fallbacks is 0 leaves the
// depth alone, so the getters go on reading its blocks into the story. Anything else, including a
// w:sdt inside a fallback that is not read, raises the depth and turns the getters off until the
// matching end.
void CT_Body_Builder::BeginFallback(const XmlName& name, const XmlNode& block)
{
    static const unsigned int sdt = ::ORX::ZavOFilter::LocalNameCode("sdt");
    ::ORX::SCEngine::SC_Story& story = *m_parameter.story;
    if (!m_fallbacks && name.GetLocalName() == sdt && ::ORX::ZavOFilter::IsWml(name))
    {
        // A content control: kept whole, its blocks read after it.
        const uint32_t start = story.GetDocText().GetNumChars();
        ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun> run;
        ::ORX::ZavOFilter::KeptElement& kept = keepBlock(name, XmlNode(block), &run);
        // The entry holds the kept element's address, which must stay valid until EndFallback
        // fills in covered and signature.
        m_replays.push_back(Replay{&kept, start, run});
        return;
    }
    // The null kept marks a block whose end has to lower m_fallbacks again. It is pushed for
    // nested blocks too, though only the outermost one is kept.
    m_replays.push_back(Replay{nullptr, 0, ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun>()});
    if (!m_fallbacks++)
        Keep(name, XmlNode(block));
}

void CT_Body_Builder::EndFallback()
{
    if (m_replays.empty())
        return;
    // Copied, not referenced, because pop_back destroys the entry while its start, element and run
    // are still needed.
    const Replay replay = m_replays.back();
    m_replays.pop_back();
    if (!replay.kept)
    {
        if (m_fallbacks)
            --m_fallbacks;
        return;
    }
    ::ORX::SCEngine::SC_Story& story = *m_parameter.story;
    // Nested controls end from the inside out, so an outer span includes the inner ones. If the
    // outer starts at 100 and the inner runs from 120 to 150, the inner covers 30 characters; an
    // outer end at 160 gives 60.
    const uint32_t end = story.GetDocText().GetNumChars();
    // A control whose content added no text keeps its covered, signature and run as they were when
    // it was kept.
    if (end <= replay.start)
        return;
    replay.kept->covered = end - replay.start;
    // Taken once the content is complete and after covered is set, as it is worked out over
    // exactly that range of the story.
    replay.kept->signature = ::ORX::ZavOFilter::CoverSignature(story, replay.start, replay.kept->covered);
    // The run spans the content from now on and follows its edits (text
    // typed inside it lengthens it), so that a save of edited content
    // still knows which blocks the control holds. Its end is a block's
    // end: what is inserted at the start of the block after it is not its
    // (the text inserters keep a run ending at a paragraph's start as it is).
    if (replay.run)
    {
        // The second argument is the length, not the end offset: a span from 120 to 150 is passed
        // as 120 and 30.
        replay.run->SetTextOffsets2(replay.start, replay.kept->covered);
        replay.run->SetExpandable(true);
    }
}

} } // namespace ZavO::WML

namespace ORX { namespace ZavOFilter {

namespace {

// Records straight into the caller's name and node. Unlike KeepBuilder it has no hand-over at the
// end, so the node fills while the element is being read.
class KeepProperties : public OOXml::DocPropsEx::iCT_Properties_Builder
{
public:
    KeepProperties(OfficeOpenXML::XmlName& name, OfficeOpenXML::XmlNode& node) : m_name(name), m_node(node) {}
    OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const OfficeOpenXML::XmlName& name) override { m_name = name; }

private:
    OfficeOpenXML::XmlName& m_name;
    OfficeOpenXML::XmlNode& m_node;
};

} // namespace

OOXml::DocPropsEx::iCT_Properties_Builder* PropertiesBuilder::GetPropertiesBuilder()
{
    // The new builder refers to the same name and node as this one, so both must outlive the
    // parse.
    return new KeepProperties(m_name, m_node);
}

} } // namespace ORX::ZavOFilter
