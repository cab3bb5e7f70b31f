#pragma once
// The root builders of the parts the .docx import reads, the document and
// body builders of the main document part, and those of the header and
// footer parts, whose blocks the body's builders read. Until paragraphs,
// tables and sections are built into the engine, the body keeps each of its other
// children whole where it stands (a kept block at the story's current end);
// paragraphs are built (ParagraphBuilders.h), and so is the content of a
// content control around blocks, which is kept whole as well. The
// document keeps its background, its markup-compatibility list and the
// children the binding does not know in the document's record.
#include "openxml/docx/ImportContext.h"
#include "openxml/wordprocessingml/DpeBuilders.h"
#include "openxml/wordprocessingml/WmlBuilders.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ORX { namespace ZavOFilter { class DocxDocumentRecord; class KeptElement; struct ParagraphReading; } }

namespace ZavO { namespace WML {

class document_Builder : public idocument_Builder
{
public:
    document_Builder(const ::ORX::ZavOFilter::BodyParameter& parameter,
                     ::ORX::ZavOFilter::DocxDocumentRecord& record, ::ORX::ZavOFilter::ParagraphReading& reading)
        : m_parameter(parameter), m_record(record), m_reading(reading) {}
    iCT_Document_Builder* GetdocumentBuilder() override;

private:
    ::ORX::ZavOFilter::BodyParameter m_parameter;
    ::ORX::ZavOFilter::DocxDocumentRecord& m_record;
    ::ORX::ZavOFilter::ParagraphReading& m_reading;
};

class CT_Document_Builder : public iCT_Document_Builder
{
public:
    CT_Document_Builder(const ::ORX::ZavOFilter::BodyParameter& parameter,
                        ::ORX::ZavOFilter::DocxDocumentRecord& record, ::ORX::ZavOFilter::ParagraphReading& reading)
        : m_parameter(parameter), m_record(record), m_reading(reading) {}
    void set_mc_Ignorable_Attribute(const ::ORX::zvstring& value) override;
    iCT_Background_Builder* GetbackgroundBuilder() override;
    iCT_Body_Builder* GetbodyBuilder() override;
    ::ORX::OfficeOpenXML::XmlNode* GetUnknownChildNode(const ::ORX::OfficeOpenXML::XmlName& name) override;
    void BeginFallback(const ::ORX::OfficeOpenXML::XmlName& name, const ::ORX::OfficeOpenXML::XmlNode& block) override;
    void EndFallback() override;

private:
    ::ORX::ZavOFilter::BodyParameter m_parameter;
    ::ORX::ZavOFilter::DocxDocumentRecord& m_record;
    ::ORX::ZavOFilter::ParagraphReading& m_reading;
    int m_lastRow = -1;     // the known child read last: 0 background, 1 body
    int m_fallbacks = 0;    // depth of the markup-compatibility blocks replayed
};

class CT_Body_Builder : public iCT_Body_Builder
{
public:
    CT_Body_Builder(const ::ORX::ZavOFilter::BodyParameter& parameter, ::ORX::ZavOFilter::ParagraphReading& reading);

    iCT_CustomXmlBlock_Builder* GetcustomXmlBuilder() override;
    iCT_SdtBlock_Builder* GetsdtBuilder() override;
    iCT_P_Builder* GetpBuilder() override;
    iCT_Tbl_Builder* GettblBuilder() override;
    iCT_ProofErr_Builder* GetproofErrBuilder() override;
    iCT_PermStart_Builder* GetpermStartBuilder() override;
    iCT_Perm_Builder* GetpermEndBuilder() override;
    iCT_Bookmark_Builder* GetbookmarkStartBuilder() override;
    iCT_MarkupRange_Builder* GetbookmarkEndBuilder() override;
    iCT_MoveBookmark_Builder* GetmoveFromRangeStartBuilder() override;
    iCT_MarkupRange_Builder* GetmoveFromRangeEndBuilder() override;
    iCT_MoveBookmark_Builder* GetmoveToRangeStartBuilder() override;
    iCT_MarkupRange_Builder* GetmoveToRangeEndBuilder() override;
    iCT_MarkupRange_Builder* GetcommentRangeStartBuilder() override;
    iCT_MarkupRange_Builder* GetcommentRangeEndBuilder() override;
    iCT_TrackChange_Builder* GetcustomXmlInsRangeStartBuilder() override;
    iCT_Markup_Builder* GetcustomXmlInsRangeEndBuilder() override;
    iCT_TrackChange_Builder* GetcustomXmlDelRangeStartBuilder() override;
    iCT_Markup_Builder* GetcustomXmlDelRangeEndBuilder() override;
    iCT_TrackChange_Builder* GetcustomXmlMoveFromRangeStartBuilder() override;
    iCT_Markup_Builder* GetcustomXmlMoveFromRangeEndBuilder() override;
    iCT_TrackChange_Builder* GetcustomXmlMoveToRangeStartBuilder() override;
    iCT_Markup_Builder* GetcustomXmlMoveToRangeEndBuilder() override;
    iCT_RunTrackChange_Builder* GetinsBuilder() override;
    iCT_RunTrackChange_Builder* GetdelBuilder() override;
    iCT_RunTrackChange_Builder* GetmoveFromBuilder() override;
    iCT_RunTrackChange_Builder* GetmoveToBuilder() override;
    iCT_AltChunk_Builder* GetaltChunkBuilder() override;
    iCT_SectPr_Builder* GetsectPrBuilder() override;
    ::ORX::OfficeOpenXML::XmlNode* GetUnknownChildNode(const ::ORX::OfficeOpenXML::XmlName& name) override;
    void BeginFallback(const ::ORX::OfficeOpenXML::XmlName& name, const ::ORX::OfficeOpenXML::XmlNode& block) override;
    void EndFallback() override;

