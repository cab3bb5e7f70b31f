#include "openxml/docx/export/ParagraphGenerators.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ColourOf.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/CsException.h"
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/Opaque.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/OpaqueContent.h"
#include "openxml/docx/RevisionDate.h"
#include "openxml/docx/export/KeptChildren.h"
#include "openxml/docx/export/NumberingGenerators.h"
#include "openxml/docx/export/RunGenerators.h"
#include "openxml/docx/export/TableGenerators.h"
#include "openxml/docx/import/HyperlinkBuilders.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ORX { namespace ZavOFilter {

using namespace ZavO::WML;
using OfficeOpenXML::NamedNode;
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
        int32_t first = 0;
        if (!firstLine(first) || first >= 0)
            return ORX::ObjectOrNothing<unsigned int>();
        return static_cast<unsigned int>(-static_cast<int64_t>(first));
    }
    ORX::ObjectOrNothing<unsigned int> Get_firstLine_Attribute() override
    {
        int32_t first = 0;
        if (!firstLine(first) || first <= 0)
            return ORX::ObjectOrNothing<unsigned int>();
        return static_cast<unsigned int>(first);
    }

private:
    // The first line's offset from the left indent: a .doc of older Word
    // states it only in the older form, as it does the left indent.
    bool firstLine(int32_t& first) const
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        if (m_p.IsFirstLineLeadingIndentOverridden())
            first = m_p.GetFirstLineLeadingIndent();
        else if (w.isFirstLineLeftIndentOverridden())
            first = w.getFirstLineLeftIndent();
        else
            return false;
        return true;
    }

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
        if (m_alignment < 0) // a clearing stop has no leader
            return ORX::ObjectOrNothing<ST_TabTlc::Values>();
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

// w:tabs: first a clearing stop for each position the paragraph deletes
// from its style's stops and does not set again itself (without it the
// style's stop comes back in the .docx), then the paragraph's own stops.
class TabsGenerator : public iCT_Tabs_Generator
{
public:
    explicit TabsGenerator(const SC_ParagraphProperties& p)
    {
        const WrdParagraphProperties* word = p.getVeltrixObject();
        if (!word)
            return;
        const int16_t added = std::max<int16_t>(0, std::min<int16_t>(word->getNumberOfTabStopsAdded(), 64));
        const int16_t deleted = std::max<int16_t>(0, std::min<int16_t>(word->getNumberOfTabStopsDeleted(), 64));
        for (int16_t i = 0; i < deleted; ++i)
        {
            const int16_t at = word->getTabPositionDeleted(i);
            bool setAgain = false;
            for (int16_t k = 0; k < added && !setAgain; ++k)
                setAgain = word->getTabPositionAdded(k) == at;
            if (!setAgain)
                m_stops.push_back(Stop{kClear, 0, at});
        }
        for (int16_t i = 0; i < added; ++i)
        {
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
            m_stops.push_back(Stop{alignment, leader, word->getTabPositionAdded(i)});
        }
    }
    static bool HasStops(const WrdParagraphProperties* word)
    {
        return word && (word->getNumberOfTabStopsAdded() > 0 || word->getNumberOfTabStopsDeleted() > 0);
    }
    iCT_TabStop_Generator* Get_tab_Generator() override
    {
        if (m_at >= m_stops.size())
            return nullptr;
        const Stop& s = m_stops[m_at++];
        return new TabStopGenerator(s.alignment, s.leader, s.position);
    }

private:
    static const int32_t kClear = -1;
    struct Stop
    {
        int32_t alignment;
        int32_t leader;
        int16_t position;
    };
    std::vector<Stop> m_stops;
    size_t m_at = 0;
};

// w:numPr: the list's w:numId (0 for none) and the level.
class NumberingReferenceGenerator : public iCT_NumPr_Generator
{
public:
    NumberingReferenceGenerator(const ExportContext& context, const SC_ParagraphProperties& p)
        : m_context(context), m_p(p) {}
    ORX::ObjectOrNothing<int> Get_ilvl_Leaf() override
    {
        if (!m_p.getVeltrixObject()->isListLevelOverridden() || !m_p.IsInList())
            return ORX::ObjectOrNothing<int>();
        return static_cast<int>(m_p.GetListLevel() < 9 ? m_p.GetListLevel() : 0);
    }
    ORX::ObjectOrNothing<int> Get_numId_Leaf() override
    {
        if (!m_p.getVeltrixObject()->isIndexToListOverridden())
            return ORX::ObjectOrNothing<int>();
        if (!m_p.IsInList())
            return 0;
        if (!m_context.numberingIdsKnown)
        {
            m_context.numberingIds = NumberingIds(*m_context.document);
            m_context.numberingIdsKnown = true;
        }
        const uint32_t list = m_p.GetListFormatOverrideIndex();
        if (list == 0 || list > m_context.numberingIds.size())
            return 0;
        return static_cast<int>(m_context.numberingIds[list - 1]);
    }

private:
    const ExportContext& m_context;
    const SC_ParagraphProperties& m_p;
};

