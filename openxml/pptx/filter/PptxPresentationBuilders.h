/*
 * Declares the builders that turn the presentation and presentation-properties parts into the
 * model, and PptXPresentationBuilder, which starts them. BuildPresentation fills the three
 * relationship-id lists along with the presentation, so the Get methods for them have content only
 * after it has run. Below the root builders, each element's builder creates the builders of its
 * children and passes on references to the same lists, presentation and parameter. Builders with
 * required attributes gather values privately and pass them on after validation. Elements whose
 * Get method returns null leave nothing in the model.
 */
#pragma once
#include <list>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/presentationml/PmlBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Presentation.h"

namespace ORX {
namespace OfficeOpenXML { class MsXmlArchive; }
namespace PZX_Engine {
// Declared but not defined here, because this header names these classes only through
// boost::shared_ptr, which accepts an incomplete type.
class PZX_TextListStyle;
class PZX_TextParaProps;
}
namespace PZX_Filter {

// Passed and stored only by reference here, so a declaration is enough.
struct TopLevelParameter;

// One entry of an id list: the relationship id that names its part.
struct SlideInfo
{
    zvstring reserved1;
    // The member that IdListEntry_Builder fills; it leaves the reserved ones at their initial
    // values.
    zvstring rid;
    uint32_t reserved2 = 0;
    zvstring reserved3;
};
// The entries are shared pointers, so a SlideInfo made by an entry builder lives on in the list
// after that builder is gone.
typedef std::list<boost::shared_ptr<SlideInfo>> SlideInfoList;

// Reads the presentation part and the presentation-properties part of a
// package into the presentation, keeping the presentation part's id lists
// and relationships for the reading of masters and slides.
class PptXPresentationBuilder
{
public:
    // Both arguments are kept by reference and must outlive this object.
    PptXPresentationBuilder(PZX_Engine::PZX_Presentation& presentation, OfficeOpenXML::MsXmlArchive& archive)
        : m_presentation(presentation), m_archive(archive)
    {
    }

    // Throws what the part's reading throws; a missing member 27649. The
    // parameter holds the part's relationships.
    void BuildPresentation(const zvstring& part, const TopLevelParameter& parameter);
    // Needs no relationships, and touches none of the id lists.
    void BuildPresentationProps(const zvstring& part);
    void BuildPresentationView(const zvstring& part);

    // The built-in default text style: level n (1..9) at a left margin of
    // (n - 1) half inches, left aligned, one-inch tabs, 12-point text in
    // tx1 with the theme's minor fonts; the default level only names the
    // language.
    static boost::shared_ptr<PZX_Engine::PZX_TextListStyle> BuildDefaultTextListStyle();
    // Makes a new object on each call, so a caller may change the result without affecting other
    // styles.
    static boost::shared_ptr<PZX_Engine::PZX_TextParaProps> BuildDefaultTextParaprops();
    // A margin above 51206400 throws 1004.
    static boost::shared_ptr<PZX_Engine::PZX_TextParaProps> BuildDefaultLevelTextParaprops(unsigned int marL);

