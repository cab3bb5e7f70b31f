/*
 * Receives the XML events of the view-properties part and turns them into the presentation's view
 * settings. Control goes down by the getters: a parent's getter hands back the builder for a child
 * element, and a null pointer drops that child with its whole subtree. Data goes straight into the
 * target for simple attributes; grid spacing, origin, scale and ratio are collected in a builder
 * first and handed on when their element is complete. Builders hold their targets by reference, so
 * the model must outlive them.
 */
#pragma once
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/presentationml/PmlBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Presentation.h"

namespace ORX {
namespace PZX_Filter {

// The builders of the view-properties part. Each fills the model object it
// is given as its element's attributes and children arrive; guides, the
// outline's slide list and every extLst are skipped. Required children are
// numbered per builder and checked when the element ends (1003).

// The part's root: its document element fills the presentation's view
// settings.
class viewPr_Builder : public PptX::PML::iviewPr_Builder
{
public:
    // Only the reference is stored, so the presentation has to stay alive until the whole part has
    // been read.
    explicit viewPr_Builder(PZX_Engine::PZX_Presentation& presentation) : m_presentation(presentation) {}
    PptX::PML::iCT_ViewProperties_Builder* GetviewPrBuilder() override;

private:
    PZX_Engine::PZX_Presentation& m_presentation;
};

// Has no PptxValidateObject base, unlike the builders of the single views: no child of the root is
// required, and a part that leaves out a view, or all of them, raises no error here.
class CT_ViewProperties_Builder : public PptX::PML::iCT_ViewProperties_Builder
{
public:
    explicit CT_ViewProperties_Builder(PZX_Engine::PZX_PresentationViewProps& target) : m_target(target) {}
    void set_lastView_Attribute(PptX::PML::ST_ViewType::Values value) override;
    void set_showComments_Attribute(bool value) override;
    PptX::PML::iCT_NormalViewProperties_Builder* GetnormalViewPrBuilder() override;
    PptX::PML::iCT_SlideViewProperties_Builder* GetslideViewPrBuilder() override;
    PptX::PML::iCT_OutlineViewProperties_Builder* GetoutlineViewPrBuilder() override;
    PptX::PML::iCT_NotesTextViewProperties_Builder* GetnotesTextViewPrBuilder() override;
    PptX::PML::iCT_SlideSorterViewProperties_Builder* GetsorterViewPrBuilder() override;
    PptX::PML::iCT_NotesViewProperties_Builder* GetnotesViewPrBuilder() override;
    DML::DrawMain::iCT_PositiveSize2D_Builder* GetgridSpacingBuilder() override;
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    // The grid spacing is copied whether or not the element was there.
    void FinishChildren(const OfficeOpenXML::XmlName& name) override;

private:
    PZX_Engine::PZX_PresentationViewProps& m_target;
    // Holds the spacing between the child element and FinishChildren. Because the copy is
    // unconditional, a part without gridSpacing overwrites the target's spacing with what this
    // member was constructed with.
    PZX_Engine::ST_PositiveSize2D m_gridSpacing;
};

// restoredLeft (field 0) and restoredTop (field 1) required.
class CT_NormalViewProperties_Builder : public PptX::PML::iCT_NormalViewProperties_Builder, public PptxValidateObject
{
public:
    // The 2 is the number of required fields and has to agree with the field numbers in use, here
    // 0 and 1. Making another child required means raising it and marking the new field in that
    // child's getter.
    explicit CT_NormalViewProperties_Builder(PZX_Engine::PZX_NormalViewProps& target)
        : PptxValidateObject(2), m_target(target)
    {
    }
    // Goes to the target at once. Attributes come before the children, so when the check at the
    // element's end fails, these flags are already in the model.
    void set_showOutlineIcons_Attribute(bool value) override { m_target.showOutlineIcons = value; }
    void set_snapVertSplitter_Attribute(bool value) override { m_target.snapVertSplitter = value; }
    void set_vertBarState_Attribute(PptX::PML::ST_SplitterBarState::Values value) override;
    void set_horzBarState_Attribute(PptX::PML::ST_SplitterBarState::Values value) override;
    void set_preferSingleView_Attribute(bool value) override { m_target.preferSingleView = value; }
    PptX::PML::iCT_NormalViewPortion_Builder* GetrestoredLeftBuilder() override;
    PptX::PML::iCT_NormalViewPortion_Builder* GetrestoredTopBuilder() override;
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    // The check has to wait for the end of the element. At FinishAttributes no child has been seen
    // yet, so even a complete element would fail.
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_NormalViewProps& m_target;
};

// sz required, 0..100000 taken as unsigned (a negative value fails, 1004).
class CT_NormalViewPortion_Builder : public PptX::PML::iCT_NormalViewPortion_Builder, public PptxValidateObject
{
public:
    explicit CT_NormalViewPortion_Builder(PZX_Engine::PZX_NormalViewPortion& target)
        : PptxValidateObject(1), m_target(target)
    {
    }
    // Read as unsigned, one comparison with the upper limit covers both ends: -1 becomes
    // 4294967295, which is above 100000 and fails, while 0 and 100000 themselves pass.
    void set_sz_Attribute(int value) override;
    void set_autoAdjust_Attribute(bool value) override { m_target.autoAdjust = value; }
    // The one required field is an attribute, so the check can run as soon as the attributes are
    // in. A missing sz therefore fails before the enclosing normal view checks its own two
    // children.
    void FinishAttributes() override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_NormalViewPortion& m_target;
};

// cSldViewPr required.
class CT_SlideViewProperties_Builder : public PptX::PML::iCT_SlideViewProperties_Builder, public PptxValidateObject
{
public:
    // Counts the single required child; extLst is optional and has no field number.
    explicit CT_SlideViewProperties_Builder(PZX_Engine::PZX_SlideViewProps& target)
        : PptxValidateObject(1), m_target(target)
    {
    }
    // First step of the chain cSldViewPr, cViewPr, then origin and scale. Elements end from the
    // inside out, so a missing origin fails in CT_CommonViewProperties_Builder before this class
    // gets to its own check.
    PptX::PML::iCT_CommonSlideViewProperties_Builder* GetcSldViewPrBuilder() override;
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_SlideViewProps& m_target;
};

// cSldViewPr required.
class CT_NotesViewProperties_Builder : public PptX::PML::iCT_NotesViewProperties_Builder, public PptxValidateObject
{
public:
    explicit CT_NotesViewProperties_Builder(PZX_Engine::PZX_NotesViewProps& target)
        : PptxValidateObject(1), m_target(target)
    {
    }
    // Hands out the same builder interface as the slide view, so a change to how cSldViewPr is
    // read touches both the slide view and the notes view.
    PptX::PML::iCT_CommonSlideViewProperties_Builder* GetcSldViewPrBuilder() override;
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_NotesViewProps& m_target;
};

// cViewPr required; guides are not kept.
class CT_CommonSlideViewProperties_Builder : public PptX::PML::iCT_CommonSlideViewProperties_Builder,
                                             public PptxValidateObject
{
public:
    explicit CT_CommonSlideViewProperties_Builder(PZX_Engine::PZX_CommonSlideViewProps& target)
        : PptxValidateObject(1), m_target(target)
    {
    }
    // This flag and the two after it are optional: they are not part of the count of 1 given to
    // the base, so an element without them still passes.
    void set_snapToGrid_Attribute(bool value) override { m_target.snapToGrid = value; }
    void set_snapToObjects_Attribute(bool value) override { m_target.snapToObjects = value; }
    void set_showGuides_Attribute(bool value) override { m_target.showGuides = value; }
    PptX::PML::iCT_CommonViewProperties_Builder* GetcViewPrBuilder() override;
    // With no builder for guideLst, the guides inside it are neither stored nor checked, and their
    // presence has no effect on the required-field check.
    PptX::PML::iCT_GuideList_Builder* GetguideLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_CommonSlideViewProps& m_target;
};

// cViewPr required.
class CT_NotesTextViewProperties_Builder : public PptX::PML::iCT_NotesTextViewProperties_Builder,
                                           public PptxValidateObject
{
public:
    explicit CT_NotesTextViewProperties_Builder(PZX_Engine::PZX_NotesTextViewProps& target)
        : PptxValidateObject(1), m_target(target)
    {
    }
    // Here cViewPr sits directly under the view element. There is no cSldViewPr level between, so
    // this view has no snap or guide flags.
    PptX::PML::iCT_CommonViewProperties_Builder* GetcViewPrBuilder() override;
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_NotesTextViewProps& m_target;
};

// cViewPr required; the outline's slide list is not kept.
class CT_OutlineViewProperties_Builder : public PptX::PML::iCT_OutlineViewProperties_Builder, public PptxValidateObject
{
public:
    explicit CT_OutlineViewProperties_Builder(PZX_Engine::PZX_OutlineViewProps& target)
        : PptxValidateObject(1), m_target(target)
    {
    }
    PptX::PML::iCT_CommonViewProperties_Builder* GetcViewPrBuilder() override;
    // The list is no required field either, so an outline view passes the check with or without
    // it.
    PptX::PML::iCT_OutlineViewSlideList_Builder* GetsldLstBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_OutlineViewProps& m_target;
};

// cViewPr required.
class CT_SlideSorterViewProperties_Builder : public PptX::PML::iCT_SlideSorterViewProperties_Builder,
                                             public PptxValidateObject
{
public:
    explicit CT_SlideSorterViewProperties_Builder(PZX_Engine::PZX_SlideSorterViewProps& target)
        : PptxValidateObject(1), m_target(target)
    {
    }
    // Optional, so it marks no field; the only thing the check at the end looks for is cViewPr.
    void set_showFormatting_Attribute(bool value) override { m_target.showFormatting = value; }
    PptX::PML::iCT_CommonViewProperties_Builder* GetcViewPrBuilder() override;
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_SlideSorterViewProps& m_target;
};

// origin (field 0) and scale (field 1) required; both reach the view when
// the element ends.
class CT_CommonViewProperties_Builder : public PptX::PML::iCT_CommonViewProperties_Builder, public PptxValidateObject
{
public:
    // Two required fields, numbered 0 for origin and 1 for scale. The numbers only identify the
    // fields to the check and do not depend on which element comes first in the file.
    explicit CT_CommonViewProperties_Builder(PZX_Engine::PZX_CommonViewProps& target)
        : PptxValidateObject(2), m_target(target)
    {
    }
    // Written directly to the view, unlike origin and scale, which wait in the members below.
    void set_varScale_Attribute(bool value) override { m_target.varScale = value; }
    DML::DrawMain::iCT_Scale2D_Builder* GetscaleBuilder() override;
    DML::DrawMain::iCT_Point2D_Builder* GetoriginBuilder() override;
    // Has more to do than the bare check of the other views: it also hands the collected origin
    // and scale to the target. Without that step both would be lost with the builder.
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_CommonViewProps& m_target;
    PZX_Engine::ST_Point2D m_origin;
    // Has to be a member and not a local of GetscaleBuilder: CT_Scale2D_Builder keeps a reference
    // to its target and is still in use long after the getter has returned.
    PZX_Engine::ST_Scale2D m_scale;
};

// sy (field 0) and sx (field 1) required.
class CT_Scale2D_Builder : public DML::DrawMain::iCT_Scale2D_Builder, public PptxValidateObject
{
public:
    // The target is a scale owned by whoever created this builder, so that owner must live until
    // the scale element has ended.
    explicit CT_Scale2D_Builder(PZX_Engine::ST_Scale2D& target) : PptxValidateObject(2), m_target(target) {}
    DML::DrawMain::iCT_Ratio_Builder* GetsxBuilder() override;
    DML::DrawMain::iCT_Ratio_Builder* GetsyBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::ST_Scale2D& m_target;
    // Collects the two ratios while sx and sy are read. A ratio thus moves up one level each time
    // an element is completed: from the ratio builder to this scale, then to the scale's target,
    // then to the view.
    PZX_Engine::ST_Scale2D m_value;
};

// d (field 0) and n (field 1) required, kept as written (not reduced).
class CT_Ratio_Builder : public DML::DrawMain::iCT_Ratio_Builder, public PptxValidateObject
{
public:
    explicit CT_Ratio_Builder(PZX_Engine::ST_Ratio& target) : PptxValidateObject(2), m_target(target) {}
    // XML gives attributes no fixed order, so neither setter may count on the other having run.
    // Only FinishAttributes can treat n and d as a pair.
    void set_n_Attribute(int value) override;
    void set_d_Attribute(int value) override;
    // First point at which both numbers are known; the pair is checked and handed over here, since
    // a ratio has no child elements to wait for.
    void FinishAttributes() override;

private:
    PZX_Engine::ST_Ratio& m_target;
    // Numerator and denominator as read. For n 66 and d 100 the model gets 66 and 100, not 33 and
    // 50, so code comparing two scales must not compare the numbers field by field.
    PZX_Engine::ST_Ratio m_value;
};

} // namespace PZX_Filter
} // namespace ORX
