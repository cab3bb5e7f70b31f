/*
 * Reads the view properties element tree into the presentation's view settings. Each getter
 * answers a child element with a new builder that holds a reference to the part of the model, or
 * to the parent's member, which that child fills. Simple attributes go straight into the model,
 * while grid spacing, origin, scale and ratios gather in members and are copied when their element
 * finishes. Builders with required content set a numbered flag as each item arrives; a missing one
 * throws 1003, and an enumeration or size out of range throws 1004.
 */
#include "openxml/pptx/filter/PptxViewBuilders.h"

#include "foundation/xml/Mapping.h"
#include "openxml/pptx/filter/PptxPointBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
using PptX::PML::ST_SplitterBarState;
using PptX::PML::ST_ViewType;

namespace {

// Each pair holds the model code first and the schema value second; map() is called with the
// schema value.
typedef Mapping<PZX_PresentationViewProps::ViewType, ST_ViewType::Values> ViewTypeMapping;
const ViewTypeMapping::Pair kViewTypes[] = {
    {PZX_PresentationViewProps::sldView, ST_ViewType::sldView},
    {PZX_PresentationViewProps::handoutView, ST_ViewType::handoutView},
    {PZX_PresentationViewProps::sldThumbnailView, ST_ViewType::sldThumbnailView},
    {PZX_PresentationViewProps::notesMasterView, ST_ViewType::notesMasterView},
    {PZX_PresentationViewProps::outlineView, ST_ViewType::outlineView},
    {PZX_PresentationViewProps::sldSorterView, ST_ViewType::sldSorterView},
    {PZX_PresentationViewProps::notesView, ST_ViewType::notesView},
    {PZX_PresentationViewProps::sldMasterView, ST_ViewType::sldMasterView},
};

typedef Mapping<PZX_NormalViewProps::SplitterBarState, ST_SplitterBarState::Values> BarStateMapping;
const BarStateMapping::Pair kBarStates[] = {
    {PZX_NormalViewProps::minimized, ST_SplitterBarState::minimized},
    {PZX_NormalViewProps::restored, ST_SplitterBarState::restored},
    {PZX_NormalViewProps::maximized, ST_SplitterBarState::maximized},
};

// Shared by both splitter bars. The check relies on minimized and maximized being the lowest and
// highest of the model's three states.
PZX_NormalViewProps::SplitterBarState MapBarState(ST_SplitterBarState::Values value)
{
    return PptxTypesRangeChecker::Check(BarStateMapping(kBarStates).map(value), PZX_NormalViewProps::minimized,
                                        PZX_NormalViewProps::maximized);
}

} // namespace

PptX::PML::iCT_ViewProperties_Builder* viewPr_Builder::GetviewPrBuilder()
{
    return new CT_ViewProperties_Builder(m_presentation.GetViewProps());
}

void CT_ViewProperties_Builder::set_lastView_Attribute(ST_ViewType::Values value)
{
    // The bounds are model enumerators, so a view type numbered outside sldView to sldMasterView
    // throws 1004 even if the table has a row for it.
    m_target.lastView = PptxTypesRangeChecker::Check(ViewTypeMapping(kViewTypes).map(value),
                                                     PZX_PresentationViewProps::sldView,
                                                     PZX_PresentationViewProps::sldMasterView);
}

void CT_ViewProperties_Builder::set_showComments_Attribute(bool value) { m_target.showComments = value; }

PptX::PML::iCT_NormalViewProperties_Builder* CT_ViewProperties_Builder::GetnormalViewPrBuilder()
{
    return new CT_NormalViewProperties_Builder(m_target.normalViewPr);
}

PptX::PML::iCT_SlideViewProperties_Builder* CT_ViewProperties_Builder::GetslideViewPrBuilder()
{
    return new CT_SlideViewProperties_Builder(m_target.slideViewPr);
}

PptX::PML::iCT_OutlineViewProperties_Builder* CT_ViewProperties_Builder::GetoutlineViewPrBuilder()
{
    return new CT_OutlineViewProperties_Builder(m_target.outlineViewPr);
}

PptX::PML::iCT_NotesTextViewProperties_Builder* CT_ViewProperties_Builder::GetnotesTextViewPrBuilder()
{
    return new CT_NotesTextViewProperties_Builder(m_target.notesTextViewPr);
}

PptX::PML::iCT_SlideSorterViewProperties_Builder* CT_ViewProperties_Builder::GetsorterViewPrBuilder()
{
    return new CT_SlideSorterViewProperties_Builder(m_target.sorterViewPr);
}

PptX::PML::iCT_NotesViewProperties_Builder* CT_ViewProperties_Builder::GetnotesViewPrBuilder()
{
    return new CT_NotesViewProperties_Builder(m_target.notesViewPr);
}

DML::DrawMain::iCT_PositiveSize2D_Builder* CT_ViewProperties_Builder::GetgridSpacingBuilder()
{
    return new CT_PositiveSize2D_Builder(m_gridSpacing);
}