    // A child read whole: kept at the story's end.
    void Keep(const ::ORX::OfficeOpenXML::XmlName& name, ::ORX::OfficeOpenXML::XmlNode&& node);

private:
    template <class B> B* keep();
    template <class D> D* marker(int type, bool start);
    ::ORX::ZavOFilter::KeptElement& keepBlock(const ::ORX::OfficeOpenXML::XmlName& name,
                                              ::ORX::OfficeOpenXML::XmlNode&& node,
                                              ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun>* run = nullptr);

    ::ORX::ZavOFilter::BodyParameter m_parameter;
    ::ORX::ZavOFilter::ParagraphReading& m_reading;
    int m_fallbacks = 0;
    // The blocks being replayed, innermost last: a content control kept
    // whole whose content is read too (where its text starts, and its run,
    // stretched over that text at its end), or a markup-compatibility block
    // whose fallback is not read (kept null).
    struct Replay
    {
        ::ORX::ZavOFilter::KeptElement* kept;
        uint32_t start;
        ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun> run;
    };
    std::vector<Replay> m_replays;
};

// Content of blocks as the body's (interface I: a header or footer part's,
// w:hdr and w:ftr, or a note's, w:footnote), read by the body's builders
// into the story of the parameter.
template <class I>
class BlockContent_Builder : public I
{
public:
    BlockContent_Builder(const ::ORX::ZavOFilter::BodyParameter& parameter,
                         ::ORX::ZavOFilter::ParagraphReading& reading)
        : m_body(parameter, reading) {}

