#include "openxml/docx/export/ParagraphGenerators.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/export/RunGenerators.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <vector>

namespace ORX { namespace ZavOFilter {

using namespace ZavO::WML;
using SCEngine::SC_ParagraphProperties;

namespace {

class IndentGenerator : public iCT_Ind_Generator
{
public:
    explicit IndentGenerator(const SC_ParagraphProperties& p) : m_p(p) {}
    ORX::ObjectOrNothing<int> Get_left_Attribute() override
    {
        if (m_p.IsLeadingIndentOverridden())
            return m_p.GetLeadingIndent();
        if (m_p.IsLeftIndentOverridden())
            return m_p.GetLeftIndent();
        return ORX::ObjectOrNothing<int>();
    }
    ORX::ObjectOrNothing<int> Get_right_Attribute() override
    {
        if (m_p.IsTrailingIndentOverridden())
            return m_p.GetTrailingIndent();
        if (m_p.IsRightIndentOverridden())
            return m_p.GetRightIndent();
        return ORX::ObjectOrNothing<int>();
    }
    ORX::ObjectOrNothing<unsigned int> Get_hanging_Attribute() override
    {
        if (!m_p.IsFirstLineLeadingIndentOverridden() || m_p.GetFirstLineLeadingIndent() >= 0)
            return ORX::ObjectOrNothing<unsigned int>();
        return static_cast<unsigned int>(-static_cast<int64_t>(m_p.GetFirstLineLeadingIndent()));
    }
    ORX::ObjectOrNothing<unsigned int> Get_firstLine_Attribute() override
    {
        if (!m_p.IsFirstLineLeadingIndentOverridden() || m_p.GetFirstLineLeadingIndent() <= 0)
            return ORX::ObjectOrNothing<unsigned int>();
        return static_cast<unsigned int>(m_p.GetFirstLineLeadingIndent());
    }

private:
    const SC_ParagraphProperties& m_p;
};

class SpacingGenerator : public iCT_Spacing_Generator
{
public:
    explicit SpacingGenerator(const SC_ParagraphProperties& p) : m_p(p) {}
    ORX::ObjectOrNothing<unsigned int> Get_before_Attribute() override
    {
        return m_p.IsSpaceBeforeOverridden() ? ORX::ObjectOrNothing<unsigned int>(m_p.GetSpaceBefore())
                                             : ORX::ObjectOrNothing<unsigned int>();
    }
    ORX::ObjectOrNothing<unsigned int> Get_after_Attribute() override
    {
        return m_p.IsSpaceAfterOverridden() ? ORX::ObjectOrNothing<unsigned int>(m_p.GetSpaceAfter())
                                            : ORX::ObjectOrNothing<unsigned int>();
    }
    ORX::ObjectOrNothing<int> Get_line_Attribute() override
    {
        if (!m_p.IsLineSpacingOverridden())
            return ORX::ObjectOrNothing<int>();
        return static_cast<int>(m_p.GetLineSpacing());
    }
    ORX::ObjectOrNothing<ST_LineSpacingRule::Values> Get_lineRule_Attribute() override
    {
        if (!m_p.IsLineSpacingOverridden())
            return ORX::ObjectOrNothing<ST_LineSpacingRule::Values>();
        switch (m_p.LineSpacingMethod())
        {
        case 1:
            return ST_LineSpacingRule::exact;
        case 2:
            return ST_LineSpacingRule::atLeast;
        default:
            return ST_LineSpacingRule::auto_;
        }
    }

private:
    const SC_ParagraphProperties& m_p;
};

class TabStopGenerator : public iCT_TabStop_Generator
{
public:
    TabStopGenerator(int32_t alignment, int32_t leader, int16_t position)
        : m_alignment(alignment), m_leader(leader), m_position(position) {}
    ORX::ObjectOrNothing<ST_TabJc::Values> Get_val_Attribute() override
    {
        switch (m_alignment)
        {
        case 0:
            return ST_TabJc::left;
        case 1:
            return ST_TabJc::center;
        case 2:
            return ST_TabJc::right;
        case 3:
            return ST_TabJc::decimal;
        case 4:
            return ST_TabJc::bar;
        case 6:
            return ST_TabJc::num;
        default:
            return ST_TabJc::clear;
        }
    }
    ORX::ObjectOrNothing<ST_TabTlc::Values> Get_leader_Attribute() override
    {
        switch (m_leader)
        {
        case 1:
            return ST_TabTlc::dot;
        case 2:
            return ST_TabTlc::hyphen;
        case 3:
        case 6:
        case 7:
            return ST_TabTlc::underscore;
        case 4:
            return ST_TabTlc::heavy;
        case 5:
            return ST_TabTlc::middleDot;
        default:
            return ST_TabTlc::none;
        }
    }
    ORX::ObjectOrNothing<int> Get_pos_Attribute() override { return static_cast<int>(m_position); }

private:
    int32_t m_alignment;
    int32_t m_leader;
    int16_t m_position;
};

class TabsGenerator : public iCT_Tabs_Generator
{
public:
    explicit TabsGenerator(const SC_ParagraphProperties& p) : m_p(p) {}
    iCT_TabStop_Generator* Get_tab_Generator() override
    {
        const WrdParagraphProperties* word = m_p.getVeltrixObject();
        if (!word || m_at >= word->getNumberOfTabStopsAdded() || m_at >= 64)
            return nullptr;
        const int16_t i = m_at++;
        int32_t alignment = 0, leader = 0;
        try
        {
            const WrdTabDescriptor& d = word->getTabDescriptorAdded(i);
            alignment = d.alignment;
            leader = d.leader;
        }
        catch (const CsException&)
        {
        }
        return new TabStopGenerator(alignment, leader, word->getTabPositionAdded(i));
    }

private:
    const SC_ParagraphProperties& m_p;
    int16_t m_at = 0;
};

class ParagraphPropertiesGenerator : public iCT_PPr_Generator
{
public:
    ParagraphPropertiesGenerator(const ExportContext& context, const SC_ParagraphProperties& p)
        : m_context(context), m_p(p) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_pStyle_Leaf() override
    {
        if (!m_p.BaseStyleIndexOverridden())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        ORX::zvstring id = StyleIdOf(m_context, m_p.GetBaseStyleIndex());
        return id.empty() ? ORX::ObjectOrNothing<ORX::zvstring>() : ORX::ObjectOrNothing<ORX::zvstring>(id);
    }
    iCT_Tabs_Generator* Get_tabs_Generator() override
    {
        const WrdParagraphProperties* word = m_p.getVeltrixObject();
        return word && word->getNumberOfTabStopsAdded() > 0 ? new TabsGenerator(m_p) : nullptr;
    }
    iCT_Spacing_Generator* Get_spacing_Generator() override
    {
        if (!m_p.IsSpaceBeforeOverridden() && !m_p.IsSpaceAfterOverridden() && !m_p.IsLineSpacingOverridden())
            return nullptr;
        return new SpacingGenerator(m_p);
    }
    iCT_Ind_Generator* Get_ind_Generator() override { return new IndentGenerator(m_p); }
    ORX::ObjectOrNothing<ST_Jc::Values> Get_jc_Leaf() override
    {
        if (!m_p.JustificationOverridden())
            return ORX::ObjectOrNothing<ST_Jc::Values>();
        switch (m_p.GetJustification())
        {
        case 1:
            return ST_Jc::center;
        case 2:
            return ST_Jc::right;
        case 3:
            return ST_Jc::both;
        default:
            return ST_Jc::left;
        }
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_cnfStyle_Leaf() override
    {
        if (!m_p.IsInTable() || m_p.GetCnfStyle().empty())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        return m_p.GetCnfStyle();
    }

private:
    const ExportContext& m_context;
    const SC_ParagraphProperties& m_p;
};

// One span of a paragraph's text with one set of character properties.
struct Span
{
    uint32_t start = 0;
    uint32_t end = 0;
    const SCEngine::SC_CharacterProperties* properties = nullptr;
    // 0 untracked, 1 a tracked insertion, 2 a tracked deletion.
    int mark = 0;
    RunRevision revision;
};

// The runs of one tracked insertion or deletion, each a w:r.
class TrackChangeGenerator : public iCT_RunTrackChange_Generator
{
public:
    TrackChangeGenerator(const ExportContext& context, std::vector<Span>&& spans)
        : m_context(context), m_id(NextRevisionId(context)), m_spans(std::move(spans)) {}
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return m_id; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return ORX::zvstring(); }
    EG_ContentRunContent_Choice* Get_EG_ContentRunContent_Choice_Generator() override
    {
        if (m_at >= m_spans.size())
            return nullptr;
        const Span& s = m_spans[m_at++];
        return new EG_ContentRunContent_Choice_r(
            NewRunGenerator(m_context, s.start, s.end - s.start, s.properties, s.revision));
    }

private:
    const ExportContext& m_context;
    int m_id;
    std::vector<Span> m_spans;
    size_t m_at = 0;
};

class ParagraphGenerator : public iCT_P_Generator
{
public:
    ParagraphGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                       const SC_ParagraphProperties* properties)
        : m_context(context), m_at(anchor), m_end(length ? anchor + length - 1 : anchor), m_properties(properties)
    {
    }
    iCT_PPr_Generator* Get_pPr_Generator() override
    {
        return m_properties ? NewParagraphPropertiesGenerator(m_context, *m_properties) : nullptr;
    }
    EG_PContent_Choice* Get_EG_PContent_Choice_Generator() override
    {
        // One run per attribute run over the text before the mark; text
        // without one is written without properties. Consecutive runs of a
        // tracked insertion, or of a deletion, go into one w:ins or w:del.
        if (m_at >= m_end)
            return nullptr;
        Span span = Next();
        if (span.mark == 0)
            return new EG_PContent_Choice_r(
                NewRunGenerator(m_context, span.start, span.end - span.start, span.properties, span.revision));
        const int mark = span.mark;
        std::vector<Span> spans{span};
        while (m_at < m_end)
        {
            const uint32_t at = m_at;
            span = Next();
            if (span.mark != mark)
            {
                m_at = at;
                break;
            }
            spans.push_back(span);
        }
        TrackChangeGenerator* change = new TrackChangeGenerator(m_context, std::move(spans));
        if (mark == 1)
            return new EG_PContent_Choice_ins(change);
        return new EG_PContent_Choice_del(change);
    }

private:
    // The span starting at the current offset, which moves to its end.
    Span Next()
    {
        SCEngine::SC_Story& story = *m_context.story;
        Span span;
        span.start = m_at;
        span.end = m_end;
        const ORX::Smart_ptr<SCEngine::SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(m_at);
        if (run && run->EndPos() > m_at)
        {
            if (run->EndPos() < span.end)
                span.end = run->EndPos();
            SCEngine::SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
            try
            {
                span.properties = table.Retrieve(run->PropertiesIndex());
                // The marks of a tracked change are on the untracked
                // properties; the run's own formatting may be tracked.
                const SCEngine::SC_CharacterProperties* original = table.Retrieve(run->OriginalPropertiesIndex());
                if (original->getRevisionMark() == SCEngine::kPropsOn)
                    span.mark = 1;
                else if (original->getRevisionMarkDelete() == SCEngine::kPropsOn)
                    span.mark = 2;
                span.revision.deleted = span.mark == 2;
                span.revision.propertiesChanged = run->IsTrackedPropertiesUsed();
            }
            catch (const CsException&)
            {
                span.properties = nullptr;
            }
        }
        else if (const ORX::Smart_ptr<SCEngine::SC_AttributeRun> next =
                     story.RunList().GetAttributeRunAfterTextOffset(m_at))
        {
            if (next->Anchor() > m_at && next->Anchor() < span.end)
                span.end = next->Anchor();
        }
        m_at = span.end;
        return span;
    }

    const ExportContext& m_context;
    uint32_t m_at;
    uint32_t m_end;
    const SC_ParagraphProperties* m_properties;
};

} // namespace

iCT_P_Generator* NewParagraphGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                                       const SC_ParagraphProperties* properties)
{
    return new ParagraphGenerator(context, anchor, length, properties);
}

iCT_PPr_Generator* NewParagraphPropertiesGenerator(const ExportContext& context,
                                                   const SC_ParagraphProperties& properties)
{
    return new ParagraphPropertiesGenerator(context, properties);
}

} } // namespace ORX::ZavOFilter
