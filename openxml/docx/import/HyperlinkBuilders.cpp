#include "openxml/docx/import/HyperlinkBuilders.h"

#include "engines/wordprocessing/model/SC_Story.h"
#include "foundation/package/MsoxRelationship.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/OpaqueContent.h"
#include "foundation/xml/AlternateContent.h"

#include <limits>

namespace ZavO { namespace WML {

using ::ORX::OfficeOpenXML::NamedNode;
using ::ORX::OfficeOpenXML::XmlName;
using ::ORX::OfficeOpenXML::XmlNode;
using ::ORX::ZavOFilter::ParagraphReading;
using ::ORX::ZavOFilter::TopLevelParameter;
using namespace ::ORX::SCEngine;

const ZavoSimpleFieldData* SimpleFieldOf(const SC_OpaqueRun& run)
{
    return run.DataTypeId() == eOpaqueDocxSimpleField ? dynamic_cast<const ZavoSimpleFieldData*>(run.Data()) : nullptr;
}

namespace {

class ContentControlRuns : public iCT_SdtRun_Builder_Default
{
public:
    explicit ContentControlRuns(::ORX::OfficeOpenXML::Builder& owner) : m_owner(owner) {}
    ::ORX::OfficeOpenXML::ParsingState* NewOwnState(::ORX::OfficeOpenXML::ParsingHandler* handler,
                                                    ::ORX::OfficeOpenXML::ParsingState* parent) override
    {
        static const unsigned int content = ::ORX::ZavOFilter::LocalNameCode("sdtContent");
        return ::ORX::OfficeOpenXML::NewContentReplayState(handler, parent, &m_owner, content, this);
    }

private:
    ::ORX::OfficeOpenXML::Builder& m_owner;
};

} // namespace

iCT_SdtRun_Builder* NewContentControlRunsBuilder(::ORX::OfficeOpenXML::Builder& owner)
{
    return new ContentControlRuns(owner);
}

const ZavoHyperlinkData* HyperlinkOf(const SC_OpaqueRun& run)
{
    return run.DataTypeId() == eOpaqueDocxHyperlink ? dynamic_cast<const ZavoHyperlinkData*>(run.Data()) : nullptr;
}

const ZavoSmartTagData* SmartTagOf(const SC_OpaqueRun& run)
{
    return run.DataTypeId() == eOpaqueDocxSmartTag ? dynamic_cast<const ZavoSmartTagData*>(run.Data()) : nullptr;
}

namespace {

// The opaque run of a hyperlink or simple field over the text read inside
// it: appended at its start with no length, stretched over the text at its
// end; the elements kept inside it are tagged with it, so that a save writes
// them inside again. The run is dropped when the element is cut short; one
// that holds no text stays, with no length, at its place.
template <class B>
class NestedContentBuilder : public PContentBuilder<B>
{
public:
    NestedContentBuilder(const TopLevelParameter& parameter, ParagraphReading& reading, ORX_DATATYPE type,
                         SC_OpaqueData* data)
        : PContentBuilder<B>(parameter, reading), m_run(new SC_OpaqueRun(type))
    {
        SC_OpaqueRunList& list = parameter.story->OpaqueList();
        m_anchor = parameter.story->GetDocText().GetNumChars();
        m_run->SetData(data);
        m_run->SetTextOffsets2(m_anchor, 0);
        m_last = list.size() ? static_cast<const SC_OpaqueRun*>(list.rbegin()->get()) : nullptr;
        m_holder.reset(new ::ORX::ZavOFilter::OpaqueRunHolder(list, m_run));
        if (reading.ranges)
            reading.ranges->Enter(m_run);
    }
    ~NestedContentBuilder() override
    {
        if (this->m_reading.ranges)
            this->m_reading.ranges->Leave(m_run.get());
    }

protected:
    void finish()
    {
        SC_Story& story = *this->m_parameter.story;
        const uint32_t length = story.GetDocText().GetNumChars() - m_anchor;
        m_run->SetTextOffsets2(m_anchor, length);
        m_run->SetExpandable(length != 0);
        if (this->m_reading.ranges)
            this->m_reading.ranges->Leave(m_run.get());
        // Elements kept since the start (the ones after the run in the list)
        // and not inside a nested one.
        SC_OpaqueRunList& list = story.OpaqueList();
        for (SC_BaseRunList::reverse_iterator it = list.rbegin(); it != list.rend(); ++it)
        {
            SC_OpaqueRun& r = static_cast<SC_OpaqueRun&>(**it);
            if (&r == m_run.get() || &r == m_last || r.Anchor() < m_anchor)
                break;
            if (r.DataTypeId() != eOpaqueDocxKept)
                continue;
            ::ORX::ZavOFilter::KeptElement* e = dynamic_cast<::ORX::ZavOFilter::KeptElement*>(r.Data());
            if (e && e->inParagraph && !e->inside)
                e->inside = m_run;
        }
        m_holder->Close();
    }