// Runs at the end of the element whether or not a gridSpacing child came; without one, the model
// receives the value m_gridSpacing already had.
void CT_ViewProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&) { m_target.gridSpacing = m_gridSpacing; }

void CT_NormalViewProperties_Builder::set_vertBarState_Attribute(ST_SplitterBarState::Values value)
{
    m_target.vertBarState = MapBarState(value);
}

void CT_NormalViewProperties_Builder::set_horzBarState_Attribute(ST_SplitterBarState::Values value)
{
    m_target.horzBarState = MapBarState(value);
}

PptX::PML::iCT_NormalViewPortion_Builder* CT_NormalViewProperties_Builder::GetrestoredLeftBuilder()
{
    // The flag records that the child element is present, as it is set before any of its content
    // is read. The portion builder checks its own sz.
    SetValidField(0);
    return new CT_NormalViewPortion_Builder(m_target.restoredLeft);
}

PptX::PML::iCT_NormalViewPortion_Builder* CT_NormalViewProperties_Builder::GetrestoredTopBuilder()
{
    SetValidField(1);
    return new CT_NormalViewPortion_Builder(m_target.restoredTop);
}

void CT_NormalViewPortion_Builder::set_sz_Attribute(int value)
{
    // The cast lets one comparison cover both ends: -1 becomes 4294967295 and is refused, while 0
    // and 100000 pass. The test comes before the store, so a refused size never reaches the model.
    if (unsigned(value) > 100000u)
        PptxTypesRangeChecker::Error();
    m_target.sz = value;
    SetValidField(0);
}

PptX::PML::iCT_CommonSlideViewProperties_Builder* CT_SlideViewProperties_Builder::GetcSldViewPrBuilder()
{
    SetValidField(0);
    // The view's own object is passed on as the target, and the next builder hands it to cViewPr,
    // so the nested elements all fill the same view.
    return new CT_CommonSlideViewProperties_Builder(m_target);
}

PptX::PML::iCT_CommonSlideViewProperties_Builder* CT_NotesViewProperties_Builder::GetcSldViewPrBuilder()
{
    SetValidField(0);
    return new CT_CommonSlideViewProperties_Builder(m_target);
}

PptX::PML::iCT_CommonViewProperties_Builder* CT_CommonSlideViewProperties_Builder::GetcViewPrBuilder()
{
    SetValidField(0);
    return new CT_CommonViewProperties_Builder(m_target);
}

PptX::PML::iCT_CommonViewProperties_Builder* CT_NotesTextViewProperties_Builder::GetcViewPrBuilder()
{
    SetValidField(0);
    return new CT_CommonViewProperties_Builder(m_target);
}

PptX::PML::iCT_CommonViewProperties_Builder* CT_OutlineViewProperties_Builder::GetcViewPrBuilder()
{
    SetValidField(0);
    return new CT_CommonViewProperties_Builder(m_target);
}

PptX::PML::iCT_CommonViewProperties_Builder* CT_SlideSorterViewProperties_Builder::GetcViewPrBuilder()
{
    SetValidField(0);
    return new CT_CommonViewProperties_Builder(m_target);
}

DML::DrawMain::iCT_Scale2D_Builder* CT_CommonViewProperties_Builder::GetscaleBuilder()
{
    // Field numbers need only be distinct and below the count given to the validator; they need
    // not follow document order, since a missing field gives 1003 whichever it is.
    SetValidField(1);
    return new CT_Scale2D_Builder(m_scale);
}

DML::DrawMain::iCT_Point2D_Builder* CT_CommonViewProperties_Builder::GetoriginBuilder()
{
    SetValidField(0);
    return new CT_Point2D_Builder(m_origin);
}

void CT_CommonViewProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // Checking first means a view lacking its origin or scale throws with both of the target's old
    // values intact.
    ValidateRequiredFields();
    m_target.origin = m_origin;
    m_target.scale = m_scale;
}

DML::DrawMain::iCT_Ratio_Builder* CT_Scale2D_Builder::GetsxBuilder()
{
    SetValidField(1);
    return new CT_Ratio_Builder(m_value.sx);
}

DML::DrawMain::iCT_Ratio_Builder* CT_Scale2D_Builder::GetsyBuilder()
{
    SetValidField(0);
    return new CT_Ratio_Builder(m_value.sy);
}

void CT_Scale2D_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // The target here is the parent's m_scale. With sx given and sy missing, this throws before
    // the copy, so a half-read scale goes no further.
    ValidateRequiredFields();
    m_target = m_value;
}

// The parser's 32-bit values widen with their sign.
void CT_Ratio_Builder::set_n_Attribute(int value)
{
    m_value.n = value;
    SetValidField(1);
}

void CT_Ratio_Builder::set_d_Attribute(int value)
{
    m_value.d = value;
    SetValidField(0);
}

void CT_Ratio_Builder::FinishAttributes()
{
    // Both required fields are attributes, so the check can run before any children. For n=1, d=2
    // the pair moves from m_value into the scale builder's sx or sy, then into m_scale, and
    // finally into the view.
    ValidateRequiredFields();
    m_target = m_value;
}

} // namespace PZX_Filter
} // namespace ORX