// Whether two property sets agree on what one child of w:pPr writes.
bool SameParagraphValue(unsigned int local, const SC_ParagraphProperties& a, const SC_ParagraphProperties& b)
{
    static const unsigned int pStyle = LocalNameCode("pStyle"), tabs = LocalNameCode("tabs"),
                              spacing = LocalNameCode("spacing"), ind = LocalNameCode("ind"), jc = LocalNameCode("jc"),
                              cnfStyle = LocalNameCode("cnfStyle"), numPr = LocalNameCode("numPr"),
                              keepNext = LocalNameCode("keepNext"), keepLines = LocalNameCode("keepLines"),
                              widowControl = LocalNameCode("widowControl"),
                              contextualSpacing = LocalNameCode("contextualSpacing"),
                              pageBreakBefore = LocalNameCode("pageBreakBefore"),
                              pBdr = LocalNameCode("pBdr"), shd = LocalNameCode("shd"), bidi = LocalNameCode("bidi"),
                              suppressAutoHyphens = LocalNameCode("suppressAutoHyphens"),
                              suppressLineNumbers = LocalNameCode("suppressLineNumbers"),
                              textAlignment = LocalNameCode("textAlignment"), outlineLvl = LocalNameCode("outlineLvl");
    const WrdParagraphProperties& x = *a.getVeltrixObject();
    const WrdParagraphProperties& y = *b.getVeltrixObject();
    if (local == pBdr)
        return x.isBorderTopOverridden() == y.isBorderTopOverridden() && x.getBorderTop() == y.getBorderTop() &&
               x.isBorderLeftOverridden() == y.isBorderLeftOverridden() && x.getBorderLeft() == y.getBorderLeft() &&
               x.isBorderBottomOverridden() == y.isBorderBottomOverridden() &&
               x.getBorderBottom() == y.getBorderBottom() &&
               x.isBorderRightOverridden() == y.isBorderRightOverridden() &&
               x.getBorderRight() == y.getBorderRight() &&
               x.isBorderBetweenOverridden() == y.isBorderBetweenOverridden() &&
               x.getBorderBetween() == y.getBorderBetween() &&
               x.isBorderBarOverridden() == y.isBorderBarOverridden() && x.getBorderBar() == y.getBorderBar();
    if (local == shd)
        return x.isShadingOverridden() == y.isShadingOverridden() && x.getShading() == y.getShading();
    if (local == keepNext)
        return x.isKeepFollowingParagraphOverridden() == y.isKeepFollowingParagraphOverridden() &&
               x.getKeepFollowingParagraph() == y.getKeepFollowingParagraph();
    if (local == keepLines)
        return x.isKeepOnOnePageOverridden() == y.isKeepOnOnePageOverridden() &&
               x.getKeepOnOnePage() == y.getKeepOnOnePage();
    if (local == widowControl)
        return x.isWidowedOverridden() == y.isWidowedOverridden() && x.getWidowed() == y.getWidowed();
    if (local == pageBreakBefore)
        return a.IsPageBreakBeforeOverridden() == b.IsPageBreakBeforeOverridden() &&
               a.GetPageBreakBefore() == b.GetPageBreakBefore();
    if (local == contextualSpacing)
        return x.isContextualSpacingOverridden() == y.isContextualSpacingOverridden() &&
               x.getContextualSpacing() == y.getContextualSpacing();
    if (local == bidi)
        return x.isBiDiOverridden() == y.isBiDiOverridden() && x.getBiDi() == y.getBiDi();
    if (local == suppressAutoHyphens)
        return x.isNoAutoHyphenateOverridden() == y.isNoAutoHyphenateOverridden() &&
               x.getNoAutoHyphenate() == y.getNoAutoHyphenate();
    if (local == suppressLineNumbers)
        return x.isNoLineNumberingOverridden() == y.isNoLineNumberingOverridden() &&
               x.getNoLineNumbering() == y.getNoLineNumbering();
    if (local == textAlignment)
        return x.isFontAlignmentOverridden() == y.isFontAlignmentOverridden() &&
               x.getFontAlignment() == y.getFontAlignment();
    if (local == outlineLvl)
        return x.isOutlineLevelOverridden() == y.isOutlineLevelOverridden() &&
               x.getOutlineLevel() == y.getOutlineLevel();
    if (local == numPr)
        return a.GetListFormatOverrideIndex() == b.GetListFormatOverrideIndex() &&
               a.GetListLevel() == b.GetListLevel() &&
               a.getVeltrixObject()->isIndexToListOverridden() == b.getVeltrixObject()->isIndexToListOverridden() &&
               a.getVeltrixObject()->isListLevelOverridden() == b.getVeltrixObject()->isListLevelOverridden();
    if (local == pStyle)
        return a.BaseStyleIndexOverridden() == b.BaseStyleIndexOverridden() &&
               (!a.BaseStyleIndexOverridden() || a.GetBaseStyleIndex() == b.GetBaseStyleIndex());
    if (local == jc)
        return a.JustificationOverridden() == b.JustificationOverridden() &&
               (!a.JustificationOverridden() || a.GetJustification() == b.GetJustification());
    if (local == ind)
        return a.IsLeadingIndentOverridden() == b.IsLeadingIndentOverridden() &&
               a.GetLeadingIndent() == b.GetLeadingIndent() &&
               a.IsLeftIndentOverridden() == b.IsLeftIndentOverridden() && a.GetLeftIndent() == b.GetLeftIndent() &&
               a.IsTrailingIndentOverridden() == b.IsTrailingIndentOverridden() &&
               a.GetTrailingIndent() == b.GetTrailingIndent() &&
               a.IsRightIndentOverridden() == b.IsRightIndentOverridden() &&
               a.GetRightIndent() == b.GetRightIndent() &&
               a.IsFirstLineLeadingIndentOverridden() == b.IsFirstLineLeadingIndentOverridden() &&
               a.GetFirstLineLeadingIndent() == b.GetFirstLineLeadingIndent();
    if (local == spacing)
        return a.IsSpaceBeforeOverridden() == b.IsSpaceBeforeOverridden() && a.GetSpaceBefore() == b.GetSpaceBefore() &&
               a.IsSpaceAfterOverridden() == b.IsSpaceAfterOverridden() && a.GetSpaceAfter() == b.GetSpaceAfter() &&
               a.IsLineSpacingOverridden() == b.IsLineSpacingOverridden() &&
               a.GetLineSpacing() == b.GetLineSpacing() && a.LineSpacingMethod() == b.LineSpacingMethod();
    if (local == tabs)
    {
        const WrdParagraphProperties* x = a.getVeltrixObject();
        const WrdParagraphProperties* y = b.getVeltrixObject();
        if (!x || !y || x->getNumberOfTabStopsAdded() != y->getNumberOfTabStopsAdded() ||
            x->getNumberOfTabStopsDeleted() != y->getNumberOfTabStopsDeleted())
            return false;
        for (int16_t i = 0; i < x->getNumberOfTabStopsAdded() && i < 64; ++i)
            if (x->getTabPositionAdded(i) != y->getTabPositionAdded(i) ||
                x->getTabDescriptorAdded(i) != y->getTabDescriptorAdded(i))
                return false;
        for (int16_t i = 0; i < x->getNumberOfTabStopsDeleted() && i < 64; ++i)
            if (x->getTabPositionDeleted(i) != y->getTabPositionDeleted(i))
                return false;
        return true;
    }
    if (local == cnfStyle)
        return a.GetCnfStyle() == b.GetCnfStyle();
    return false;
}

// The paragraph mark's character properties (w:pPr/w:rPr): the same
// children as a run's, asked of a run's properties generator.
#define ZV_MARK_PROPERTIES(X) X(Get_rStyle_Leaf) X(Get_rFonts_Generator) X(Get_b_Leaf) X(Get_bCs_Leaf) X(Get_i_Leaf)   \
    X(Get_iCs_Leaf) X(Get_caps_Leaf) X(Get_smallCaps_Leaf) X(Get_strike_Leaf) X(Get_dstrike_Leaf)                      \
    X(Get_outline_Leaf) X(Get_shadow_Leaf) X(Get_emboss_Leaf) X(Get_imprint_Leaf) X(Get_noProof_Leaf)                  \
    X(Get_snapToGrid_Leaf) X(Get_vanish_Leaf) X(Get_webHidden_Leaf) X(Get_color_Generator) X(Get_spacing_Leaf)         \
    X(Get_w_Leaf) X(Get_kern_Leaf) X(Get_position_Leaf) X(Get_sz_Leaf) X(Get_szCs_Leaf) X(Get_highlight_Leaf)          \
    X(Get_u_Generator) X(Get_effect_Leaf) X(Get_bdr_Generator) X(Get_shd_Generator) X(Get_fitText_Generator)           \
    X(Get_vertAlign_Leaf) X(Get_rtl_Leaf) X(Get_cs_Leaf) X(Get_em_Leaf) X(Get_lang_Generator)                          \
    X(Get_eastAsianLayout_Generator) X(Get_specVanish_Leaf) X(Get_oMath_Leaf)

// The tracked insertion or deletion of a paragraph mark read from a binary
// file: its author index names the author, its date is the mark's.
class MarkChangeGenerator : public iCT_TrackChange_Generator
{
public:
    MarkChangeGenerator(const ExportContext& context, uint16_t author, const WrdDateTime& date)
        : m_id(NextRevisionId(context)), m_date(RevisionDateText(date))
    {
        const std::vector<ORX::zvstring>& authors = context.document->RevisionAuthors();
        if (author < authors.size() && !authors[author].empty())
            m_author = authors[author];
    }
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return m_id; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return m_author; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_date_Attribute() override
    {
        return m_date.empty() ? ORX::ObjectOrNothing<ORX::zvstring>() : m_date;
    }

private:
    int m_id;
    ORX::zvstring m_author = ORX::zvstring(L"Zelvane");
    ORX::zvstring m_date;
};

// The paragraph properties before a change, written as a paragraph's are
// (always, even when they hold nothing).
iCT_PPrBase_Generator* NewFormerParagraphPropertiesGenerator(const ExportContext& context,
                                                            const SC_ParagraphProperties& former);

// A tracked change of a paragraph's formatting read from a binary file:
// its author and date, and the formatting before it where the paragraph
// keeps any beside the change's marks (else an empty w:pPr).
class ParagraphChangeGenerator : public iCT_PPrChange_Generator
{
public:
    ParagraphChangeGenerator(const ExportContext& context, uint16_t author, const WrdDateTime& date,
                             const SC_ParagraphProperties* former)
        : m_context(context), m_change(context, author, date)
    {
        if (former && former->getVeltrixObject())
        {
            m_former.reset(new SC_ParagraphProperties(*former));
            m_former->getVeltrixObject()->clearAllRevisionAttributes();
        }
    }
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return m_change.Get_id_Attribute(); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return m_change.Get_author_Attribute(); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_date_Attribute() override { return m_change.Get_date_Attribute(); }
    iCT_PPrBase_Generator* Get_pPr_Generator() override
    {
        return m_former ? NewFormerParagraphPropertiesGenerator(m_context, *m_former) : new EmptyProperties;
    }

private:
    class EmptyProperties : public iCT_PPrBase_Generator
    {
    public:
        bool ForceStart() override { return true; }
    };
    const ExportContext& m_context;
    MarkChangeGenerator m_change;
    std::unique_ptr<SC_ParagraphProperties> m_former;
};

