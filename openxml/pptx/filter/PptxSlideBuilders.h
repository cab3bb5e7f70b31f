#pragma once
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/presentationml/PmlBuilders.h"
#include "openxml/pptx/filter/PptxPresentationBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/filter/ShapeTreeBuilders.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"

namespace ORX {
namespace PZX_Filter {

// The builders of the slide-level parts: masters, layouts, slides, notes and
// notes masters. cSld is required of each (1003) and of masters and notes
// masters clrMap; the slide content and list styles are not read yet (their
// builders answer none), nor are extensions and the timing of layouts and
// masters. The transitions of slides, layouts and masters are read, and the
// main sequence of a slide's timing.

// A colour map: all twelve attributes required (fields 0..11 in the order
// bg1, tx1, bg2, tx2, accent1..6, hlink, folHlink).
class CT_ColorMapping_Builder : public DML::DrawMain::iCT_ColorMapping_Builder, public PptxValidateObject
{
public:
    explicit CT_ColorMapping_Builder(PZX_Engine::PZX_ColorMap& map) : PptxValidateObject(12), m_map(map) {}
    void set_bg1_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_tx1_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_bg2_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_tx2_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_accent1_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_accent2_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_accent3_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_accent4_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_accent5_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_accent6_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_hlink_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    void set_folHlink_Attribute(DML::DrawMain::ST_ColorSchemeIndex::Values v) override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    void Store(unsigned int field, PZX_Engine::PZX_ColorMap::ColorMapIndex slot,
               DML::DrawMain::ST_ColorSchemeIndex::Values v);
    PZX_Engine::PZX_ColorMap& m_map;
};

// masterClrMapping (an empty map: the master's) or overrideClrMapping (a
// new map, given to the setter at once and filled afterwards); one of them
// is required. The last clrMapOvr wins.
class CT_ColorMappingOverride_Builder : public DML::DrawMain::iCT_ColorMappingOverride_Builder,
                                        public PptxValidateObject
{
public:
    explicit CT_ColorMappingOverride_Builder(const PZ_Utils::Setter<PZX_Engine::PZX_ColorMap>& setter)
        : PptxValidateObject(1), m_setter(setter)
    {
    }
    DML::DrawMain::iCT_EmptyElement_Builder* GetmasterClrMappingBuilder() override;
    DML::DrawMain::iCT_ColorMapping_Builder* GetoverrideClrMappingBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    const PZ_Utils::Setter<PZX_Engine::PZX_ColorMap>& m_setter;
};

// hf: each attribute given sets its flag to 2 (true) or 1 (false).
class CT_HeaderFooter_Builder : public PptX::PML::iCT_HeaderFooter_Builder
{
public:
    explicit CT_HeaderFooter_Builder(PZX_Engine::PZX_HeaderFooter& target) : m_target(target) {}
    void set_sldNum_Attribute(bool v) override { m_target.sldNum = v ? 2 : 1; }
    void set_hdr_Attribute(bool v) override { m_target.hdr = v ? 2 : 1; }
    void set_ftr_Attribute(bool v) override { m_target.ftr = v ? 2 : 1; }
    void set_dt_Attribute(bool v) override { m_target.dt = v ? 2 : 1; }
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_HeaderFooter& m_target;
};

class CT_SlideLayoutIdListEntry_Builder : public IdListEntry_Builder<PptX::PML::iCT_SlideLayoutIdListEntry_Builder>
{
public:
    using IdListEntry_Builder::IdListEntry_Builder;
    void set_id_Attribute(unsigned int) override {}
    void FinishChildren(const OfficeOpenXML::XmlName&) override { Append(); }
};
class CT_SlideLayoutIdList_Builder
    : public IdList_Builder<PptX::PML::iCT_SlideLayoutIdList_Builder, CT_SlideLayoutIdListEntry_Builder>
{
public:
    using IdList_Builder::IdList_Builder;
    PptX::PML::iCT_SlideLayoutIdListEntry_Builder* GetsldLayoutIdBuilder() override { return NewEntry(); }
};

// The three list styles, each a new one stored at once and read by the
// list-style builder.
class CT_SlideMasterTextStyles_Builder : public PptX::PML::iCT_SlideMasterTextStyles_Builder
{
public:
    CT_SlideMasterTextStyles_Builder(PZX_Engine::PZX_TextStyles& target, const TopLevelParameter& parameter)
        : m_target(target), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_TextListStyle_Builder* GettitleStyleBuilder() override;
    DML::DrawMain::iCT_TextListStyle_Builder* GetbodyStyleBuilder() override;
    DML::DrawMain::iCT_TextListStyle_Builder* GetotherStyleBuilder() override;
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_TextStyles& m_target;
    const TopLevelParameter& m_parameter;
};

// transition: the speed, the advance and the kind (the last one met). A
// kind without attributes is taken when met; its element is not read.
class CT_SlideTransition_Builder : public PptX::PML::iCT_SlideTransition_Builder
{
public:
    explicit CT_SlideTransition_Builder(PZX_Engine::PZX_Transition& target) : m_target(target) {}
    void set_spd_Attribute(PptX::PML::ST_TransitionSpeed::Values v) override;
    void set_advClick_Attribute(bool v) override { m_target.advClick = v; }
    void set_advTm_Attribute(unsigned int v) override { m_target.advTm = v; }
    PptX::PML::iCT_OrientationTransition_Builder* GetblindsBuilder() override;
    PptX::PML::iCT_OrientationTransition_Builder* GetcheckerBuilder() override;
    PptX::PML::iCT_Empty_Builder* GetcircleBuilder() override { return Plain(PZX_Engine::PZX_Transition::Circle); }
    PptX::PML::iCT_Empty_Builder* GetdissolveBuilder() override { return Plain(PZX_Engine::PZX_Transition::Dissolve); }
    PptX::PML::iCT_OrientationTransition_Builder* GetcombBuilder() override;
    PptX::PML::iCT_EightDirectionTransition_Builder* GetcoverBuilder() override;
    PptX::PML::iCT_OptionalBlackTransition_Builder* GetcutBuilder() override;
    PptX::PML::iCT_Empty_Builder* GetdiamondBuilder() override { return Plain(PZX_Engine::PZX_Transition::Diamond); }
    PptX::PML::iCT_OptionalBlackTransition_Builder* GetfadeBuilder() override;
    PptX::PML::iCT_Empty_Builder* GetnewsflashBuilder() override
    {
        return Plain(PZX_Engine::PZX_Transition::Newsflash);
    }
    PptX::PML::iCT_Empty_Builder* GetplusBuilder() override { return Plain(PZX_Engine::PZX_Transition::Plus); }
    PptX::PML::iCT_EightDirectionTransition_Builder* GetpullBuilder() override;
    PptX::PML::iCT_SideDirectionTransition_Builder* GetpushBuilder() override;
    PptX::PML::iCT_Empty_Builder* GetrandomBuilder() override { return Plain(PZX_Engine::PZX_Transition::Random); }
    PptX::PML::iCT_OrientationTransition_Builder* GetrandomBarBuilder() override;
    PptX::PML::iCT_SplitTransition_Builder* GetsplitBuilder() override;
    PptX::PML::iCT_CornerDirectionTransition_Builder* GetstripsBuilder() override;
    PptX::PML::iCT_Empty_Builder* GetwedgeBuilder() override { return Plain(PZX_Engine::PZX_Transition::Wedge); }
    PptX::PML::iCT_WheelTransition_Builder* GetwheelBuilder() override;
    PptX::PML::iCT_SideDirectionTransition_Builder* GetwipeBuilder() override;
    PptX::PML::iCT_InOutTransition_Builder* GetzoomBuilder() override;
    PptX::PML::iCT_TransitionSoundAction_Builder* GetsndAcBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }

private:
    // Takes the kind with its defaults: no direction given is the first
    // of the kind's values, a wheel has four spokes.
    void Begin(PZX_Engine::PZX_Transition::Kind kind);
    PptX::PML::iCT_Empty_Builder* Plain(PZX_Engine::PZX_Transition::Kind kind)
    {
        Begin(kind);
        return nullptr;
    }

