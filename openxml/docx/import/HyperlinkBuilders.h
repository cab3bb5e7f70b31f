#pragma once
// The content of a paragraph the .docx import builds besides runs:
// hyperlinks (opaque data type 9) and simple fields (type 7), each an opaque
// run over the text read inside it with a payload of its attributes;
// smart tags (type 18) likewise, with their attributes and properties;
// bookmark and comment-range markers (MarkupRanges.h); tracked insertions
// and deletions, whose runs carry the revision mark in their untracked
// properties and name the w:ins or w:del they were read in. The children a
// paragraph, a hyperlink and a simple field share are read by one template.
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/zvstring.h"
#include "foundation/xml/AlternateContent.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/ImportContext.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/docx/import/RunBuilders.h"
#include "openxml/wordprocessingml/WmlBuilders.h"

#include <memory>

namespace ZavO { namespace WML {

// The payload of a simple field (w:fldSimple): its instruction and flags,
// and its w:fldData as read.
class ZavoSimpleFieldData : public ::ORX::SCEngine::SC_OpaqueData
{
public:
    bool fldLock = false;
    bool dirty = false;
    ::ORX::zvstring instruction;
    std::unique_ptr<::ORX::OfficeOpenXML::NamedNode> fldData;
    int32_t PageNumberField() const override
    {
        return ::ORX::SCEngine::PageNumberCommand(instruction.data(), static_cast<uint32_t>(instruction.size()));
    }
};

// The payload of a hyperlink: its attributes as read (empty: absent) and
// the target its relationship names, filled after reading.
class ZavoHyperlinkData : public ::ORX::SCEngine::SC_OpaqueData
{
public:
    bool history = false;
    ::ORX::zvstring tgtFrame;
    ::ORX::zvstring tooltip;
    ::ORX::zvstring anchor;
    ::ORX::zvstring docLocation;
    ::ORX::zvstring id;
    ::ORX::zvstring target;
};

// The payload of a smart tag: its attributes and w:smartTagPr as read.
class ZavoSmartTagData : public ::ORX::SCEngine::SC_OpaqueData
{
public:
    ::ORX::ObjectOrNothing<::ORX::zvstring> uri;
    ::ORX::ObjectOrNothing<::ORX::zvstring> element;
    std::unique_ptr<::ORX::OfficeOpenXML::NamedNode> properties;
};

// The payloads of runs of types 7, 9 and 18, else null.
const ZavoSimpleFieldData* SimpleFieldOf(const ::ORX::SCEngine::SC_OpaqueRun& run);
const ZavoHyperlinkData* HyperlinkOf(const ::ORX::SCEngine::SC_OpaqueRun& run);
const ZavoSmartTagData* SmartTagOf(const ::ORX::SCEngine::SC_OpaqueRun& run);

iCT_Hyperlink_Builder* NewHyperlinkBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                                           ::ORX::ZavOFilter::ParagraphReading& reading);
// A content control around runs (w:sdt in a paragraph): the element is
// recorded whole and, at its end, owner (the container it stands in, which
// outlives the replay) gets BeginFallback with it, its content's children
// as if they stood in its place, then EndFallback.
iCT_SdtRun_Builder* NewContentControlRunsBuilder(::ORX::OfficeOpenXML::Builder& owner);
iCT_SmartTagRun_Builder* NewSmartTagBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                                           ::ORX::ZavOFilter::ParagraphReading& reading);
iCT_SimpleField_Builder* NewSimpleFieldBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                                               ::ORX::ZavOFilter::ParagraphReading& reading);
// w:ins (kind 1) or w:del (kind 2); with move, w:moveTo or w:moveFrom.
iCT_RunTrackChange_Builder* NewTrackChangeBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                                                  ::ORX::ZavOFilter::ParagraphReading& reading, int kind,
                                                  bool move = false);

// A bookmark or comment-range marker (type 10 or 11, a start or an end),
// recorded whole and handed to the part's ranges; between blocks when read
// as a child of the body.
template <class D>
class MarkerBuilder : public D
{
public:
    MarkerBuilder(::ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer& ranges,
                  ::ORX::SCEngine::ORX_DATATYPE type, bool start, bool betweenBlocks)
        : m_ranges(ranges), m_type(type), m_start(start), m_betweenBlocks(betweenBlocks) {}
    ::ORX::OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const ::ORX::OfficeOpenXML::XmlName& name) override { m_name = name; }
    void FinishChildren(const ::ORX::OfficeOpenXML::XmlName&) override
    {
        ::ORX::OfficeOpenXML::NamedNode node(m_name, std::move(m_node));
        if (m_start)
            m_ranges.Start(m_type, std::move(node), m_betweenBlocks);
        else
            m_ranges.End(m_type, std::move(node), m_betweenBlocks);
    }

private:
    ::ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer& m_ranges;
    ::ORX::SCEngine::ORX_DATATYPE m_type;
    bool m_start;
    bool m_betweenBlocks;
    ::ORX::OfficeOpenXML::XmlName m_name;
    ::ORX::OfficeOpenXML::XmlNode m_node;
};