class MarkPropertiesGenerator : public iCT_ParaRPr_Generator
{
public:
    MarkPropertiesGenerator(iCT_RPr_Generator* run, const ExportContext& context, const SC_CharacterProperties& mark)
        : m_run(run), m_context(context), m_mark(mark)
    {
    }
#define ZV_MARK_FORWARD(name)                                                                                          \
    auto name()->decltype(std::declval<iCT_RPrOriginal_Generator&>().name()) override { return m_run->name(); }
    ZV_MARK_PROPERTIES(ZV_MARK_FORWARD)
#undef ZV_MARK_FORWARD
    // The mark inserted or deleted in a tracked change (a .doc marks it
    // "on" or "the opposite of the style").
    iCT_TrackChange_Generator* Get_ins_Generator() override
    {
        const WrdCharacterProperties* word = m_mark.getVeltrixObject();
        return word && marked(m_mark.getRevisionMark()) && !marked(m_mark.getRevisionMarkDelete())
                   ? new MarkChangeGenerator(m_context, word->getIndexToAuthorIDOfRevisionEdit(),
                                             word->getRevisionEdit())
                   : nullptr;
    }
    iCT_TrackChange_Generator* Get_del_Generator() override
    {
        const WrdCharacterProperties* word = m_mark.getVeltrixObject();
        return word && marked(m_mark.getRevisionMarkDelete())
                   ? new MarkChangeGenerator(m_context, word->getIndexToAuthorIDOfRevisionDelete(),
                                             word->getRevisionDelete())
                   : nullptr;
    }

private:
    static bool marked(SCEngine::PropsModifier_t v)
    {
        return v == SCEngine::kPropsOn || v == SCEngine::kPropsOppositeOfBase;
    }

    std::unique_ptr<iCT_RPr_Generator> m_run;
    const ExportContext& m_context;
    const SC_CharacterProperties& m_mark;
};
#undef ZV_MARK_PROPERTIES