    ::ORX::Smart_ptr<SC_OpaqueRun> m_run;

private:
    uint32_t m_anchor = 0;
    const SC_OpaqueRun* m_last = nullptr;
    std::unique_ptr<::ORX::ZavOFilter::OpaqueRunHolder> m_holder;
};

class HyperlinkBuilder : public NestedContentBuilder<iCT_Hyperlink_Builder_Default>
{
public:
    HyperlinkBuilder(const TopLevelParameter& parameter, ParagraphReading& reading)
        : NestedContentBuilder<iCT_Hyperlink_Builder_Default>(parameter, reading, eOpaqueDocxHyperlink,
                                                              new ZavoHyperlinkData),
          m_data(static_cast<ZavoHyperlinkData*>(m_run->Data()))
    {
    }
    void set_tgtFrame_Attribute(const ::ORX::zvstring& v) override { m_data->tgtFrame = v; }
    void set_tooltip_Attribute(const ::ORX::zvstring& v) override { m_data->tooltip = v; }
    void set_docLocation_Attribute(const ::ORX::zvstring& v) override { m_data->docLocation = v; }
    void set_history_Attribute(bool v) override { m_data->history = v; }
    void set_anchor_Attribute(const ::ORX::zvstring& v) override { m_data->anchor = v; }
    void set_r_id_Attribute(const ::ORX::zvstring& v) override { m_data->id = v; }
    // A hyperlink is kept though it holds no text.
    void FinishChildren(const XmlName&) override
    {
        static const unsigned short kHyperlinkType[] = {'/', 'h', 'y', 'p', 'e', 'r', 'l', 'i', 'n', 'k'};
        const ::ORX::ZavOFilter::CT_MarkupRange_BuilderHelperContainer* ranges = m_reading.ranges.get();
        if (!m_data->id.empty() && ranges && ranges->relationships)
            for (const auto& r : *ranges->relationships)
            {
                // The target of the relationship of that id, when it is a
                // hyperlink's.
                if (!r || !r->getId() || *r->getId() != m_data->id)
                    continue;
                const ::ORX::zvstring* type = r->getType();
                const size_t n = sizeof kHyperlinkType / sizeof kHyperlinkType[0];
                if (type && r->getTarget() && type->size() >= n &&
                    type->compare(type->size() - n, n, kHyperlinkType, n) == 0)
                    m_data->target = *r->getTarget();
                break;
            }
        finish();
    }

private:
    ZavoHyperlinkData* m_data;
};

// w:smartTagPr, recorded whole.
class SmartTagPropertiesCapture : public iCT_SmartTagPr_Builder
{
public:
    explicit SmartTagPropertiesCapture(ZavoSmartTagData& data) : m_data(data) {}
    iCT_Attr_Builder* GetattrBuilder() override { return nullptr; }
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const XmlName& name) override { m_name = name; }
    void FinishChildren(const XmlName&) override
    {
        m_data.properties.reset(new NamedNode(m_name, std::move(m_node)));
    }

private:
    ZavoSmartTagData& m_data;
    XmlName m_name;
    XmlNode m_node;
};

// A smart tag: its content read as the paragraph's, the element kept around
// it (also when it holds no text).
class SmartTagBuilder : public NestedContentBuilder<iCT_SmartTagRun_Builder_Default>
{
public:
    SmartTagBuilder(const TopLevelParameter& parameter, ParagraphReading& reading)
        : NestedContentBuilder<iCT_SmartTagRun_Builder_Default>(parameter, reading, eOpaqueDocxSmartTag,
                                                                new ZavoSmartTagData),
          m_data(static_cast<ZavoSmartTagData*>(m_run->Data()))
    {
    }
    void set_uri_Attribute(const ::ORX::zvstring& v) override { m_data->uri = v; }
    void set_element_Attribute(const ::ORX::zvstring& v) override { m_data->element = v; }
    iCT_SmartTagPr_Builder* GetsmartTagPrBuilder() override
    {
        return m_fallbacks ? nullptr : new SmartTagPropertiesCapture(*m_data);
    }
    void FinishChildren(const XmlName&) override { finish(); }

private:
    ZavoSmartTagData* m_data;
};

// w:fldData of a simple field, recorded whole.
class FieldDataCapture : public iCT_Text_Builder
{
public:
    explicit FieldDataCapture(ZavoSimpleFieldData& data) : m_data(data) {}
    void set_space_Attribute(const ::ORX::zvstring&) override {}
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const XmlName& name) override { m_name = name; }
    void FinishChildren(const XmlName&) override { m_data.fldData.reset(new NamedNode(m_name, std::move(m_node))); }

private:
    ZavoSimpleFieldData& m_data;
    XmlName m_name;
    XmlNode m_node;
};

class SimpleFieldBuilder : public NestedContentBuilder<iCT_SimpleField_Builder_Default>
{
public:
    SimpleFieldBuilder(const TopLevelParameter& parameter, ParagraphReading& reading)
        : NestedContentBuilder<iCT_SimpleField_Builder_Default>(parameter, reading, eOpaqueDocxSimpleField,
                                                                new ZavoSimpleFieldData),
          m_data(static_cast<ZavoSimpleFieldData*>(m_run->Data()))
    {
    }
    void set_instr_Attribute(const ::ORX::zvstring& v) override { m_data->instruction = v; }
    void set_fldLock_Attribute(bool v) override { m_data->fldLock = v; }
    void set_dirty_Attribute(bool v) override { m_data->dirty = v; }
    iCT_Text_Builder* GetfldDataBuilder() override { return m_fallbacks ? nullptr : new FieldDataCapture(*m_data); }
    // A simple field is kept though it holds no result text (a page number
    // whose result a reader computes), as an empty run at its place.
    void FinishChildren(const XmlName&) override { finish(); }

private:
    ZavoSimpleFieldData* m_data;
};

// w:ins or w:del: its runs carry the revision mark and the number of its
// attributes in the document's record.
class TrackChangeBuilder : public RunContentBuilder<iCT_RunTrackChange_Builder_Default>
{
public:
    TrackChangeBuilder(const TopLevelParameter& parameter, ParagraphReading& reading, int kind, bool move)
        : RunContentBuilder<iCT_RunTrackChange_Builder_Default>(parameter, reading), m_kind(kind)
    {
        m_revision.move = move;
    }
    void set_id_Attribute(int v) override
    {
        m_revision.hasId = true;
        m_revision.id = v;
    }
    void set_author_Attribute(const ::ORX::zvstring& v) override
    {
        m_revision.hasAuthor = true;
        m_revision.author = v;
    }
    void set_date_Attribute(const ::ORX::zvstring& v) override
    {
        m_revision.hasDate = true;
        m_revision.date = v;
    }
    void FinishAttributes() override
    {
        ::ORX::ZavOFilter::DocxDocumentRecord* record = ::ORX::ZavOFilter::DocxRecordOf(*m_parameter.document);
        if (!record || record->revisions.size() >= std::numeric_limits<uint16_t>::max())
            return;
        record->revisions.push_back(m_revision);
        m_number = static_cast<uint16_t>(record->revisions.size());
        // The engine's author names follow the change numbers (0 is no
        // change read), so that a .doc written from the document names each
        // change's author; a change without one is the program's, as the
        // .docx writer has it.
        std::vector<::ORX::zvstring>& authors = m_parameter.document->RevisionAuthors();
        if (authors.empty())
            authors.emplace_back(L"Zelvane");
        authors.push_back(m_revision.hasAuthor ? m_revision.author : ::ORX::zvstring(L"Zelvane"));
    }