    PZX_Engine::PZX_Transition& m_target;
};

// What the slide, layout and notes builders share: cSld required, a colour
// map override set through the slide's SetColorMap.
template <class I>
class SlideLevel_Builder : public I, public PptxValidateObject
{
public:
    SlideLevel_Builder(PZX_Engine::PZX_CommonSlide& slide, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_colorMapSetter(&slide, &PZX_Engine::PZX_CommonSlide::SetColorMap),
          m_parameter(parameter), m_slide(slide)
    {
    }
    PptX::PML::iCT_CommonSlideData_Builder* GetcSldBuilder() override
    {
        SetValidField(0);
        return new CT_CommonSlideData_Builder(m_slide, m_parameter);
    }
    DML::DrawMain::iCT_ColorMappingOverride_Builder* GetclrMapOvrBuilder() override
    {
        return new CT_ColorMappingOverride_Builder(m_colorMapSetter);
    }
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }

protected:
    PZ_Utils::SetterImpl<PZX_Engine::PZX_CommonSlide, PZX_Engine::PZX_ColorMap> m_colorMapSetter;
    // For the child builders of the part.
    const TopLevelParameter& m_parameter;
    PZX_Engine::PZX_CommonSlide& m_slide;
};

class CT_Slide_Builder : public SlideLevel_Builder<PptX::PML::iCT_Slide_Builder>
{
public:
    CT_Slide_Builder(PZX_Engine::PZX_Slide& slide, const TopLevelParameter& parameter)
        : SlideLevel_Builder(slide, parameter), m_slide(slide)
    {
    }
    void set_showMasterSp_Attribute(bool v) override { m_slide.showMasterSp = v; }
    void set_showMasterPhAnim_Attribute(bool v) override { m_slide.showMasterPhAnim = v; }
    void set_show_Attribute(bool v) override { m_slide.show = v; }
    // The last transition wins.
    PptX::PML::iCT_SlideTransition_Builder* GettransitionBuilder() override;
    // The effects of the main sequence; the last timing wins.
    PptX::PML::iCT_SlideTiming_Builder* GettimingBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_Slide& m_slide;
};

// The layout's type and showMasterPhAnim are not kept.
class CT_SlideLayout_Builder : public SlideLevel_Builder<PptX::PML::iCT_SlideLayout_Builder>
{
public:
    CT_SlideLayout_Builder(PZX_Engine::PZX_SlideLayout& layout, const TopLevelParameter& parameter)
        : SlideLevel_Builder(layout, parameter), m_layout(layout)
    {
    }
    void set_showMasterSp_Attribute(bool v) override { m_layout.showMasterSp = v; }
    void set_showMasterPhAnim_Attribute(bool) override {}
    void set_matchingName_Attribute(const zvstring& v) override { m_layout.matchingName = v; }
    void set_type_Attribute(PptX::PML::ST_SlideLayoutType::Values) override {}
    void set_preserve_Attribute(bool v) override { m_layout.preserve = v; }
    void set_userDrawn_Attribute(bool v) override { m_layout.userDrawn = v; }
    // The last transition wins.
    PptX::PML::iCT_SlideTransition_Builder* GettransitionBuilder() override;
    PptX::PML::iCT_SlideTiming_Builder* GettimingBuilder() override { return nullptr; }
    PptX::PML::iCT_HeaderFooter_Builder* GethfBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_SlideLayout& m_layout;
    boost::shared_ptr<PZX_Engine::PZX_HeaderFooter> m_hf;
};

class CT_NotesSlide_Builder : public SlideLevel_Builder<PptX::PML::iCT_NotesSlide_Builder>
{
public:
    CT_NotesSlide_Builder(PZX_Engine::PZX_SlideNotes& notes, const TopLevelParameter& parameter)
        : SlideLevel_Builder(notes, parameter), m_notes(notes)
    {
    }
    void set_showMasterSp_Attribute(bool v) override { m_notes.showMasterSp = v; }
    void set_showMasterPhAnim_Attribute(bool v) override { m_notes.showMasterPhAnim = v; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_SlideNotes& m_notes;
};

// cSld (field 0) and clrMap (field 1) required; the colour map, text
// styles and header/footer reach the master at its end.
class CT_SlideMaster_Builder : public PptX::PML::iCT_SlideMaster_Builder, public PptxValidateObject
{
public:
    CT_SlideMaster_Builder(PZX_Engine::PZX_SlideMaster& master, SlideInfoList& layouts,
                           const TopLevelParameter& parameter)
        : PptxValidateObject(2), m_parameter(parameter), m_master(master), m_layouts(layouts)
    {
    }
    void set_preserve_Attribute(bool v) override { m_master.preserve = v; }
    PptX::PML::iCT_CommonSlideData_Builder* GetcSldBuilder() override;
    DML::DrawMain::iCT_ColorMapping_Builder* GetclrMapBuilder() override;
    PptX::PML::iCT_SlideLayoutIdList_Builder* GetsldLayoutIdLstBuilder() override;
    // The last transition wins.
    PptX::PML::iCT_SlideTransition_Builder* GettransitionBuilder() override;
    PptX::PML::iCT_SlideTiming_Builder* GettimingBuilder() override { return nullptr; }
    PptX::PML::iCT_HeaderFooter_Builder* GethfBuilder() override;
    PptX::PML::iCT_SlideMasterTextStyles_Builder* GettxStylesBuilder() override;
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

protected:
    // For the child builders of the part.
    const TopLevelParameter& m_parameter;

private:
    PZX_Engine::PZX_SlideMaster& m_master;
    SlideInfoList& m_layouts;
    boost::shared_ptr<PZX_Engine::PZX_ColorMap> m_colorMap;
    boost::shared_ptr<PZX_Engine::PZX_TextStyles> m_textStyles;
    boost::shared_ptr<PZX_Engine::PZX_HeaderFooter> m_hf;
};

// cSld (field 0) and clrMap (field 1) required.
class CT_NotesMaster_Builder : public PptX::PML::iCT_NotesMaster_Builder, public PptxValidateObject
{
public:
    CT_NotesMaster_Builder(PZX_Engine::PZX_NotesMaster& master, const TopLevelParameter& parameter)
        : PptxValidateObject(2), m_parameter(parameter), m_master(master)
    {
    }
    PptX::PML::iCT_CommonSlideData_Builder* GetcSldBuilder() override;
    DML::DrawMain::iCT_ColorMapping_Builder* GetclrMapBuilder() override;
    PptX::PML::iCT_HeaderFooter_Builder* GethfBuilder() override;
    DML::DrawMain::iCT_TextListStyle_Builder* GetnotesStyleBuilder() override;
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

protected:
    // For the child builders of the part.
    const TopLevelParameter& m_parameter;

private:
    PZX_Engine::PZX_NotesMaster& m_master;
    boost::shared_ptr<PZX_Engine::PZX_ColorMap> m_colorMap;
    boost::shared_ptr<PZX_Engine::PZX_TextListStyle> m_notesStyle;
    boost::shared_ptr<PZX_Engine::PZX_HeaderFooter> m_hf;
};

// The part roots; each hands the part's parameter down.
class slide_Builder : public PptX::PML::isld_Builder
{
public:
    slide_Builder(PZX_Engine::PZX_Slide& slide, const TopLevelParameter& parameter)
        : m_slide(slide), m_parameter(parameter)
    {
    }
    PptX::PML::iCT_Slide_Builder* GetsldBuilder() override { return new CT_Slide_Builder(m_slide, m_parameter); }

private:
    PZX_Engine::PZX_Slide& m_slide;
    const TopLevelParameter& m_parameter;
};
class slideLayout_Builder : public PptX::PML::isldLayout_Builder
{
public:
    slideLayout_Builder(PZX_Engine::PZX_SlideLayout& layout, const TopLevelParameter& parameter)
        : m_layout(layout), m_parameter(parameter)
    {
    }
    PptX::PML::iCT_SlideLayout_Builder* GetsldLayoutBuilder() override
    {
        return new CT_SlideLayout_Builder(m_layout, m_parameter);
    }

private:
    PZX_Engine::PZX_SlideLayout& m_layout;
    const TopLevelParameter& m_parameter;
};
class slideMaster_Builder : public PptX::PML::isldMaster_Builder
{
public:
    slideMaster_Builder(PZX_Engine::PZX_SlideMaster& master, SlideInfoList& layouts, const TopLevelParameter& parameter)
        : m_master(master), m_layouts(layouts), m_parameter(parameter)
    {
    }
    PptX::PML::iCT_SlideMaster_Builder* GetsldMasterBuilder() override
    {
        return new CT_SlideMaster_Builder(m_master, m_layouts, m_parameter);
    }

private:
    PZX_Engine::PZX_SlideMaster& m_master;
    SlideInfoList& m_layouts;
    const TopLevelParameter& m_parameter;
};
class notes_Builder : public PptX::PML::inotes_Builder
{
public:
    notes_Builder(PZX_Engine::PZX_SlideNotes& notes, const TopLevelParameter& parameter)
        : m_notes(notes), m_parameter(parameter)
    {
    }
    PptX::PML::iCT_NotesSlide_Builder* GetnotesBuilder() override { return new CT_NotesSlide_Builder(m_notes, m_parameter); }

private:
    PZX_Engine::PZX_SlideNotes& m_notes;
    const TopLevelParameter& m_parameter;
};
class notesMaster_Builder : public PptX::PML::inotesMaster_Builder
{
public:
    notesMaster_Builder(PZX_Engine::PZX_NotesMaster& master, const TopLevelParameter& parameter)
        : m_master(master), m_parameter(parameter)
    {
    }
    PptX::PML::iCT_NotesMaster_Builder* GetnotesMasterBuilder() override
    {
        return new CT_NotesMaster_Builder(m_master, m_parameter);
    }

private:
    PZX_Engine::PZX_NotesMaster& m_master;
    const TopLevelParameter& m_parameter;
};

} // namespace PZX_Filter
} // namespace ORX