class ParagraphPropertiesGenerator : public iCT_PPr_Generator
{
public:
    ParagraphPropertiesGenerator(const ExportContext& context, const SC_ParagraphProperties& p,
                                 const OfficeOpenXML::XmlNode* section, const SC_CharacterProperties* mark,
                                 const SC_ParagraphProperties* former = nullptr)
        : m_context(context), m_p(p), m_section(section), m_mark(mark), m_former(former),
          m_kept(layout())
    {
    }
    // The mark's own formatting, which sets the height of an empty
    // paragraph's line; written for a document of another format whose
    // style sheet the save writes (a .doc's). A package's is kept with the
    // paragraph's properties.
    iCT_ParaRPr_Generator* Get_rPr_Generator() override
    {
        if (!m_mark || !m_context.styleIds || m_kept.Covers(LocalNameCode("rPr")) ||
            DocxRecordOf(*m_context.document))
            return nullptr;
        iCT_RPr_Generator* run = NewRunPropertiesGenerator(m_context, *m_mark);
        return run ? new MarkPropertiesGenerator(run, m_context, *m_mark) : nullptr;
    }
    // A tracked change of the formatting, marked on the formatting shown
    // (a package's is kept with the paragraph's properties).
    iCT_PPrChange_Generator* Get_pPrChange_Generator() override
    {
        const WrdParagraphProperties* word = m_p.getVeltrixObject();
        if (!word || !word->getOverridden().RevisionMark || !word->getRevisionMark() ||
            m_kept.Covers(LocalNameCode("pPrChange")) || DocxRecordOf(*m_context.document))
            return nullptr;
        return new ParagraphChangeGenerator(m_context, word->getAuthorIDForRevision(), word->getDttmRevisionMark(),
                                            m_former);
    }
    const OfficeOpenXML::NamedNode* Get_unknown_Node(int row) override { return m_kept.Next(row); }
    int NextUnknownRow(int row) override { return m_kept.NextRow(row); }
    // An element read empty is written empty.
    bool ForceStart() override { return !m_p.GetKeptXml().Empty() || m_section; }
    iCT_SectPr_Generator* Get_sectPr_Generator() override
    {
        return m_section ? new OfficeOpenXML::OpaqueGenerator<iCT_SectPr_Generator>(*m_section) : nullptr;
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_pStyle_Leaf() override
    {
        static const unsigned int local = LocalNameCode("pStyle");
        if (!m_p.BaseStyleIndexOverridden() || m_kept.Covers(local))
            return ORX::ObjectOrNothing<ORX::zvstring>();
        ORX::zvstring id = StyleIdOf(m_context, m_p.GetBaseStyleIndex());
        return id.empty() ? ORX::ObjectOrNothing<ORX::zvstring>() : ORX::ObjectOrNothing<ORX::zvstring>(id);
    }
    iCT_NumPr_Generator* Get_numPr_Generator() override
    {
        static const unsigned int local = LocalNameCode("numPr");
        const WrdParagraphProperties* word = m_p.getVeltrixObject();
        if (m_kept.Covers(local) || !word || (!word->isIndexToListOverridden() && !word->isListLevelOverridden()))
            return nullptr;
        return new NumberingReferenceGenerator(m_context, m_p);
    }
    iCT_Tabs_Generator* Get_tabs_Generator() override
    {
        static const unsigned int local = LocalNameCode("tabs");
        if (m_kept.Covers(local))
            return nullptr;
        const WrdParagraphProperties* word = m_p.getVeltrixObject();
        return TabsGenerator::HasStops(word) ? new TabsGenerator(m_p) : nullptr;
    }
    iCT_Spacing_Generator* Get_spacing_Generator() override
    {
        static const unsigned int local = LocalNameCode("spacing");
        if (m_kept.Covers(local))
            return nullptr;
        if (!m_p.IsSpaceBeforeOverridden() && !m_p.IsSpaceAfterOverridden() && !m_p.IsLineSpacingOverridden())
            return nullptr;
        return new SpacingGenerator(m_p);
    }
    iCT_Ind_Generator* Get_ind_Generator() override
    {
        static const unsigned int local = LocalNameCode("ind");
        return m_kept.Covers(local) ? nullptr : new IndentGenerator(m_p);
    }
    // The keeps and the page break a .doc paragraph or style sets.
    ORX::ObjectOrNothing<bool> Get_keepNext_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        return flag(LocalNameCode("keepNext"), w.isKeepFollowingParagraphOverridden(), w.getKeepFollowingParagraph());
    }
    ORX::ObjectOrNothing<bool> Get_keepLines_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        return flag(LocalNameCode("keepLines"), w.isKeepOnOnePageOverridden(), w.getKeepOnOnePage());
    }
    // Widow and orphan control where a .doc paragraph or style sets it (on
    // by the defaults the styles part writes for a .doc).
    ORX::ObjectOrNothing<bool> Get_widowControl_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        return flag(LocalNameCode("widowControl"), w.isWidowedOverridden(), w.getWidowed() != 0);
    }
    // No space between paragraphs of the same style, where a .doc
    // paragraph or style asks for it.
    ORX::ObjectOrNothing<bool> Get_bidi_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        return flag(LocalNameCode("bidi"), w.isBiDiOverridden(), w.getBiDi() != 0);
    }
    ORX::ObjectOrNothing<bool> Get_suppressAutoHyphens_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        return flag(LocalNameCode("suppressAutoHyphens"), w.isNoAutoHyphenateOverridden(), w.getNoAutoHyphenate() != 0);
    }
    ORX::ObjectOrNothing<bool> Get_suppressLineNumbers_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        return flag(LocalNameCode("suppressLineNumbers"), w.isNoLineNumberingOverridden(), w.getNoLineNumbering() != 0);
    }
    // The font alignment: the .doc codes are the kinds in their order.
    ORX::ObjectOrNothing<ST_TextAlignment::Values> Get_textAlignment_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        const int code = static_cast<int>(w.getFontAlignment());
        if (!w.isFontAlignmentOverridden() || code < 0 || code > static_cast<int>(ST_TextAlignment::auto_) ||
            m_kept.Covers(LocalNameCode("textAlignment")))
            return ORX::ObjectOrNothing<ST_TextAlignment::Values>();
        return static_cast<ST_TextAlignment::Values>(code);
    }
    // A heading level 0 to 8 (9, body text, is the default).
    ORX::ObjectOrNothing<int> Get_outlineLvl_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        if (!w.isOutlineLevelOverridden() || w.getOutlineLevel() > 9 || m_kept.Covers(LocalNameCode("outlineLvl")))
            return ORX::ObjectOrNothing<int>();
        return static_cast<int>(w.getOutlineLevel());
    }
    ORX::ObjectOrNothing<bool> Get_contextualSpacing_Leaf() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        return flag(LocalNameCode("contextualSpacing"), w.isContextualSpacingOverridden(),
                    w.getContextualSpacing() != 0);
    }
    ORX::ObjectOrNothing<bool> Get_pageBreakBefore_Leaf() override
    {
        return flag(LocalNameCode("pageBreakBefore"), m_p.IsPageBreakBeforeOverridden(), m_p.GetPageBreakBefore());
    }
    // The paragraph's border lines, each side that has one with its
    // distance from the text in points.
    iCT_PBdr_Generator* Get_pBdr_Generator() override
    {
        static const unsigned int local = LocalNameCode("pBdr");
        if (m_kept.Covers(local))
            return nullptr;
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        const struct
        {
            const char* side;
            bool set;
            const WrdBorder& border;
        } sides[] = {{"top", w.isBorderTopOverridden(), w.getBorderTop()},
                     {"left", w.isBorderLeftOverridden(), w.getBorderLeft()},
                     {"bottom", w.isBorderBottomOverridden(), w.getBorderBottom()},
                     {"right", w.isBorderRightOverridden(), w.getBorderRight()},
                     {"between", w.isBorderBetweenOverridden(), w.getBorderBetween()}};
        m_borders.reset(new OfficeOpenXML::XmlNode());
        for (const auto& s : sides)
        {
            if (!s.set || s.border.borderType == 0 || s.border.borderType == WrdBorder::kNilBorder)
                continue;
            const SC_Border line(s.border);
            OfficeOpenXML::XmlNode e = WriteBorderLine(line);
            e.Attributes().emplace_back(WmlName("space"), TextOf(std::to_string(s.border.space).c_str()));
            m_borders->Children().emplace_back(WmlName(s.side), std::move(e));
        }
        if (m_borders->Children().empty())
            return nullptr;
        return new OfficeOpenXML::OpaqueGenerator<iCT_PBdr_Generator>(*m_borders);
    }
    // The frame a .doc paragraph stands in: its anchors, position (a
    // negative position one of the alignments Word codes so), width,
    // height, wrapping and distance from the text. A paragraph whose kept
    // properties hold a w:framePr has it written from there.
    iCT_FramePr_Generator* Get_framePr_Generator() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        const bool framed = w.isHorizontalPlacementOverridden() || w.isVerticalPlacementOverridden() ||
                            w.isWidthOverridden() || w.isHorizontalPositionOverridden() ||
                            w.isVerticalPositionOverridden() || w.isWrapCodeOverridden() ||
                            w.isAbsoluteHeightOverridden();
        // A table's paragraphs state the position of the table they make
        // up so: no frame of their own.
        if (!framed || m_p.IsInTable() || keptHas(LocalNameCode("framePr")))
            return nullptr;
        m_frame.reset(new OfficeOpenXML::XmlNode());
        auto& attributes = m_frame->Attributes();
        const auto add = [&attributes](const char* name, const std::string& value) {
            attributes.emplace_back(WmlName(name), TextOf(value.c_str()));
        };
        if (w.getWidth() > 0)
            add("w", std::to_string(w.getWidth()));
        // The height's low 15 bits; the high one says "at least".
        const uint16_t height = w.getAbsoluteHeight();
        if (height & 0x7FFF)
        {
            add("h", std::to_string(height & 0x7FFF));
            add("hRule", height & 0x8000 ? "atLeast" : "exact");
        }
        if (w.getVerticalDistanceFromText() > 0)
            add("vSpace", std::to_string(w.getVerticalDistanceFromText()));
        if (w.getHorizontalDistanceFromText() > 0)
            add("hSpace", std::to_string(w.getHorizontalDistanceFromText()));
        static const char* const kWraps[] = {"auto", "notBeside", "around", "none", "tight", "through"};
        if (w.isWrapCodeOverridden() && w.getWrapCode() < 6)
            add("wrap", kWraps[w.getWrapCode()]);
        static const char* const kVertical[] = {"margin", "page", "text"};
        static const char* const kHorizontal[] = {"text", "margin", "page"};
        const int32_t vertical = w.getVerticalPosition(), horizontal = w.getHorizontalPosition();
        add("vAnchor", vertical >= 0 && vertical < 3 ? kVertical[vertical] : "margin");
        add("hAnchor", horizontal >= 0 && horizontal < 3 ? kHorizontal[horizontal] : "text");
        static const char* const kXAligns[] = {"center", "right", "inside", "outside"};
        static const char* const kYAligns[] = {"top", "center", "bottom", "inside", "outside"};
        const int32_t x = w.getHorizontalPlacement(), y = w.getVerticalPlacement();
        if (x < 0 && x % 4 == 0 && x >= -16)
            add("xAlign", kXAligns[-x / 4 - 1]);
        else if (x != 0)
            add("x", std::to_string(x));
        if (y < 0 && y % 4 == 0 && y >= -20)
            add("yAlign", kYAligns[-y / 4 - 1]);
        else if (y != 0)
            add("y", std::to_string(y));
        return new OfficeOpenXML::OpaqueGenerator<iCT_FramePr_Generator>(*m_frame);
    }
    // The paragraph's shading: pattern, its colour and the fill under it.
    // A paragraph whose kept w:shd still gives the model's shading has it
    // written from there.
    iCT_Shd_Generator* Get_shd_Generator() override
    {
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        if (!w.isShadingOverridden() || w.getShading().pattern == WrdShading::kNilPattern ||
            m_kept.Covers(LocalNameCode("shd")))
            return nullptr;
        m_shading.reset(new OfficeOpenXML::XmlNode(WriteShading(w.getShading())));
        return new OfficeOpenXML::OpaqueGenerator<iCT_Shd_Generator>(*m_shading);
    }
    ORX::ObjectOrNothing<ST_Jc::Values> Get_jc_Leaf() override
    {
        static const unsigned int local = LocalNameCode("jc");
        // A .doc may state the alignment only in its newer form, which
        // GetJustification reads when the older one is not set.
        const WrdParagraphProperties& w = *m_p.getVeltrixObject();
        const bool set = m_p.JustificationOverridden() ||
                         (w.isJustificationV8Overridden() && !m_p.IsBiDiOverridden());
        if (!set || m_kept.Covers(local))
            return ORX::ObjectOrNothing<ST_Jc::Values>();
        switch (m_p.GetJustification())
        {
        case 1:
            return ST_Jc::center;
        case 2:
            return ST_Jc::right;
        case 3:
            return ST_Jc::both;
        case 4:
            return ST_Jc::distribute;
        case 5:
            return ST_Jc::mediumKashida;
        case 7:
            return ST_Jc::highKashida;
        case 8:
            return ST_Jc::lowKashida;
        default:
            return ST_Jc::left;
        }
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_cnfStyle_Leaf() override
    {
        static const unsigned int local = LocalNameCode("cnfStyle");
        if (!m_p.IsInTable() || m_p.GetCnfStyle().empty() || m_kept.Covers(local))
            return ORX::ObjectOrNothing<ORX::zvstring>();
        return m_p.GetCnfStyle();
    }

private:
    // Whether the paragraph's kept properties hold a child of that name
    // (written as read through the unknown slots).
    bool keptHas(unsigned int local) const
    {
        for (const OfficeOpenXML::NamedNode& c : m_p.GetKeptXml().Children())
            if (c.first.GetLocalName() == local && IsWml(c.first))
                return true;
        return false;
    }
    ORX::ObjectOrNothing<bool> flag(unsigned int local, bool set, bool value)
    {
        if (!set || m_kept.Covers(local))
            return ORX::ObjectOrNothing<bool>();
        return ORX::ObjectOrNothing<bool>(value);
    }

    const ExportContext& m_context;
    const SC_ParagraphProperties& m_p;
    const OfficeOpenXML::XmlNode* m_section;
    const SC_CharacterProperties* m_mark;
    // The formatting before a tracked change (null: none kept).
    const SC_ParagraphProperties* m_former;
    std::unique_ptr<SC_ParagraphProperties> m_read;
    // The border lines and shading written, kept while the writer writes
    // them.
    std::unique_ptr<OfficeOpenXML::XmlNode> m_borders;
    std::unique_ptr<OfficeOpenXML::XmlNode> m_shading;
    std::unique_ptr<OfficeOpenXML::XmlNode> m_frame;
    // Where the kept children go: made once per interned set, as what
    // decides it (the same values) is.
    std::shared_ptr<const KeptLayout> layout()
    {
        if (m_p.GetKeptXml().Children().empty())
            return KeptChildren::Layout(m_p.GetKeptXml(), kParagraphPropertyRows, nullptr, nullptr);
        std::shared_ptr<const KeptLayout>& placed =
            m_context.keptLayouts[std::make_pair(static_cast<const void*>(&m_p), false)];
        if (placed)
            return placed;
        const auto modelled = [](unsigned int local) {
            // The pagination flags too: a kept one stands in for the
            // model's while the model holds its value.
            static const unsigned int rows[] = {LocalNameCode("pStyle"), LocalNameCode("keepNext"),
                                                LocalNameCode("keepLines"), LocalNameCode("widowControl"),
                                                LocalNameCode("contextualSpacing"),
                                                LocalNameCode("pageBreakBefore"), LocalNameCode("pBdr"),
                                                LocalNameCode("shd"), LocalNameCode("tabs"),
                                                LocalNameCode("spacing"), LocalNameCode("ind"),
                                                LocalNameCode("jc"), LocalNameCode("cnfStyle"),
                                                LocalNameCode("numPr"), LocalNameCode("bidi"),
                                                LocalNameCode("suppressAutoHyphens"),
                                                LocalNameCode("suppressLineNumbers"),
                                                LocalNameCode("textAlignment"), LocalNameCode("outlineLvl")};
            return std::find(std::begin(rows), std::end(rows), local) != std::end(rows);
        };
        const auto same = [this](unsigned int local) {
            // What the kept element gave on reading, against the model now;
            // once per interned set.
            const auto key = std::make_pair(static_cast<const void*>(&m_p), local);
            const auto known = m_context.keptSame.find(key);
            if (known != m_context.keptSame.end())
                return known->second;
            if (!m_read)
            {
                m_read.reset(new SC_ParagraphProperties);
                ReadParagraphProperties(m_p.GetKeptXml().Children(), *m_read, m_context.document);
            }
            const bool result = SameParagraphValue(local, *m_read, m_p);
            m_context.keptSame[key] = result;
            return result;
        };
        placed = KeptChildren::Layout(m_p.GetKeptXml(), kParagraphPropertyRows, modelled, same);
        return placed;
    }
    KeptChildren m_kept;
};