    // Its runs carry the change's kind and number.
    iCT_R_Builder* GetrBuilder() override { return m_fallbacks ? nullptr : NewRunBuilder(m_parameter, m_kind, m_number); }
    // An element it holds that is not modelled is kept in place, inside the
    // change.
    ::ORX::OfficeOpenXML::XmlNode* GetUnknownChildNode(const ::ORX::OfficeOpenXML::XmlName& name) override
    {
        if (m_fallbacks)
            return nullptr;
        ::ORX::ZavOFilter::KeptElement& kept =
            ::ORX::ZavOFilter::AddKeptInline(*m_parameter.story, name, ::ORX::OfficeOpenXML::XmlNode());
        kept.changeKind = m_kind;
        kept.change = m_number;
        return &kept.element.second;
    }

private:
    int m_kind;
    ::ORX::ZavOFilter::DocxRevision m_revision;
    uint16_t m_number = 0;
};

} // namespace

iCT_Hyperlink_Builder* NewHyperlinkBuilder(const TopLevelParameter& parameter, ParagraphReading& reading)
{
    return new HyperlinkBuilder(parameter, reading);
}

iCT_SmartTagRun_Builder* NewSmartTagBuilder(const TopLevelParameter& parameter, ParagraphReading& reading)
{
    return new SmartTagBuilder(parameter, reading);
}

iCT_SimpleField_Builder* NewSimpleFieldBuilder(const TopLevelParameter& parameter, ParagraphReading& reading)
{
    return new SimpleFieldBuilder(parameter, reading);
}

iCT_RunTrackChange_Builder* NewTrackChangeBuilder(const TopLevelParameter& parameter, ParagraphReading& reading,
                                                  int kind, bool move)
{
    return new TrackChangeBuilder(parameter, reading, kind, move);
}

} } // namespace ZavO::WML