// A child the engine does not build, kept whole at its place.
template <class D>
class KeepInline : public D
{
public:
    KeepInline(const ::ORX::ZavOFilter::TopLevelParameter& parameter, ::ORX::ZavOFilter::ParagraphReading& reading)
        : m_parameter(parameter), m_reading(reading) {}
    ::ORX::OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const ::ORX::OfficeOpenXML::XmlName& name) override { m_name = name; }
    void FinishChildren(const ::ORX::OfficeOpenXML::XmlName&) override
    {
        if (::ORX::ZavOFilter::HoldsText(m_node))
            ++m_reading.hiddenText;
        ::ORX::ZavOFilter::AddKeptInline(*m_parameter.story, m_name, std::move(m_node));
    }

private:
    ::ORX::ZavOFilter::TopLevelParameter m_parameter;
    ::ORX::ZavOFilter::ParagraphReading& m_reading;
    ::ORX::OfficeOpenXML::XmlName m_name;
    ::ORX::OfficeOpenXML::XmlNode m_node;
};

// The children every run container shares (w:p, w:hyperlink, w:fldSimple,
// w:smartTag, w:ins, w:del) over the builder interface's do-nothing variant
// B: runs, smart tags, markers and tracked changes built, the rest kept whole
// in place; the children of a replayed markup-compatibility block are not
// read again.
template <class B>
class RunContentBuilder : public B
{
public:
    RunContentBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter, ::ORX::ZavOFilter::ParagraphReading& reading)
        : m_parameter(parameter), m_reading(reading) {}

    iCT_R_Builder* GetrBuilder() override
    {
        return m_fallbacks ? nullptr : NewRunBuilder(m_parameter, 0, 0, m_reading.ranges.get());
    }
    // Proofing marks are a cache the writing application rebuilds.
    iCT_ProofErr_Builder* GetproofErrBuilder() override { return nullptr; }

    iCT_CustomXmlRun_Builder* GetcustomXmlBuilder() override { return keep<iCT_CustomXmlRun_Builder_Default>(); }
    iCT_SmartTagRun_Builder* GetsmartTagBuilder() override
    {
        if (m_fallbacks)
            return nullptr;
        return m_reading.ranges ? NewSmartTagBuilder(m_parameter, m_reading)
                                : keep<iCT_SmartTagRun_Builder_Default>();
    }
    iCT_SdtRun_Builder* GetsdtBuilder() override
    {
        return m_fallbacks ? nullptr : NewContentControlRunsBuilder(*this);
    }
    iCT_PermStart_Builder* GetpermStartBuilder() override { return keep<iCT_PermStart_Builder_Default>(); }
    iCT_Perm_Builder* GetpermEndBuilder() override { return keep<iCT_Perm_Builder_Default>(); }
    iCT_Bookmark_Builder* GetbookmarkStartBuilder() override
    {
        return marker<iCT_Bookmark_Builder_Default>(::ORX::SCEngine::eOpaqueDocxBookmark, true);
    }
    iCT_MarkupRange_Builder* GetbookmarkEndBuilder() override
    {
        return marker<iCT_MarkupRange_Builder_Default>(::ORX::SCEngine::eOpaqueDocxBookmark, false);
    }
    iCT_MarkupRange_Builder* GetcommentRangeStartBuilder() override
    {
        return marker<iCT_MarkupRange_Builder_Default>(::ORX::SCEngine::eOpaqueDocxCommentRange, true);
    }
    iCT_MarkupRange_Builder* GetcommentRangeEndBuilder() override
    {
        return marker<iCT_MarkupRange_Builder_Default>(::ORX::SCEngine::eOpaqueDocxCommentRange, false);
    }
    iCT_MoveBookmark_Builder* GetmoveFromRangeStartBuilder() override { return keep<iCT_MoveBookmark_Builder_Default>(); }
    iCT_MarkupRange_Builder* GetmoveFromRangeEndBuilder() override { return keep<iCT_MarkupRange_Builder_Default>(); }
    iCT_MoveBookmark_Builder* GetmoveToRangeStartBuilder() override { return keep<iCT_MoveBookmark_Builder_Default>(); }
    iCT_MarkupRange_Builder* GetmoveToRangeEndBuilder() override { return keep<iCT_MarkupRange_Builder_Default>(); }
    iCT_TrackChange_Builder* GetcustomXmlInsRangeStartBuilder() override { return keep<iCT_TrackChange_Builder_Default>(); }
    iCT_Markup_Builder* GetcustomXmlInsRangeEndBuilder() override { return keep<iCT_Markup_Builder_Default>(); }
    iCT_TrackChange_Builder* GetcustomXmlDelRangeStartBuilder() override { return keep<iCT_TrackChange_Builder_Default>(); }
    iCT_Markup_Builder* GetcustomXmlDelRangeEndBuilder() override { return keep<iCT_Markup_Builder_Default>(); }
    iCT_TrackChange_Builder* GetcustomXmlMoveFromRangeStartBuilder() override
    {
        return keep<iCT_TrackChange_Builder_Default>();
    }
    iCT_Markup_Builder* GetcustomXmlMoveFromRangeEndBuilder() override { return keep<iCT_Markup_Builder_Default>(); }
    iCT_TrackChange_Builder* GetcustomXmlMoveToRangeStartBuilder() override
    {
        return keep<iCT_TrackChange_Builder_Default>();
    }
    iCT_Markup_Builder* GetcustomXmlMoveToRangeEndBuilder() override { return keep<iCT_Markup_Builder_Default>(); }
    iCT_RunTrackChange_Builder* GetinsBuilder() override
    {
        return m_fallbacks ? nullptr : NewTrackChangeBuilder(m_parameter, m_reading, 1);
    }
    iCT_RunTrackChange_Builder* GetdelBuilder() override
    {
        return m_fallbacks ? nullptr : NewTrackChangeBuilder(m_parameter, m_reading, 2);
    }
    // A move's text is a deletion where it was and an insertion where it
    // went, as a binary file holds one.
    iCT_RunTrackChange_Builder* GetmoveFromBuilder() override
    {
        return m_fallbacks ? nullptr : NewTrackChangeBuilder(m_parameter, m_reading, 2, true);
    }
    iCT_RunTrackChange_Builder* GetmoveToBuilder() override
    {
        return m_fallbacks ? nullptr : NewTrackChangeBuilder(m_parameter, m_reading, 1, true);
    }
    ::ORX::OfficeOpenXML::XmlNode* GetUnknownChildNode(const ::ORX::OfficeOpenXML::XmlName& name) override
    {
        if (m_fallbacks)
            return nullptr;
        return &::ORX::ZavOFilter::AddKeptInline(*m_parameter.story, name, ::ORX::OfficeOpenXML::XmlNode())
                    .element.second;
    }
    void BeginFallback(const ::ORX::OfficeOpenXML::XmlName& name, const ::ORX::OfficeOpenXML::XmlNode& block) override
    {
        // A content control around runs of text: kept whole, its runs read
        // after it as the container's, shown and edited as its text.
        if (!m_fallbacks && ::ORX::ZavOFilter::IsContentControlOfText(name, block))
        {
            const uint32_t start = m_parameter.story->GetDocText().GetNumChars();
            m_controls.push_back(
                {&::ORX::ZavOFilter::AddKeptInline(*m_parameter.story, name, ::ORX::OfficeOpenXML::XmlNode(block)),
                 start});
            return;
        }
        // Any other block is kept as it stands; nothing of its replay is
        // read (a content control holding text is told of).
        m_controls.push_back({nullptr, 0});
        if (!m_fallbacks++)
        {
            if (!::ORX::OfficeOpenXML::IsAlternateContent(name) && ::ORX::ZavOFilter::HoldsText(block))
                ++m_reading.hiddenText;
            ::ORX::ZavOFilter::AddKeptInline(*m_parameter.story, name, ::ORX::OfficeOpenXML::XmlNode(block));
        }
    }
    void EndFallback() override
    {
        const Control control = m_controls.empty() ? Control{nullptr, 0} : m_controls.back();
        if (!m_controls.empty())
            m_controls.pop_back();
        if (control.kept)
            ::ORX::ZavOFilter::CoverKeptInline(*m_parameter.story, *control.kept, control.start);
        else if (m_fallbacks)
            --m_fallbacks;
    }