// w:pPrChange's w:pPr: written even when it holds nothing.
class FormerParagraphPropertiesGenerator : public ParagraphPropertiesGenerator
{
public:
    FormerParagraphPropertiesGenerator(const ExportContext& context, const SC_ParagraphProperties& former)
        : ParagraphPropertiesGenerator(context, former, nullptr, nullptr)
    {
    }
    bool ForceStart() override { return true; }
};

iCT_PPrBase_Generator* NewFormerParagraphPropertiesGenerator(const ExportContext& context,
                                                            const SC_ParagraphProperties& former)
{
    return new FormerParagraphPropertiesGenerator(context, former);
}

typedef ORX::OfficeOpenXML::RecordedChoice<EG_PContent_Choice, EG_PContent_Visitor> KeptContentChoice;
typedef ORX::OfficeOpenXML::RecordedChoice<EG_ContentRunContent_Choice, EG_ContentRunContent_Visitor>
    KeptRunContentChoice;

// One span of a paragraph's text with one set of character properties.
struct Span
{
    uint32_t start = 0;
    uint32_t end = 0;
    const SCEngine::SC_CharacterProperties* properties = nullptr;
    // 0 untracked, 1 a tracked insertion, 2 a tracked deletion.
    int mark = 0;
    // The w:ins or w:del read that the run names (0: none kept); for a
    // document from a binary file, the change's author index.
    uint16_t group = 0;
    // The untracked properties, which carry the change's date.
    const SCEngine::SC_CharacterProperties* original = nullptr;
    RunRevision revision;
};

// The attributes kept for a tracked change's group number, or null.
const DocxRevision* RevisionOf(const ExportContext& context, uint16_t group)
{
    const DocxDocumentRecord* record = DocxRecordOf(*context.document);
    if (!group || !record || group > record->revisions.size())
        return nullptr;
    return &record->revisions[group - 1];
}

// Whether two runs' tracked changes are written as one element: of the
// same w:ins or w:del read, or of ones with the same attributes.
bool SameRevision(const ExportContext& context, uint16_t a, uint16_t b)
{
    if (a == b)
        return true;
    const DocxRevision* x = RevisionOf(context, a);
    const DocxRevision* y = RevisionOf(context, b);
    return x && y && *x == *y;
}

// The date a tracked change not read from a .docx carries on its untracked
// properties, as written; empty when it has none.
ORX::zvstring BinaryRevisionDate(const Span& span)
{
    if (!span.original || !span.original->getVeltrixObject())
        return ORX::zvstring();
    const WrdCharacterProperties& marks = *span.original->getVeltrixObject();
    return RevisionDateText(span.mark == 2 ? marks.getRevisionDelete() : marks.getRevisionEdit());
}

// Whether a run joins the tracked change begun by first: a change read from
// a .docx keeps its own date; one from a binary file (an author index) is
// one element only while the runs' dates agree.
bool SameRevisionDate(const ExportContext& context, const Span& first, const Span& span)
{
    if (RevisionOf(context, first.group) || RevisionOf(context, span.group))
        return true;
    return BinaryRevisionDate(first) == BinaryRevisionDate(span);
}

// Whether every character of the span is a note's or comment's mark that
// is written as its own element (the span's run would be empty).
bool OnlyNoteMarks(const ExportContext& context, const Span& span)
{
    if (!context.noteMarks || span.end <= span.start)
        return false;
    const auto first = context.noteMarks->lower_bound(span.start);
    return first != context.noteMarks->end() && *first == span.start &&
           static_cast<uint32_t>(std::distance(first, context.noteMarks->lower_bound(span.end))) ==
               span.end - span.start;
}

