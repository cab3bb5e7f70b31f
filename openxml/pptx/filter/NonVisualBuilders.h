/*
 * Declares a tree of builders that mirrors the XML: a block builder for each kind of shape hands
 * out child builders, and each of these writes through a reference into its part of one model
 * object. The model must therefore outlive the builders. Getters return a bare new that nothing
 * here keeps, so the caller has to take the builder over, and nullptr where a child has no
 * builder. Required items are numbered from 0, marked with SetValidField as they arrive and
 * checked in FinishChildren. The relationships parameter travels down from the block to the click
 * link.
 */
#pragma once
// The non-visual block of shapes, connectors, pictures and groups: cNvPr
// (id and name required), nvPr with the placeholder, the kind's own child
// (text box flag, connections, picture locks); all three children
// required. Locks other than picLocks, hover links, media and extension
// lists are not read; a click link is.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/presentationml/PmlBuilders.h"

namespace ORX {
namespace PZX_Filter {

// Declared only, since this header just stores and passes pointers to it; code that looks inside
// needs the full definition.
struct TopLevelParameter;

// cNvPr: id (field 0) and name (field 1) required. A click link is looked
// up in the part's relationships (none without a parameter).
class CT_NonVisualDrawingProps_Builder : public DML::DrawMain::iCT_NonVisualDrawingProps_Builder,
                                         public PptxValidateObject
{
public:
    // The 2 is the number of required fields, id and name. Making another attribute required means
    // raising it and marking the new field in that attribute's setter.
    explicit CT_NonVisualDrawingProps_Builder(PZX_Engine::PZX_NvDrawingProps& props,
                                              const TopLevelParameter* parameter = nullptr)
        : PptxValidateObject(2), m_props(props), m_parameter(parameter)
    {
    }
    void set_id_Attribute(int value) override;
    void set_name_Attribute(const zvstring& value) override;
    // Optional, as is hidden: neither marks a field, so leaving them out does not fail the check
    // at the end.
    void set_descr_Attribute(const zvstring& value) override { m_props.descr = value; }
    void set_hidden_Attribute(bool value) override { m_props.hidden = value; }
    DML::DrawMain::iCT_Hyperlink_Builder* GethlinkClickBuilder() override;
    DML::DrawMain::iCT_Hyperlink_Builder* GethlinkHoverBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    // The check can run this late because attributes precede children; by now both setters have
    // had their chance to mark a field.
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_NvDrawingProps& m_props;
    // A pointer rather than a reference because it may be null. It is handed on to the hyperlink
    // builder and not owned here.
    const TopLevelParameter* m_parameter;
};

// ph: each attribute in the model's numbering; none required.
class CT_Placeholder_Builder : public PptX::PML::iCT_Placeholder_Builder
{
public:
    explicit CT_Placeholder_Builder(PZX_Engine::PZX_Placeholder& ph) : m_ph(ph) {}
    void set_type_Attribute(PptX::PML::ST_PlaceholderType::Values value) override;
    void set_orient_Attribute(PptX::PML::ST_Direction::Values value) override;
    void set_sz_Attribute(PptX::PML::ST_PlaceholderSize::Values value) override;
    // Stored without a range check, unlike type, which goes through the range checker.
    void set_idx_Attribute(unsigned int value) override { m_ph.idx = value; }
    void set_hasCustomPrompt_Attribute(bool value) override { m_ph.hasCustomPrompt = value; }
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }
    // The model's placeholder type of a schema value (-1 for none).
    static PZX_Engine::PZX_Placeholder::Type Type(PptX::PML::ST_PlaceholderType::Values value);

private:
    PZX_Engine::PZX_Placeholder& m_ph;
};

// nvPr: a ph enters the model at its start (the last wins).
class CT_ApplicationNonVisualDrawingProps_Builder : public PptX::PML::iCT_ApplicationNonVisualDrawingProps_Builder
{
public:
    explicit CT_ApplicationNonVisualDrawingProps_Builder(PZX_Engine::PZX_NvProps& props) : m_props(props) {}
    void set_isPhoto_Attribute(bool value) override { m_props.isPhoto = value; }
    void set_userDrawn_Attribute(bool value) override { m_props.userDrawn = value; }
    PptX::PML::iCT_Placeholder_Builder* GetphBuilder() override;
    // None of the media children gets a builder, so a placeholder is the one child of nvPr that
    // reaches the model.
    DML::DrawMain::iCT_AudioCD_Builder* GetaudioCdBuilder() override { return nullptr; }
    DML::DrawMain::iCT_EmbeddedWAVAudioFile_Builder* GetwavAudioFileBuilder() override { return nullptr; }
    DML::DrawMain::iCT_AudioFile_Builder* GetaudioFileBuilder() override { return nullptr; }
    DML::DrawMain::iCT_VideoFile_Builder* GetvideoFileBuilder() override { return nullptr; }
    DML::DrawMain::iCT_QuickTimeFile_Builder* GetquickTimeFileBuilder() override { return nullptr; }
    PptX::PML::iCT_CustomerDataList_Builder* GetcustDataLstBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_NvProps& m_props;
};

// Reads whether the shape is a text box; the shape's locks are dropped. It has no required fields
// and so no check at its end.
class CT_NonVisualDrawingShapeProps_Builder : public DML::DrawMain::iCT_NonVisualDrawingShapeProps_Builder
{
public:
    explicit CT_NonVisualDrawingShapeProps_Builder(PZX_Engine::PZX_NvShapeDrawingProps& props) : m_props(props) {}
    void set_txBox_Attribute(bool value) override { m_props.txBox = value; }
    DML::DrawMain::iCT_ShapeLocking_Builder* GetspLocksBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_NvShapeDrawingProps& m_props;
};

// stCxn, endCxn: id (field 0) and idx (field 1) required.
class CT_Connection_Builder : public DML::DrawMain::iCT_Connection_Builder, public PptxValidateObject
{
public:
    // The 2 stands for id and idx. The connection is already attached to the connector when this
    // builder starts, so a failed check leaves it there, partly filled.
    explicit CT_Connection_Builder(PZX_Engine::PZX_Connection& connection)
        : PptxValidateObject(2), m_connection(connection)
    {
    }
    void set_id_Attribute(int value) override;
    void set_idx_Attribute(unsigned int value) override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_Connection& m_connection;
};

// cNvCxnSpPr: each connection enters the model at its start.
class CT_NonVisualDrawingConnectorProps_Builder : public DML::DrawMain::iCT_NonVisualConnectorProperties_Builder
{
public:
    // A connector with neither end attached is valid: the two pointers in the model are simply not
    // set by this builder.
    explicit CT_NonVisualDrawingConnectorProps_Builder(PZX_Engine::PZX_NvConnectorDrawingProps& props)
        : m_props(props)
    {
    }
    DML::DrawMain::iCT_ConnectorLocking_Builder* GetcxnSpLocksBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Connection_Builder* GetstCxnBuilder() override;
    DML::DrawMain::iCT_Connection_Builder* GetendCxnBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_NvConnectorDrawingProps& m_props;
};

// The lock attributes of a locking element, each into its member.
template <class I>
class Locking_Builder : public I
{
public:
    explicit Locking_Builder(PZX_Engine::PZX_Locking& locking) : m_locking(locking) {}
    // The slot numbers follow the alphabetical order of the attribute names, not the order of the
    // setters: noAdjustHandles is 0, noChangeArrowheads 1, and so on to noSelect at 9. Each slot
    // has exactly one setter, and code reading the members must use the same numbers.
    void set_noGrp_Attribute(bool v) override { m_locking.members.Put<5>(v); }
    void set_noSelect_Attribute(bool v) override { m_locking.members.Put<9>(v); }
    void set_noRot_Attribute(bool v) override { m_locking.members.Put<8>(v); }
    void set_noChangeAspect_Attribute(bool v) override { m_locking.members.Put<2>(v); }
    void set_noMove_Attribute(bool v) override { m_locking.members.Put<6>(v); }
    void set_noResize_Attribute(bool v) override { m_locking.members.Put<7>(v); }
    void set_noEditPoints_Attribute(bool v) override { m_locking.members.Put<4>(v); }
    void set_noAdjustHandles_Attribute(bool v) override { m_locking.members.Put<0>(v); }
    void set_noChangeArrowheads_Attribute(bool v) override { m_locking.members.Put<1>(v); }
    void set_noChangeShapeType_Attribute(bool v) override { m_locking.members.Put<3>(v); }

protected:
    PZX_Engine::PZX_Locking& m_locking;
};

// Adds noCrop to the common locks. Base and derived class refer to the same object: m_locking sees
// it as the general type, m_picture as the picture type that has noCrop.
class CT_PictureLocking_Builder : public Locking_Builder<DML::DrawMain::iCT_PictureLocking_Builder>
{
public:
    explicit CT_PictureLocking_Builder(PZX_Engine::PZX_PictureLocking& locking)
        : Locking_Builder(locking), m_picture(locking)
    {
    }
    // Stores 2 for true and 1 for false, so an explicit false differs from 0. Testing the member
    // as a plain bool would take false for true.
    void set_noCrop_Attribute(bool value) override { m_picture.noCrop = value ? 2 : 1; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_PictureLocking& m_picture;
};

// cNvPicPr: picLocks reaches the model at the end (empty without one).
class CT_NonVisualPictureProperties_Builder : public DML::DrawMain::iCT_NonVisualPictureProperties_Builder
{
public:
    explicit CT_NonVisualPictureProperties_Builder(PZX_Engine::PZX_NvPictureDrawingProps& props) : m_props(props) {}
    // Same coding as noCrop: 2 for true, 1 for false.
    void set_preferRelativeResize_Attribute(bool value) override { m_props.preferRelativeResize = value ? 2 : 1; }
    DML::DrawMain::iCT_PictureLocking_Builder* GetpicLocksBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    // Assigns even when no picLocks came, which clears any locks the model object held before. If
    // reading stops earlier, the model keeps its old pointer.
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_props.picLocks = m_locks; }

private:
    PZX_Engine::PZX_NvPictureDrawingProps& m_props;
    // Shared with the model from FinishChildren on; until then it is the owner of the locks being
    // read.
    boost::shared_ptr<PZX_Engine::PZX_PictureLocking> m_locks;
};

// Reads nothing: the constructor ignores the model object and both children are skipped. The
// builder still exists so that the group's required third child can be accepted like that of the
// other kinds.
class CT_NonVisualGroupDrawingShapeProps_Builder : public DML::DrawMain::iCT_NonVisualGroupDrawingShapeProps_Builder
{
public:
    explicit CT_NonVisualGroupDrawingShapeProps_Builder(PZX_Engine::PZX_NvGroupShapeDrawingProps&) {}
    DML::DrawMain::iCT_GroupLocking_Builder* GetgrpSpLocksBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
};

// A non-visual block: cNvPr (field 0), nvPr (field 1) and the kind's child
// (field 2) all required.
template <class I>
class NonVisual_Builder : public I, public PptxValidateObject
{
public:
    // fields counts the required children including those of the derived class. This class marks 0
    // and 1, so a kind with one child of its own passes 3 and marks 2.
    NonVisual_Builder(PZX_Engine::PZX_CommonShapeNvProps& props, unsigned int fields,
                      const TopLevelParameter* parameter = nullptr)
        : PptxValidateObject(fields), m_common(props), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_NonVisualDrawingProps_Builder* GetcNvPrBuilder() override
    {
        // Marked when the element starts, so the field only records that cNvPr was present.
        // Whether its id and name were given is checked by the child's own builder.
        SetValidField(0);
        return new CT_NonVisualDrawingProps_Builder(m_common.cNvPr, m_parameter);
    }
    PptX::PML::iCT_ApplicationNonVisualDrawingProps_Builder* GetnvPrBuilder() override
    {
        SetValidField(1);
        return new CT_ApplicationNonVisualDrawingProps_Builder(m_common.nvPr);
    }
    // Runs after the children, so their order does not matter to the check. A derived class that
    // overrides this must still call ValidateRequiredFields.
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

protected:
    PZX_Engine::PZX_CommonShapeNvProps& m_common;
    const TopLevelParameter* m_parameter;
};

// The block of an ordinary shape. m_props and the inherited m_common are one object, seen once as
// the shape's type to reach cNvSpPr and once as the common base to reach cNvPr and nvPr.
class CT_ShapeNonVisual_Builder : public NonVisual_Builder<PptX::PML::iCT_ShapeNonVisual_Builder>
{
public:
    CT_ShapeNonVisual_Builder(PZX_Engine::PZX_ShapeNvProps& props, const TopLevelParameter* parameter = nullptr)
        : NonVisual_Builder(props, 3, parameter), m_props(props)
    {
    }
    DML::DrawMain::iCT_NonVisualDrawingShapeProps_Builder* GetcNvSpPrBuilder() override
    {
        SetValidField(2);
        return new CT_NonVisualDrawingShapeProps_Builder(m_props.cNvSpPr);
    }

private:
    PZX_Engine::PZX_ShapeNvProps& m_props;
};

// The block of a connector; its own child carries the start and end connections.
class CT_ConnectorNonVisual_Builder : public NonVisual_Builder<PptX::PML::iCT_ConnectorNonVisual_Builder>
{
public:
    CT_ConnectorNonVisual_Builder(PZX_Engine::PZX_ConnectorNvProps& props, const TopLevelParameter* parameter = nullptr)
        : NonVisual_Builder(props, 3, parameter), m_props(props)
    {
    }
    DML::DrawMain::iCT_NonVisualConnectorProperties_Builder* GetcNvCxnSpPrBuilder() override
    {
        // The field counts cNvCxnSpPr itself. The connections inside it stay optional, but one
        // that is present must be complete.
        SetValidField(2);
        return new CT_NonVisualDrawingConnectorProps_Builder(m_props.cNvCxnSpPr);
    }

private:
    PZX_Engine::PZX_ConnectorNvProps& m_props;
};

// The block of a picture; its own child carries the resize preference and the locks, the latter
// reaching the model only when that child ends.
class CT_PictureNonVisual_Builder : public NonVisual_Builder<PptX::PML::iCT_PictureNonVisual_Builder>
{
public:
    CT_PictureNonVisual_Builder(PZX_Engine::PZX_PictureNvProps& props, const TopLevelParameter* parameter = nullptr)
        : NonVisual_Builder(props, 3, parameter), m_props(props)
    {
    }
    DML::DrawMain::iCT_NonVisualPictureProperties_Builder* GetcNvPicPrBuilder() override
    {
        SetValidField(2);
        return new CT_NonVisualPictureProperties_Builder(m_props.cNvPicPr);
    }

private:
    PZX_Engine::PZX_PictureNvProps& m_props;
};

// The block of a group. Its constructor takes no parameter, so the inherited pointer stays null: a
// click link by id yields no target here, while a show jump is still read.
class CT_GroupShapeNonVisual_Builder : public NonVisual_Builder<PptX::PML::iCT_GroupShapeNonVisual_Builder>
{
public:
    explicit CT_GroupShapeNonVisual_Builder(PZX_Engine::PZX_GroupShapeNvProps& props)
        : NonVisual_Builder(props, 3), m_props(props)
    {
    }
    DML::DrawMain::iCT_NonVisualGroupDrawingShapeProps_Builder* GetcNvGrpSpPrBuilder() override
    {
        // Marking matters although the child's builder stores nothing; without it the check for
        // three fields would not be met.
        SetValidField(2);
        return new CT_NonVisualGroupDrawingShapeProps_Builder(m_props.cNvGrpSpPr);
    }

private:
    PZX_Engine::PZX_GroupShapeNvProps& m_props;
};

} // namespace PZX_Filter
} // namespace ORX
