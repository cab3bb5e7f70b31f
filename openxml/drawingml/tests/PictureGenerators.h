/*
 * Supplies a picture as a tree of generators that a consumer pulls from the top: Graphic gives
 * Data, Data gives Picture, and Picture gives its non-visual part, its blip fill and its shape
 * properties, each of which hands out its own children. A getter for a child allocates it with new
 * when it is called and keeps no pointer, so the caller has to delete what it receives. The
 * getters read the shared settings at the moment they are called, so a test sets those before it
 * runs the tree. Once everything is released, the shared count is back where it started.
 */
#pragma once
// A set of generators for the picture of a document drawing, deriving from
// the default bodies as a filter does: each overrides only what such a
// picture has (graphic data uri, cNvPr id and name, picture locks, the blip's
// relationship id, a stretch over the whole frame, offset and extent, a
// rectangle, an outline in a scheme colour). Every generator and item counts
// itself alive in picgen::live.
#include "openxml/drawingml/DmlChoice.h"
#include "openxml/drawingml/DmlGenerators.h"
#include "openxml/drawingml/PicGenerators.h"

#include <string>

namespace picgen {

// An inline variable, so all sources that include this header share one counter. It is a plain int
// without locking.
inline int live = 0;

// Builds the string from a begin and an end pointer, leaving the terminating zero outside the
// range. The argument must not be null, since its length is measured.
inline ORX::zvstring Z(const char* ascii)
{
    return ORX::zvstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

const char* const kPictureUri = "http://schemas.openxmlformats.org/drawingml/2006/picture";

template <class I>
struct Counted : I
{
    Counted() { ++live; }
    ~Counted() override { --live; }
};

// What the set gives that a test may change.
struct Settings
{
    // How cNvPicPr is given: with its locks, empty, or empty and forced.
    enum PicPr { kLocks, kNothing, kForced } picPr = kLocks;
    // When false, Shape answers null for its line and no Outline is created.
    bool outline = true;
    // In EMU, 360000 to the centimetre: 1080000 by 720000 is 3 cm by 2 cm.
    int cx = 1080000, cy = 720000;
    // Only the pointer is held, so a replacement text must stay alive until the blip's attribute
    // has been read.
    const char* embed = "rId5";
};

// Shared by all tests in the program: a test that changes a value has to put it back, or the next
// one inherits it.
inline Settings settings;

// The picture locks have no default bodies: every lock is answered.
struct Locks : Counted<DML::DrawMain::iCT_PictureLocking_Generator>
{
    // An empty Flag means the attribute is absent, which is not the same as a lock given as false.
    typedef ORX::ObjectOrNothing<bool> Flag;
    DML::DrawMain::iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override { return nullptr; }
    Flag Get_noGrp_Attribute() override { return Flag(); }
    Flag Get_noSelect_Attribute() override { return Flag(); }
    Flag Get_noRot_Attribute() override { return Flag(); }
    // The one lock with a value; the element would otherwise have no attribute at all.
    Flag Get_noChangeAspect_Attribute() override { return true; }
    Flag Get_noMove_Attribute() override { return Flag(); }
    Flag Get_noResize_Attribute() override { return Flag(); }
    Flag Get_noEditPoints_Attribute() override { return Flag(); }
    Flag Get_noAdjustHandles_Attribute() override { return Flag(); }
    Flag Get_noChangeArrowheads_Attribute() override { return Flag(); }
    Flag Get_noChangeShapeType_Attribute() override { return Flag(); }
    Flag Get_noCrop_Attribute() override { return Flag(); }
};

struct PictureProperties : Counted<DML::DrawMain::iCT_NonVisualPictureProperties_Generator>
{
    DML::DrawMain::iCT_PictureLocking_Generator* Get_picLocks_Generator() override
    {
        // Null for both kNothing and kForced; those two differ only in the answer of ForceStart.
        return settings.picPr == Settings::kLocks ? new Locks : nullptr;
    }
    // With kForced the element is asked for although it has neither locks nor any other content.
    bool ForceStart() override { return settings.picPr == Settings::kForced; }
};

struct Drawing : Counted<DML::DrawMain::iCT_NonVisualDrawingProps_Generator>
{
    // Zero is a given value here, not a missing one: the attribute is present with id 0.
    ORX::ObjectOrNothing<unsigned int> Get_id_Attribute() override { return 0u; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_name_Attribute() override { return Z("Picture 1"); }
};

struct NonVisual : Counted<DML::Picture::iCT_PictureNonVisual_Generator>
{
    DML::DrawMain::iCT_NonVisualDrawingProps_Generator* Get_cNvPr_Generator() override { return new Drawing; }
    DML::DrawMain::iCT_NonVisualPictureProperties_Generator* Get_cNvPicPr_Generator() override
    {
        // Returned whatever the settings say; the three cases are told apart inside
        // PictureProperties.
        return new PictureProperties;
    }
};

struct Blip : Counted<DML::DrawMain::iCT_Blip_Generator>
{
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_embed_Attribute() override { return Z(settings.embed); }
};

// Overrides no edge offsets, so the rectangle is the whole frame. Having no content of its own, it
// has to force its start, or nothing would ask for the element.
struct FillRect : Counted<DML::DrawMain::iCT_RelativeRect_Generator>
{
    bool ForceStart() override { return true; }
};

struct Stretch : Counted<DML::DrawMain::iCT_StretchInfoProperties_Generator>
{
    DML::DrawMain::iCT_RelativeRect_Generator* Get_fillRect_Generator() override { return new FillRect; }
};

struct BlipFill : Counted<DML::DrawMain::iCT_BlipFillProperties_Generator>
{
    DML::DrawMain::iCT_Blip_Generator* Get_blip_Generator() override { return new Blip; }
    DML::DrawMain::EG_FillModeProperties_Choice* Get_EG_FillModeProperties_Choice_Generator() override
    {
        // The choice object says which alternative of the group is meant and receives the only
        // pointer to the new Stretch.
        return new DML::DrawMain::EG_FillModeProperties_Choice_stretch(new Stretch);
    }
};

struct Offset : Counted<DML::DrawMain::iCT_Point2D_Generator>
{
    ORX::ObjectOrNothing<int> Get_x_Attribute() override { return 0; }
    ORX::ObjectOrNothing<int> Get_y_Attribute() override { return 0; }
};

struct Extent : Counted<DML::DrawMain::iCT_PositiveSize2D_Generator>
{
    // Read when asked, so a change of settings after the Extent was created still shows.
    ORX::ObjectOrNothing<int> Get_cx_Attribute() override { return settings.cx; }
    ORX::ObjectOrNothing<int> Get_cy_Attribute() override { return settings.cy; }
};

struct Transform : Counted<DML::DrawMain::iCT_Transform2D_Generator>
{
    DML::DrawMain::iCT_Point2D_Generator* Get_off_Generator() override { return new Offset; }
    DML::DrawMain::iCT_PositiveSize2D_Generator* Get_ext_Generator() override { return new Extent; }
};

struct Geometry : Counted<DML::DrawMain::iCT_PresetGeometry2D_Generator>
{
    ORX::ObjectOrNothing<DML::DrawMain::ST_ShapeType::Values> Get_prst_Attribute() override
    {
        return DML::DrawMain::ST_ShapeType::rect;
    }
};

struct SchemeColour : Counted<DML::DrawMain::iCT_SchemeColor_Generator>
{
    ORX::ObjectOrNothing<DML::DrawMain::ST_SchemeColorVal::Values> Get_val_Attribute() override
    {
        return DML::DrawMain::ST_SchemeColorVal::accent1;
    }
};

struct Solid : Counted<DML::DrawMain::iCT_SolidColorFillProperties_Generator>
{
    DML::DrawMain::EG_ColorChoice_Choice* Get_EG_ColorChoice_Choice_Generator() override
    {
        return new DML::DrawMain::EG_ColorChoice_Choice_schemeClr(new SchemeColour);
    }
};

struct Outline : Counted<DML::DrawMain::iCT_LineProperties_Generator>
{
    // In EMU, 12700 to the point: 9525 is 0.75 pt.
    ORX::ObjectOrNothing<int> Get_w_Attribute() override { return 9525; }
    DML::DrawMain::EG_LineFillProperties_Choice* Get_EG_LineFillProperties_Choice_Generator() override
    {
        return new DML::DrawMain::EG_LineFillProperties_Choice_solidFill(new Solid);
    }
};

struct Shape : Counted<DML::DrawMain::iCT_ShapeProperties_Generator>
{
    DML::DrawMain::iCT_Transform2D_Generator* Get_xfrm_Generator() override { return new Transform; }
    DML::DrawMain::EG_Geometry_Choice* Get_EG_Geometry_Choice_Generator() override
    {
        return new DML::DrawMain::EG_Geometry_Choice_prstGeom(new Geometry);
    }
    DML::DrawMain::iCT_LineProperties_Generator* Get_ln_Generator() override
    {
        // Null leaves the line out altogether, as opposed to a line with no fill.
        return settings.outline ? new Outline : nullptr;
    }
};

struct Picture : Counted<DML::Picture::iCT_Picture_Generator>
{
    DML::Picture::iCT_PictureNonVisual_Generator* Get_nvPicPr_Generator() override { return new NonVisual; }
    DML::DrawMain::iCT_BlipFillProperties_Generator* Get_blipFill_Generator() override { return new BlipFill; }
    DML::DrawMain::iCT_ShapeProperties_Generator* Get_spPr_Generator() override { return new Shape; }
};

// The uri and the child have to agree: the uri names the picture namespace, and pic is the element
// given from it.
struct Data : Counted<DML::DrawMain::iCT_GraphicalObjectData_Generator>
{
    DML::Picture::iCT_Picture_Generator* Get_pic_Generator() override { return new Picture; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_uri_Attribute() override { return Z(kPictureUri); }
};

struct Graphic : Counted<DML::DrawMain::iCT_GraphicalObject_Generator>
{
    DML::DrawMain::iCT_GraphicalObjectData_Generator* Get_graphicData_Generator() override { return new Data; }
};

} // namespace picgen