// The runs of one tracked insertion or deletion, each a w:r, with the id,
// author and date read; a change without them gets the next free id and, as
// its author, the document's name for the run's author index (a .doc's
// revision author) or else the program's name.
class TrackChangeGenerator : public iCT_RunTrackChange_Generator
{
public:
    // kept: the elements read inside the change, each with the number of
    // its runs before it.
    TrackChangeGenerator(const ExportContext& context, std::vector<Span>&& spans,
                         std::vector<std::pair<size_t, const NamedNode*>>&& kept = {})
        : m_context(context), m_spans(std::move(spans)), m_kept(std::move(kept))
    {
        m_revision = RevisionOf(context, m_spans.front().group);
        m_id = m_revision && m_revision->hasId ? m_revision->id : NextRevisionId(context);
    }
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return m_id; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override
    {
        if (m_revision && m_revision->hasAuthor)
            return m_revision->author;
        const std::vector<ORX::zvstring>& authors = m_context.document->RevisionAuthors();
        const uint16_t index = m_spans.front().group;
        if (!m_revision && index < authors.size() && !authors[index].empty())
            return authors[index];
        return ORX::zvstring(L"Zelvane");
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_date_Attribute() override
    {
        if (m_revision && m_revision->hasDate)
            return m_revision->date;
        // A change not read from a .docx: the date its runs carry.
        if (!m_revision)
        {
            const ORX::zvstring date = BinaryRevisionDate(m_spans.front());
            if (!date.empty())
                return date;
        }
        return ORX::ObjectOrNothing<ORX::zvstring>();
    }
    EG_ContentRunContent_Choice* Get_EG_ContentRunContent_Choice_Generator() override
    {
        if (m_keptAt < m_kept.size() && m_kept[m_keptAt].first <= m_at)
            return new KeptRunContentChoice(*m_kept[m_keptAt++].second);
        if (m_at >= m_spans.size())
            return nullptr;
        while (m_at + 1 < m_spans.size() && OnlyNoteMarks(m_context, m_spans[m_at]))
            ++m_at;
        const Span& s = m_spans[m_at++];
        return new EG_ContentRunContent_Choice_r(
            NewRunGenerator(m_context, s.start, s.end - s.start, s.properties, s.revision));
    }

private:
    const ExportContext& m_context;
    const DocxRevision* m_revision = nullptr;
    int m_id = 0;
    std::vector<Span> m_spans;
    size_t m_at = 0;
    std::vector<std::pair<size_t, const NamedNode*>> m_kept;
    size_t m_keptAt = 0;
};

// The content of a paragraph, hyperlink or simple field: runs over the text
// of [start, end), each kept element, marker and field character at its
// offset, and the hyperlinks and simple fields that lie inside, each around
// the content of its own walk. A walk over a paragraph writes what stands at
// its mark's offset too; one over a hyperlink or field only what was read
// inside it there.
class ContentWalk
{
public:
    ContentWalk(const ExportContext& context, uint32_t start, uint32_t end, const SCEngine::SC_OpaqueRun* own)
        : m_context(context), m_at(start), m_start(start), m_end(end), m_own(own)
    {
        if (const StoryContent* content = context.content)
        {
            m_entry = std::lower_bound(content->inlines.begin(), content->inlines.end(), start,
                                       [](const InlineEntry& e, uint32_t o) { return e.offset < o; }) -
                      content->inlines.begin();
            m_nested = std::lower_bound(content->nested.begin(), content->nested.end(), start,
                                        [](const NestedContent& n, uint32_t o) { return n.anchor < o; }) -
                       content->nested.begin();
        }
    }

    EG_PContent_Choice* Next()
    {
        // A run that holds only note marks (written as their elements) is
        // left out rather than written empty.
        for (;;)
        {
            bool skipped = false;
            EG_PContent_Choice* choice = step(skipped);
            if (!skipped)
                return choice;
        }
    }

private:
    EG_PContent_Choice* step(bool& skipped)
    {
        const NestedContent* nested = nestedAt(m_at);
        // Elements kept from inside a tracked change, with the number of the
        // change's runs before each.
        std::vector<std::pair<size_t, const NamedNode*>> kept;
        if (const InlineEntry* entry = entryAt(m_at, nested))
        {
            if (entry->fieldRun)
            {
                entry->done = true;
                return new EG_PContent_Choice_r(NewFieldRunGenerator(m_context, *entry->node, entry->propertiesAt));
            }
            if (!entry->change || nested || m_at >= m_end || !changeStartsHere(entry->changeKind, entry->change))
            {
                entry->done = true;
                // Written whole, it stands for the text it covers; edited,
                // it goes around that text as it now is.
                if (entry->covers && entry->offset == m_at && m_at + entry->covers <= m_end)
                {
                    const uint32_t from = m_at;
                    m_at += entry->covers;
                    if (entry->edited)
                    {
                        std::shared_ptr<ContentWalk> inner(new ContentWalk(m_context, from, m_at, m_own));
                        return NewEditedRunsControlChoice(*entry->node, [inner]() { return inner->Next(); });
                    }
                }
                return new KeptContentChoice(*entry->node);
            }
            // Read inside the change before its first run: the change's
            // element opens here, unless something else stands here too.
            std::vector<const InlineEntry*> taken;
            const InlineEntry* e = entry;
            for (; e && e->change == entry->change && e->changeKind == entry->changeKind; e = entryAt(m_at, nullptr))
            {
                e->done = true;
                taken.push_back(e);
            }
            if (e)
            {
                for (const InlineEntry* t : taken)
                    t->done = false;
                entry->done = true;
                return new KeptContentChoice(*entry->node);
            }
            for (const InlineEntry* t : taken)
                kept.emplace_back(0, t->node);
        }
        if (nested)
        {
            nested->done = true;
            m_at = nested->end;
            return nestedChoice(*nested);
        }
        if (m_at >= m_end)
            return nullptr;
        Span span = NextSpan();
        if (span.mark == 0 && OnlyNoteMarks(m_context, span))
        {
            skipped = true;
            return nullptr;
        }
        if (span.mark == 0)
            return new EG_PContent_Choice_r(
                NewRunGenerator(m_context, span.start, span.end - span.start, span.properties, span.revision));
        // Consecutive runs of one tracked insertion, or deletion, go into
        // one w:ins or w:del (of one date).
        const int mark = span.mark;
        const uint16_t group = span.group;
        std::vector<Span> spans{span};
        for (;;)
        {
            // Elements kept from inside this change go into it again.
            while (const InlineEntry* entry = entryAt(m_at, nullptr))
            {
                if (!entry->change || entry->changeKind != mark || entry->change != group)
                    break;
                entry->done = true;
                kept.emplace_back(spans.size(), entry->node);
            }
            if (m_at >= m_end || entryAt(m_at, nullptr) || nestedAt(m_at))
                break;
            const uint32_t at = m_at;
            span = NextSpan();
            if (span.mark != mark || !SameRevision(m_context, group, span.group) ||
                !SameRevisionDate(m_context, spans.front(), span))
            {
                m_at = at;
                break;
            }
            spans.push_back(span);
        }
        const DocxRevision* read = RevisionOf(m_context, group);
        const bool move = read && read->move;
        TrackChangeGenerator* change = new TrackChangeGenerator(m_context, std::move(spans), std::move(kept));
        if (mark == 1)
            return move ? static_cast<EG_PContent_Choice*>(new EG_PContent_Choice_moveTo(change))
                        : new EG_PContent_Choice_ins(change);
        return move ? static_cast<EG_PContent_Choice*>(new EG_PContent_Choice_moveFrom(change))
                    : new EG_PContent_Choice_del(change);
    }

    EG_PContent_Choice* nestedChoice(const NestedContent& nested);

    // Whether the text at the current offset begins with a run of the
    // tracked change (kind 1 insertion, 2 deletion; its number).
    bool changeStartsHere(int kind, uint16_t change)
    {
        const uint32_t at = m_at;
        const Span next = NextSpan();
        m_at = at;
        return next.mark == kind && next.group == change;
    }

    // Whether the entry was read inside the nested run (or one inside it).
    static bool within(const InlineEntry& e, const NestedContent& n)
    {
        return e.inside && (e.inside == n.run || (e.inside->Anchor() >= n.anchor && e.inside->EndPos() <= n.end));
    }
    bool eligible(const InlineEntry& e) const
    {
        if (e.offset < m_start || e.offset > m_end)
            return false;
        if (e.offset < m_end || !m_own)
            return true;
        // At a hyperlink's or field's end: only what was read inside it.
        const NestedContent self{m_start, m_end, m_own, false};
        return within(e, self);
    }

    // The entry to write at the offset, before the nested run starting
    // there when it was read outside it; null when none.
    const InlineEntry* entryAt(uint32_t offset, const NestedContent* nested)
    {
        if (!m_context.content)
            return nullptr;
        const std::vector<InlineEntry>& inlines = m_context.content->inlines;
        while (m_entry < inlines.size() && inlines[m_entry].done)
            ++m_entry;
        for (size_t i = m_entry; i < inlines.size() && inlines[i].offset <= offset; ++i)
        {
            const InlineEntry& e = inlines[i];
            if (e.done || !eligible(e))
                continue;
            if (nested && e.offset == offset && within(e, *nested))
                continue;
            return &e;
        }
        return nullptr;
    }