    iCT_CustomXmlBlock_Builder* GetcustomXmlBuilder() override { return m_body.GetcustomXmlBuilder(); }
    iCT_SdtBlock_Builder* GetsdtBuilder() override { return m_body.GetsdtBuilder(); }
    iCT_P_Builder* GetpBuilder() override { return m_body.GetpBuilder(); }
    iCT_Tbl_Builder* GettblBuilder() override { return m_body.GettblBuilder(); }
    iCT_ProofErr_Builder* GetproofErrBuilder() override { return m_body.GetproofErrBuilder(); }
    iCT_PermStart_Builder* GetpermStartBuilder() override { return m_body.GetpermStartBuilder(); }
    iCT_Perm_Builder* GetpermEndBuilder() override { return m_body.GetpermEndBuilder(); }
    iCT_Bookmark_Builder* GetbookmarkStartBuilder() override { return m_body.GetbookmarkStartBuilder(); }
    iCT_MarkupRange_Builder* GetbookmarkEndBuilder() override { return m_body.GetbookmarkEndBuilder(); }
    iCT_MoveBookmark_Builder* GetmoveFromRangeStartBuilder() override { return m_body.GetmoveFromRangeStartBuilder(); }
    iCT_MarkupRange_Builder* GetmoveFromRangeEndBuilder() override { return m_body.GetmoveFromRangeEndBuilder(); }
    iCT_MoveBookmark_Builder* GetmoveToRangeStartBuilder() override { return m_body.GetmoveToRangeStartBuilder(); }
    iCT_MarkupRange_Builder* GetmoveToRangeEndBuilder() override { return m_body.GetmoveToRangeEndBuilder(); }
    iCT_MarkupRange_Builder* GetcommentRangeStartBuilder() override { return m_body.GetcommentRangeStartBuilder(); }
    iCT_MarkupRange_Builder* GetcommentRangeEndBuilder() override { return m_body.GetcommentRangeEndBuilder(); }
    iCT_TrackChange_Builder* GetcustomXmlInsRangeStartBuilder() override
    {
        return m_body.GetcustomXmlInsRangeStartBuilder();
    }
    iCT_Markup_Builder* GetcustomXmlInsRangeEndBuilder() override { return m_body.GetcustomXmlInsRangeEndBuilder(); }
    iCT_TrackChange_Builder* GetcustomXmlDelRangeStartBuilder() override
    {
        return m_body.GetcustomXmlDelRangeStartBuilder();
    }
    iCT_Markup_Builder* GetcustomXmlDelRangeEndBuilder() override { return m_body.GetcustomXmlDelRangeEndBuilder(); }
    iCT_TrackChange_Builder* GetcustomXmlMoveFromRangeStartBuilder() override
    {
        return m_body.GetcustomXmlMoveFromRangeStartBuilder();
    }
    iCT_Markup_Builder* GetcustomXmlMoveFromRangeEndBuilder() override
    {
        return m_body.GetcustomXmlMoveFromRangeEndBuilder();
    }
    iCT_TrackChange_Builder* GetcustomXmlMoveToRangeStartBuilder() override
    {
        return m_body.GetcustomXmlMoveToRangeStartBuilder();
    }
    iCT_Markup_Builder* GetcustomXmlMoveToRangeEndBuilder() override
    {
        return m_body.GetcustomXmlMoveToRangeEndBuilder();
    }
    iCT_RunTrackChange_Builder* GetinsBuilder() override { return m_body.GetinsBuilder(); }
    iCT_RunTrackChange_Builder* GetdelBuilder() override { return m_body.GetdelBuilder(); }
    iCT_RunTrackChange_Builder* GetmoveFromBuilder() override { return m_body.GetmoveFromBuilder(); }
    iCT_RunTrackChange_Builder* GetmoveToBuilder() override { return m_body.GetmoveToBuilder(); }
    iCT_AltChunk_Builder* GetaltChunkBuilder() override { return m_body.GetaltChunkBuilder(); }
    ::ORX::OfficeOpenXML::XmlNode* GetUnknownChildNode(const ::ORX::OfficeOpenXML::XmlName& name) override
    {
        return m_body.GetUnknownChildNode(name);
    }
    void BeginFallback(const ::ORX::OfficeOpenXML::XmlName& name, const ::ORX::OfficeOpenXML::XmlNode& block) override
    {
        m_body.BeginFallback(name, block);
    }
    void EndFallback() override { m_body.EndFallback(); }

private:
    CT_Body_Builder m_body;
};

// A header's or footer's content, into the headers and footers story.
typedef BlockContent_Builder<iCT_HdrFtr_Builder> CT_HdrFtr_Builder;

// The root builders of a header part and a footer part.
class hdr_Builder : public ihdr_Builder
{
public:
    hdr_Builder(const ::ORX::ZavOFilter::BodyParameter& parameter, ::ORX::ZavOFilter::ParagraphReading& reading)
        : m_parameter(parameter), m_reading(reading) {}
    iCT_HdrFtr_Builder* GethdrBuilder() override { return new CT_HdrFtr_Builder(m_parameter, m_reading); }

private:
    ::ORX::ZavOFilter::BodyParameter m_parameter;
    ::ORX::ZavOFilter::ParagraphReading& m_reading;
};

class ftr_Builder : public iftr_Builder
{
public:
    ftr_Builder(const ::ORX::ZavOFilter::BodyParameter& parameter, ::ORX::ZavOFilter::ParagraphReading& reading)
        : m_parameter(parameter), m_reading(reading) {}
    iCT_HdrFtr_Builder* GetftrBuilder() override { return new CT_HdrFtr_Builder(m_parameter, m_reading); }

private:
    ::ORX::ZavOFilter::BodyParameter m_parameter;
    ::ORX::ZavOFilter::ParagraphReading& m_reading;
};

} } // namespace ZavO::WML

namespace ORX { namespace ZavOFilter {

// The root builder of the extended properties part: the whole Properties
// element recorded into the node (and its name into name).
class PropertiesBuilder : public OOXml::DocPropsEx::iProperties_Builder
{
public:
    PropertiesBuilder(OfficeOpenXML::XmlName& name, OfficeOpenXML::XmlNode& node) : m_name(name), m_node(node) {}
    OOXml::DocPropsEx::iCT_Properties_Builder* GetPropertiesBuilder() override;

private:
    OfficeOpenXML::XmlName& m_name;
    OfficeOpenXML::XmlNode& m_node;
};

} } // namespace ORX::ZavOFilter