protected:
    template <class D>
    D* keep()
    {
        return m_fallbacks ? nullptr : new KeepInline<D>(m_parameter, m_reading);
    }
    template <class D>
    D* marker(::ORX::SCEngine::ORX_DATATYPE type, bool start)
    {
        if (m_fallbacks)
            return nullptr;
        if (!m_reading.ranges)
            return keep<D>();
        return new MarkerBuilder<D>(*m_reading.ranges, type, start, false);
    }

    ::ORX::ZavOFilter::TopLevelParameter m_parameter;
    ::ORX::ZavOFilter::ParagraphReading& m_reading;
    int m_fallbacks = 0;
    // The blocks being replayed, innermost last: a content control whose
    // runs are read, with where its text begins (null: a block kept alone).
    struct Control
    {
        ::ORX::ZavOFilter::KeptElement* kept;
        uint32_t start;
    };
    std::vector<Control> m_controls;
};

// The children of paragraph content (w:p, w:hyperlink, w:fldSimple): those of
// every run container, and hyperlinks and simple fields.
template <class B>
class PContentBuilder : public RunContentBuilder<B>
{
public:
    PContentBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter, ::ORX::ZavOFilter::ParagraphReading& reading)
        : RunContentBuilder<B>(parameter, reading) {}

    iCT_SimpleField_Builder* GetfldSimpleBuilder() override
    {
        return this->m_fallbacks ? nullptr : NewSimpleFieldBuilder(this->m_parameter, this->m_reading);
    }
    iCT_Hyperlink_Builder* GethyperlinkBuilder() override
    {
        return this->m_fallbacks ? nullptr : NewHyperlinkBuilder(this->m_parameter, this->m_reading);
    }
    iCT_Rel_Builder* GetsubDocBuilder() override { return this->template keep<iCT_Rel_Builder_Default>(); }

};

} } // namespace ZavO::WML