    // The hyperlink or simple field that starts at the offset and lies
    // inside this walk's text, not yet written; null when none.
    const NestedContent* nestedAt(uint32_t offset)
    {
        if (!m_context.content)
            return nullptr;
        const std::vector<NestedContent>& nested = m_context.content->nested;
        while (m_nested < nested.size() && (nested[m_nested].done || nested[m_nested].anchor < offset))
            ++m_nested;
        for (size_t i = m_nested; i < nested.size() && nested[i].anchor == offset; ++i)
        {
            const NestedContent& n = nested[i];
            // An empty one at a hyperlink's or field's end follows it.
            if (n.done || n.run == m_own || n.end > m_end || (m_own && n.anchor == m_end))
                continue;
            return &n;
        }
        return nullptr;
    }

    // The offset where the next entry or nested run after the current
    // offset stands, or the end.
    uint32_t nextStop() const
    {
        uint32_t stop = m_end;
        if (const StoryContent* content = m_context.content)
        {
            for (size_t i = m_entry; i < content->inlines.size() && content->inlines[i].offset < stop; ++i)
                if (!content->inlines[i].done && content->inlines[i].offset > m_at)
                {
                    stop = content->inlines[i].offset;
                    break;
                }
            for (size_t i = m_nested; i < content->nested.size() && content->nested[i].anchor < stop; ++i)
                if (!content->nested[i].done && content->nested[i].anchor > m_at && content->nested[i].end <= m_end)
                {
                    stop = content->nested[i].anchor;
                    break;
                }
        }
        return stop;
    }

    // The span starting at the current offset, which moves to its end (at
    // most to the next entry or nested run).
    Span NextSpan()
    {
        SCEngine::SC_Story& story = *m_context.story;
        Span span;
        span.start = m_at;
        span.end = nextStop();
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
                span.original = original;
                // A .doc marks a change as "the opposite of the style"
                // (no style marks one) as often as "on".
                const auto marked = [](SCEngine::PropsModifier_t v) {
                    return v == SCEngine::kPropsOn || v == SCEngine::kPropsOppositeOfBase;
                };
                if (marked(original->getRevisionMark()))
                {
                    span.mark = 1;
                    span.group = original->getVeltrixObject()->getIndexToAuthorIDOfRevisionEdit();
                }
                else if (marked(original->getRevisionMarkDelete()))
                {
                    span.mark = 2;
                    span.group = original->getVeltrixObject()->getIndexToAuthorIDOfRevisionDelete();
                }
                // Text moved away is written as it reads (w:t), not as
                // deleted text.
                const DocxRevision* read = span.mark == 2 ? RevisionOf(m_context, span.group) : nullptr;
                span.revision.deleted = span.mark == 2 && !(read && read->move);
                // A change of formatting is tracked, or marked on the
                // formatting shown (as a .doc LibreOffice wrote holds one).
                const WrdCharacterProperties* shown = span.properties->getVeltrixObject();
                span.revision.propertiesChanged =
                    run->IsTrackedPropertiesUsed() ||
                    (shown && shown->getOverridden().RevisionProperties && shown->getRevisionProperties());
                // The formatting before a tracked change, where the run
                // keeps any beside its marks.
                if (run->IsTrackedPropertiesUsed() && original->getVeltrixObject())
                {
                    std::unique_ptr<WrdCharacterProperties> settings(original->getVeltrixObject()->clone());
                    settings->clearAllRevisionAttributes();
                    if (settings->isAnythingOverridden())
                        span.revision.former = original;
                }
            }
            catch (const CsException&)
            {
                span.properties = nullptr;
            }
            if (span.properties)
                joinInlinePlaceholders(span, *run);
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

    // Whether the character at offset is a placeholder of an element that
    // stands among the text of its run (a soft hyphen, a carriage return,
    // ...), not in a run of its own as field characters, references,
    // objects and drawings do.
    bool inlinePlaceholder(uint32_t offset) const
    {
        static const unsigned int inlineKinds[] = {
            LocalNameCode("softHyphen"), LocalNameCode("noBreakHyphen"), LocalNameCode("cr"),
            LocalNameCode("ptab"),       LocalNameCode("dayShort"),      LocalNameCode("monthShort"),
            LocalNameCode("yearShort"),  LocalNameCode("dayLong"),       LocalNameCode("monthLong"),
            LocalNameCode("yearLong"),   LocalNameCode("pgNum")};
        if (!m_context.placeholders)
            return false;
        const auto found = m_context.placeholders->find(offset);
        if (found == m_context.placeholders->end())
            return false;
        const KeptElement* kept = KeptElementOf(*found->second);
        return kept && IsWml(kept->element.first) &&
               std::find(std::begin(inlineKinds), std::end(inlineKinds), kept->element.first.GetLocalName()) !=
                   std::end(inlineKinds);
    }

    // A run read from one w:r that holds text and an inline placeholder
    // became attribute runs of the run's properties and of those with the
    // special-character flag: written as one w:r again.
    void joinInlinePlaceholders(Span& span, const SCEngine::SC_AttributeRun& first)
    {
        SCEngine::SC_Story& story = *m_context.story;
        SCEngine::SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
        const auto flagged = [](const SCEngine::SC_CharacterProperties& plain,
                                const SCEngine::SC_CharacterProperties& special) {
            std::unique_ptr<SCEngine::SC_CharacterProperties> p(plain.Clone());
            p->SetSpecialChar(KUnsupported);
            return *p == special;
        };
        const uint32_t stop = nextStop();
        const SCEngine::SC_AttributeRun* last = &first;
        while (span.end < stop && span.end == last->EndPos())
        {
            const ORX::Smart_ptr<SCEngine::SC_AttributeRun> next =
                story.RunList().GetAttributeRunFromTextOffset(span.end);
            if (!next || next->Anchor() != span.end || next->IsTrackedPropertiesUsed() ||
                first.IsTrackedPropertiesUsed())
                break;
            const SCEngine::SC_CharacterProperties* properties = table.Retrieve(next->PropertiesIndex());
            const bool lastPlaceholder = !last->IsExpandable() && last->NumChars() == 1 && inlinePlaceholder(last->Anchor());
            const bool nextPlaceholder = !next->IsExpandable() && next->NumChars() == 1 && inlinePlaceholder(next->Anchor());
            bool join = false;
            if (nextPlaceholder && !lastPlaceholder)
                join = flagged(*span.properties, *properties);
            else if (lastPlaceholder && !nextPlaceholder)
            {
                join = flagged(*properties, *span.properties) || flagged(*properties, *table.Retrieve(last->PropertiesIndex()));
                // The run's own properties are the text's.
                if (join && flagged(*properties, *span.properties))
                    span.properties = properties;
            }
            else if (lastPlaceholder && nextPlaceholder)
                join = next->PropertiesIndex() == last->PropertiesIndex();
            if (!join)
                break;
            span.end = std::min(next->EndPos(), stop);
            last = next.get();
        }
    }