    // These references point into this object and stay valid as long as it does. Nothing clears
    // the lists, so a second BuildPresentation on the same object would append to what the first
    // one left.
    const SlideInfoList& GetSlides() const { return m_slides; }
    const SlideInfoList& GetMasters() const { return m_masters; }
    const SlideInfoList& GetNotesMasters() const { return m_notesMasters; }

private:
    PZX_Engine::PZX_Presentation& m_presentation;
    OfficeOpenXML::MsXmlArchive& m_archive;
    // Relationship ids in document order, which for the slides is the order in which sldIdLst
    // names them.
    SlideInfoList m_slides;
    SlideInfoList m_masters;
    SlideInfoList m_notesMasters;
};

// Supplies the default text style when the part gives none.
class PresDefTextStyleFactory
{
public:
    // The caller shares ownership of the result. CT_Presentation_Builder calls this at most once
    // for each presentation element, and stores the style without a null check.
    virtual boost::shared_ptr<PZX_Engine::PZX_TextListStyle> Create() const = 0;

protected:
    // Protected and not virtual: a factory can't be deleted through this base, which suits
    // builders that merely borrow it.
    ~PresDefTextStyleFactory() {}
};
class PresDefTextStyleFactoryImpl : public PresDefTextStyleFactory
{
public:
    boost::shared_ptr<PZX_Engine::PZX_TextListStyle> Create() const override
    {
        // Builds a fresh style each time, so two presentations never share one default style
        // object.
        return PptXPresentationBuilder::BuildDefaultTextListStyle();
    }
};

// Root of the presentation part. It keeps no values of its own, but carries the references that
// CT_Presentation_Builder needs for the whole part.
class presentation_Builder : public PptX::PML::ipresentation_Builder
{
public:
    // Here slides come before notes masters, unlike in the constructor of CT_Presentation_Builder.
    // GetpresentationBuilder reorders them, so a change to either list must be matched there.
    presentation_Builder(PZX_Engine::PZX_Presentation& presentation, SlideInfoList& masters, SlideInfoList& slides,
                         SlideInfoList& notesMasters, const PresDefTextStyleFactory& factory,
                         const TopLevelParameter& parameter)
        : m_presentation(presentation), m_masters(masters), m_slides(slides), m_notesMasters(notesMasters),
          m_factory(factory), m_parameter(parameter)
    {
    }
    PptX::PML::iCT_Presentation_Builder* GetpresentationBuilder() override;

private:
    PZX_Engine::PZX_Presentation& m_presentation;
    SlideInfoList& m_masters;
    SlideInfoList& m_slides;
    SlideInfoList& m_notesMasters;
    const PresDefTextStyleFactory& m_factory;
    const TopLevelParameter& m_parameter;
};

// Attributes go to the presentation at once; the sizes and the default text
// style when the element ends (a missing sldSz: 914400 x 914400 custom; a
// missing default text style: the built-in one).
class CT_Presentation_Builder : public PptX::PML::iCT_Presentation_Builder
{
public:
    // Stores references alone; the presentation, lists, factory and parameter all have to live
    // until FinishChildren has run.
    CT_Presentation_Builder(PZX_Engine::PZX_Presentation& presentation, SlideInfoList& masters,
                            SlideInfoList& notesMasters, SlideInfoList& slides, const PresDefTextStyleFactory& factory,
                            const TopLevelParameter& parameter)
        : m_presentation(presentation), m_masters(masters), m_notesMasters(notesMasters), m_slides(slides),
          m_factory(factory), m_parameter(parameter)
    {
    }
    // This setter and the ones below run only for attributes that are reported. The others keep
    // what the presentation already held.
    void set_serverZoom_Attribute(int value) override { m_presentation.serverZoom = value; }
    void set_firstSlideNum_Attribute(int value) override { m_presentation.firstSlideNum = value; }
    void set_showSpecialPlsOnTitleSld_Attribute(bool value) override { m_presentation.showSpecialPlsOnTitleSld = value; }
    void set_rtl_Attribute(bool value) override { m_presentation.rtl = value; }
    void set_removePersonalInfoOnSave_Attribute(bool value) override { m_presentation.removePersonalInfoOnSave = value; }
    void set_compatMode_Attribute(bool value) override { m_presentation.compatMode = value; }
    void set_strictFirstAndLastChars_Attribute(bool value) override { m_presentation.strictFirstAndLastChars = value; }
    void set_embedTrueTypeFonts_Attribute(bool value) override { m_presentation.embedTrueTypeFonts = value; }
    void set_saveSubsetFonts_Attribute(bool value) override { m_presentation.saveSubsetFonts = value; }
    void set_autoCompressPictures_Attribute(bool value) override { m_presentation.autoCompressPictures = value; }
    // 1..2147483647, else 1004.
    void set_bookmarkIdSeed_Attribute(unsigned int value) override;
    PptX::PML::iCT_SlideMasterIdList_Builder* GetsldMasterIdLstBuilder() override;
    PptX::PML::iCT_NotesMasterIdList_Builder* GetnotesMasterIdLstBuilder() override;
    // With no builder for them, handout masters get no list of their own, unlike slide masters and
    // notes masters.
    PptX::PML::iCT_HandoutMasterIdList_Builder* GethandoutMasterIdLstBuilder() override { return nullptr; }
    PptX::PML::iCT_SlideIdList_Builder* GetsldIdLstBuilder() override;
    PptX::PML::iCT_SlideSize_Builder* GetsldSzBuilder() override;
    DML::DrawMain::iCT_PositiveSize2D_Builder* GetnotesSzBuilder() override;
    PptX::PML::iCT_SmartTags_Builder* GetsmartTagsBuilder() override { return nullptr; }
    PptX::PML::iCT_EmbeddedFontList_Builder* GetembeddedFontLstBuilder() override { return nullptr; }
    PptX::PML::iCT_CustomShowList_Builder* GetcustShowLstBuilder() override;
    PptX::PML::iCT_PhotoAlbum_Builder* GetphotoAlbumBuilder() override { return nullptr; }
    PptX::PML::iCT_CustomerDataList_Builder* GetcustDataLstBuilder() override { return nullptr; }
    PptX::PML::iCT_Kinsoku_Builder* GetkinsokuBuilder() override { return nullptr; }
    // The last defaultTextStyle counts; without one the built-in style
    // stands in.
    DML::DrawMain::iCT_TextListStyle_Builder* GetdefaultTextStyleBuilder() override;
    PptX::PML::iCT_ModifyVerifier_Builder* GetmodifyVerifierBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    // Commits the sizes and the default text style; until then the presentation lacks them even if
    // their elements have been read.
    void FinishChildren(const OfficeOpenXML::XmlName& name) override;

private:
    PZX_Engine::PZX_Presentation& m_presentation;
    SlideInfoList& m_masters;
    SlideInfoList& m_notesMasters;
    SlideInfoList& m_slides;
    const PresDefTextStyleFactory& m_factory;
    // Filled by the notesSz builder after its own validation, then copied in FinishChildren. An
    // absent element leaves the constructed value.
    PZX_Engine::ST_PositiveSize2D m_notesSz;
    PZX_Engine::ST_SlideSize m_sldSz;
    // Null until a defaultTextStyle element begins; FinishChildren takes null as the sign to ask
    // the factory.
    boost::shared_ptr<PZX_Engine::PZX_TextListStyle> m_defaultTextStyle;

protected:
    // For the child builders of the part.
    const TopLevelParameter& m_parameter;
};

// The id lists: each entry's r:id (required, 1003) appended in document
// order; the id itself is not kept.
template <class I, class Entry>
class IdList_Builder : public I
{
public:
    // The list is borrowed from PptXPresentationBuilder and outlives the builders of the parse.
    explicit IdList_Builder(SlideInfoList& list) : m_list(list) {}

protected:
    // Each entry element gets a builder of its own, and so a SlideInfo of its own. Nothing is
    // added to the list yet.
    Entry* NewEntry() { return new Entry(m_list); }

private:
    SlideInfoList& m_list;
};

// Base of the three kinds of entry. The SlideInfo exists from construction, but joins the list
// only through Append, so an entry that fails validation never shows up there. The derived class
// picks the moment: slides call Append when the attributes end, masters when the element ends. A
// new kind of entry must call it too, or its ids are lost without an error.
template <class I>
class IdListEntry_Builder : public I, public PptxValidateObject
{
public:
    // The 1 is the number of required fields: the relationship id, marked as field 0.
    explicit IdListEntry_Builder(SlideInfoList& list) : PptxValidateObject(1), m_list(list), m_info(new SlideInfo) {}
    void set_r_id_Attribute(const zvstring& value) override
    {
        m_info->rid = value;
        SetValidField(0);
    }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

protected:
    // To be called once for each entry, after r:id has been read. The list takes the same object
    // that m_info points to, so a second call would list the entry twice.
    void Append()
    {
        ValidateRequiredFields();
        m_list.push_back(m_info);
    }

private:
    SlideInfoList& m_list;
    boost::shared_ptr<SlideInfo> m_info;
};

// A slide entry is appended once its attributes are read.
class CT_SlideIdListEntry_Builder : public IdListEntry_Builder<PptX::PML::iCT_SlideIdListEntry_Builder>
{
public:
    using IdListEntry_Builder::IdListEntry_Builder;
    // Satisfies the interface and drops the number; the relationship id alone leads to the slide's
    // part.
    void set_id_Attribute(unsigned int) override {}
    void FinishAttributes() override { Append(); }
};
// Master entries are appended at their end.
class CT_SlideMasterIdListEntry_Builder : public IdListEntry_Builder<PptX::PML::iCT_SlideMasterIdListEntry_Builder>
{
public:
    using IdListEntry_Builder::IdListEntry_Builder;
    void set_id_Attribute(unsigned int) override {}
    // If an extension list or another child fails to parse, the exception comes before this call
    // and the master is not listed.
    void FinishChildren(const OfficeOpenXML::XmlName&) override { Append(); }
};
// The same as a slide master entry, but with no id attribute to drop.
class CT_NotesMasterIdListEntry_Builder : public IdListEntry_Builder<PptX::PML::iCT_NotesMasterIdListEntry_Builder>
{
public:
    using IdListEntry_Builder::IdListEntry_Builder;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { Append(); }
};

// Ties the list interface to its entry builder; the inherited constructor takes the list to fill.
// The two classes below do the same for masters and notes masters, so the three differ in the
// entry type and in the name of the Get method.
class CT_SlideIdList_Builder
    : public IdList_Builder<PptX::PML::iCT_SlideIdList_Builder, CT_SlideIdListEntry_Builder>
{
public:
    using IdList_Builder::IdList_Builder;
    PptX::PML::iCT_SlideIdListEntry_Builder* GetsldIdBuilder() override { return NewEntry(); }
};
class CT_SlideMasterIdList_Builder
    : public IdList_Builder<PptX::PML::iCT_SlideMasterIdList_Builder, CT_SlideMasterIdListEntry_Builder>
{
public:
    using IdList_Builder::IdList_Builder;
    PptX::PML::iCT_SlideMasterIdListEntry_Builder* GetsldMasterIdBuilder() override { return NewEntry(); }
};
class CT_NotesMasterIdList_Builder
    : public IdList_Builder<PptX::PML::iCT_NotesMasterIdList_Builder, CT_NotesMasterIdListEntry_Builder>
{
public:
    using IdList_Builder::IdList_Builder;
    PptX::PML::iCT_NotesMasterIdListEntry_Builder* GetnotesMasterIdBuilder() override { return NewEntry(); }
};

// The custom shows, each with its name and the relationship ids of its
// slides, appended to the presentation's in document order.
class CT_CustomShowList_Builder : public PptX::PML::iCT_CustomShowList_Builder
{
public:
    // Refers to the presentation's own vector, so shows already in it stay and new ones follow
    // them.
    explicit CT_CustomShowList_Builder(std::vector<PZX_Engine::PZX_CustomShow>& shows) : m_shows(shows) {}
    PptX::PML::iCT_CustomShow_Builder* GetcustShowBuilder() override;

private:
    std::vector<PZX_Engine::PZX_CustomShow>& m_shows;
};

// cy (field 0) and cx (field 1) required, each 914400..51206400 (1004);
// the type in the model's numbering, custom when absent.
class CT_SlideSize_Builder : public PptX::PML::iCT_SlideSize_Builder, public PptxValidateObject
{
public:
    // The 2 counts the required fields, cx and cy. The type is not counted, so leaving it out
    // passes validation.
    explicit CT_SlideSize_Builder(PZX_Engine::ST_SlideSize& target) : PptxValidateObject(2), m_target(target) {}
    void set_cx_Attribute(unsigned int value) override;
    void set_cy_Attribute(unsigned int value) override;
    void set_type_Attribute(PptX::PML::ST_SlideSizeType::Values value) override;
    // Call after the setters. It copies the whole value, so a repeated sldSz without a type also
    // resets the type to its default.
    void FinishAttributes() override;

private:
    PZX_Engine::ST_SlideSize& m_target;
    // Working copy, filled attribute by attribute. It starts with the model's defaults, which is
    // where an absent type gets its value.
    PZX_Engine::ST_SlideSize m_value;
};

// Root of the presentation-properties part. It leads straight to the props member of the
// presentation.
class presentationPr_Builder : public PptX::PML::ipresentationPr_Builder
{
public:
    explicit presentationPr_Builder(PZX_Engine::PZX_Presentation& presentation) : m_presentation(presentation) {}
    PptX::PML::iCT_PresentationProperties_Builder* GetpresentationPrBuilder() override;

private:
    PZX_Engine::PZX_Presentation& m_presentation;
};

// Only the show settings are kept.
class CT_PresentationProperties_Builder : public PptX::PML::iCT_PresentationProperties_Builder
{
public:
    explicit CT_PresentationProperties_Builder(PZX_Engine::PZX_PresentationProps& target) : m_target(target) {}
    PptX::PML::iCT_HtmlPublishProperties_Builder* GethtmlPubPrBuilder() override { return nullptr; }
    PptX::PML::iCT_WebProperties_Builder* GetwebPrBuilder() override { return nullptr; }
    PptX::PML::iCT_PrintProperties_Builder* GetprnPrBuilder() override { return nullptr; }
    PptX::PML::iCT_ShowProperties_Builder* GetshowPrBuilder() override;
    DML::DrawMain::iCT_ColorMRU_Builder* GetclrMruBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    // Assigns even when no showPr element came. The pointer is then null and replaces any settings
    // the target held before.
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_target.showPr = m_showPr; }

private:
    PZX_Engine::PZX_PresentationProps& m_target;
    // Created by GetshowPrBuilder and shared with the target from FinishChildren on.
    boost::shared_ptr<PZX_Engine::PZX_PresentationShowProps> m_showPr;
};

// Writes the four flags directly into the settings object as they arrive. No attribute is
// required, so there is no validation and no closing step, and an absent flag keeps the value that
// PZX_PresentationShowProps starts with.
class CT_ShowProperties_Builder : public PptX::PML::iCT_ShowProperties_Builder
{
public:
    explicit CT_ShowProperties_Builder(PZX_Engine::PZX_PresentationShowProps& target) : m_target(target) {}
    void set_loop_Attribute(bool value) override { m_target.loop = value; }
    void set_showNarration_Attribute(bool value) override { m_target.showNarration = value; }
    void set_showAnimation_Attribute(bool value) override { m_target.showAnimation = value; }
    void set_useTimings_Attribute(bool value) override { m_target.useTimings = value; }
    // The choice between presenting, browsing and kiosk mode is not kept, nor are the slide range,
    // the custom show and the pen color below.
    PptX::PML::iCT_Empty_Builder* GetpresentBuilder() override { return nullptr; }
    PptX::PML::iCT_ShowInfoBrowse_Builder* GetbrowseBuilder() override { return nullptr; }
    PptX::PML::iCT_ShowInfoKiosk_Builder* GetkioskBuilder() override { return nullptr; }
    PptX::PML::iCT_Empty_Builder* GetsldAllBuilder() override { return nullptr; }
    PptX::PML::iCT_IndexRange_Builder* GetsldRgBuilder() override { return nullptr; }
    PptX::PML::iCT_CustomShowId_Builder* GetcustShowBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Color_Builder* GetpenClrBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    // Points to the object that CT_PresentationProperties_Builder holds in m_showPr, which must
    // not be replaced while this builder is in use.
    PZX_Engine::PZX_PresentationShowProps& m_target;
};

} // namespace PZX_Filter
} // namespace ORX