    const ExportContext& m_context;
    uint32_t m_at;
    uint32_t m_start;
    uint32_t m_end;
    const SCEngine::SC_OpaqueRun* m_own;
    size_t m_entry = 0;
    size_t m_nested = 0;
};

// w:hyperlink: its attributes as read (history only when set) around the
// content of its text.
class HyperlinkGenerator : public iCT_Hyperlink_Generator
{
public:
    HyperlinkGenerator(const ExportContext& context, const NestedContent& nested, const ZavoHyperlinkData& data)
        : m_data(data), m_walk(context, nested.anchor, nested.end, nested.run) {}
    EG_PContent_Choice* Get_EG_PContent_Choice_Generator() override { return m_walk.Next(); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_tgtFrame_Attribute() override { return text(m_data.tgtFrame); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_tooltip_Attribute() override { return text(m_data.tooltip); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_docLocation_Attribute() override { return text(m_data.docLocation); }
    ORX::ObjectOrNothing<bool> Get_history_Attribute() override
    {
        return m_data.history ? ORX::ObjectOrNothing<bool>(true) : ORX::ObjectOrNothing<bool>();
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_anchor_Attribute() override { return text(m_data.anchor); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_id_Attribute() override { return text(m_data.id); }
    bool ForceStart() override { return true; }

private:
    static ORX::ObjectOrNothing<ORX::zvstring> text(const ORX::zvstring& v)
    {
        return v.empty() ? ORX::ObjectOrNothing<ORX::zvstring>() : ORX::ObjectOrNothing<ORX::zvstring>(v);
    }
    const ZavoHyperlinkData& m_data;
    ContentWalk m_walk;
};

// w:fldSimple: its instruction (always), flags when set and w:fldData as
// read, around the content of its result.
class SimpleFieldGenerator : public iCT_SimpleField_Generator
{
public:
    SimpleFieldGenerator(const ExportContext& context, const NestedContent& nested, const ZavoSimpleFieldData& data)
        : m_data(data), m_walk(context, nested.anchor, nested.end, nested.run) {}
    iCT_Text_Generator* Get_fldData_Generator() override
    {
        return m_data.fldData ? new OfficeOpenXML::OpaqueGenerator<iCT_Text_Generator>(m_data.fldData->second)
                              : nullptr;
    }
    EG_PContent_Choice* Get_EG_PContent_Choice_Generator() override { return m_walk.Next(); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_instr_Attribute() override { return m_data.instruction; }
    ORX::ObjectOrNothing<bool> Get_fldLock_Attribute() override
    {
        return m_data.fldLock ? ORX::ObjectOrNothing<bool>(true) : ORX::ObjectOrNothing<bool>();
    }
    ORX::ObjectOrNothing<bool> Get_dirty_Attribute() override
    {
        return m_data.dirty ? ORX::ObjectOrNothing<bool>(true) : ORX::ObjectOrNothing<bool>();
    }

private:
    const ZavoSimpleFieldData& m_data;
    ContentWalk m_walk;
};

// w:smartTag: its attributes and properties as read around its content.
class SmartTagGenerator : public iCT_SmartTagRun_Generator
{
public:
    SmartTagGenerator(const ExportContext& context, const NestedContent& nested, const ZavoSmartTagData& data)
        : m_data(data), m_walk(context, nested.anchor, nested.end, nested.run) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_uri_Attribute() override { return m_data.uri; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_element_Attribute() override { return m_data.element; }
    iCT_SmartTagPr_Generator* Get_smartTagPr_Generator() override
    {
        return m_data.properties
                   ? new OfficeOpenXML::OpaqueGenerator<iCT_SmartTagPr_Generator>(m_data.properties->second)
                   : nullptr;
    }
    EG_PContent_Choice* Get_EG_PContent_Choice_Generator() override { return m_walk.Next(); }
    bool ForceStart() override { return true; }

private:
    const ZavoSmartTagData& m_data;
    ContentWalk m_walk;
};

EG_PContent_Choice* ContentWalk::nestedChoice(const NestedContent& nested)
{
    if (const ZavoSmartTagData* tag = SmartTagOf(*nested.run))
        return new EG_PContent_Choice_smartTag(new SmartTagGenerator(m_context, nested, *tag));
    if (const ZavoHyperlinkData* link = HyperlinkOf(*nested.run))
        return new EG_PContent_Choice_hyperlink(new HyperlinkGenerator(m_context, nested, *link));
    if (const ZavoSimpleFieldData* field = SimpleFieldOf(*nested.run))
        return new EG_PContent_Choice_fldSimple(new SimpleFieldGenerator(m_context, nested, *field));
    // A run of another payload: its text is written as plain runs.
    m_at = nested.anchor;
    return Next();
}

class ParagraphGenerator : public iCT_P_Generator
{
public:
    ParagraphGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                       const SC_ParagraphProperties* properties, const OfficeOpenXML::XmlNode* section,
                       unsigned moved, const SC_ParagraphProperties* former)
        : m_context(context), m_properties(properties), m_former(former), m_section(section),
          m_mark(length ? MarkProperties(context, anchor + length - 1) : nullptr),
          m_walk(context, (moved & kBreakFromBefore) && anchor ? anchor - 1 : anchor,
                 (moved & kBreakToNext) && length ? anchor + length - 1 : ContentEnd(context, anchor, length),
                 nullptr)
    {
    }
    iCT_PPr_Generator* Get_pPr_Generator() override
    {
        if (!m_properties && m_section)
        {
            m_defaults.reset(new SC_ParagraphProperties);
            return new ParagraphPropertiesGenerator(m_context, *m_defaults, m_section, m_mark);
        }
        return m_properties ? new ParagraphPropertiesGenerator(m_context, *m_properties, m_section, m_mark, m_former)
                            : nullptr;
    }
    EG_PContent_Choice* Get_EG_PContent_Choice_Generator() override { return m_walk.Next(); }

private:
    const ExportContext& m_context;
public:
    // Where the paragraph's content ends: before its mark, or after the
    // column or page break that ends it in place of a mark (as a .doc
    // stores the paragraph before a break); a page break ending a section
    // is the section's, which its w:sectPr writes.
    static uint32_t ContentEnd(const ExportContext& context, uint32_t anchor, uint32_t length)
    {
        if (length == 0)
            return anchor;
        const uint32_t last = anchor + length - 1;
        const SCEngine::SC_DocumentText& text = context.story->GetDocText();
        if (last >= text.GetNumChars())
            return last;
        const unsigned short c = text.GetChar(last);
        if (c == 0x0E)
            return last + 1;
        if (c != 0x0C || !context.document || context.story != &context.document->MainTextStory())
            return last;
        for (const auto& run : context.document->SectionList())
            if (run->EndPos() == last + 1)
                return last;
        return last + 1;
    }

private:
    // The character properties at the paragraph mark; null when none.
    static const SC_CharacterProperties* MarkProperties(const ExportContext& context, uint32_t offset)
    {
        SCEngine::SC_Story& story = *context.story;
        const ORX::Smart_ptr<SCEngine::SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(offset);
        if (!run || run->EndPos() <= offset)
            return nullptr;
        try
        {
            return story.CharacterPropertiesTable().Retrieve(run->PropertiesIndex());
        }
        catch (const CsException&)
        {
            return nullptr;
        }
    }

    const SC_ParagraphProperties* m_properties;
    const SC_ParagraphProperties* m_former;
    const OfficeOpenXML::XmlNode* m_section;
    const SC_CharacterProperties* m_mark;
    std::unique_ptr<SC_ParagraphProperties> m_defaults;
    ContentWalk m_walk;
};

} // namespace

iCT_P_Generator* NewParagraphGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                                       const SC_ParagraphProperties* properties, const OfficeOpenXML::XmlNode* section,
                                       unsigned moved, const SC_ParagraphProperties* former)
{
    return new ParagraphGenerator(context, anchor, length, properties, section, moved, former);
}

bool EndsInBreakForMark(const ExportContext& context, uint32_t anchor, uint32_t length)
{
    if (length == 0 || !context.document || context.story != &context.document->MainTextStory())
        return false;
    const ORX::Smart_ptr<SCEngine::SC_DocProperties> properties = context.document->GetDocumentProperties();
    if (!properties || properties->getMarksStayOnPageBreakLines())
        return false;
    const uint32_t last = anchor + length - 1;
    const SCEngine::SC_DocumentText& text = context.story->GetDocText();
    return last < text.GetNumChars() && text.GetChar(last) == 0x0C &&
           ParagraphGenerator::ContentEnd(context, anchor, length) == last + 1;
}

iCT_PPr_Generator* NewParagraphPropertiesGenerator(const ExportContext& context,
                                                   const SC_ParagraphProperties& properties,
                                                   const OfficeOpenXML::XmlNode* section)
{
    return new ParagraphPropertiesGenerator(context, properties, section, nullptr);
}

} } // namespace ORX::ZavOFilter
