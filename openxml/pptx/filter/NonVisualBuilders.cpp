/*
 * Fills the model's non-visual properties from the attributes and children a reader passes in.
 * Setters write straight into the model object their builder refers to, translating schema values
 * to the model's own, and required attributes are also marked for the check at the element's end.
 * Getters for child elements create the model object first and return a new builder bound to it. A
 * click link is the exception to direct writing: its id and action are collected and then resolved
 * together against the part's relationships.
 */
#include "openxml/pptx/filter/NonVisualBuilders.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsoxRelationship.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/pptx/filter/PptXArchive.h"

#include <string>

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;
namespace PML = PptX::PML;

namespace {

// hlinkClick of a shape: a link to the target its r:id names (a jump to a
// slide names the slide's part), or one of the show's jumps its action
// names; any other action (a program, a macro) is left out, the shape then
// doing nothing.
class CT_ShapeHyperlink_Builder : public DM::iCT_Hyperlink_Builder
{
public:
    CT_ShapeHyperlink_Builder(PZX_Engine::PZX_NvDrawingProps& props, const TopLevelParameter* parameter)
        : m_props(props), m_parameter(parameter)
    {
    }
    void set_r_id_Attribute(const zvstring& value) override { m_id = value; }
    void set_action_Attribute(const zvstring& value) override { m_action = value; }
    void set_invalidUrl_Attribute(const zvstring&) override {}
    void set_tgtFrame_Attribute(const zvstring&) override {}
    void set_tooltip_Attribute(const zvstring&) override {}
    void set_history_Attribute(bool) override {}
    void set_highlightClick_Attribute(bool) override {}
    void set_endSnd_Attribute(bool) override {}
    DM::iCT_EmbeddedWAVAudioFile_Builder* GetsndBuilder() override { return nullptr; }
    DM::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    // Resolution waits until the attributes are in, because r:id and action may come in either
    // order and the action decides whether the id counts.
    void FinishAttributes() override
    {
        // Both results start out empty, so a link that is left out also wipes what an earlier
        // hlinkClick of the same shape had set.
        m_props.clickTarget.clear();
        m_props.clickJump = 0;
        if (m_action.empty() || m_action == FromUtf8("ppaction://hlinksldjump"))
        {
            if (m_id.empty() || !m_parameter || !m_parameter->relationships)
                return;
            // The first relationship with this id settles the search; one without a target leaves
            // clickTarget empty. The target mode is not looked at, so external addresses and parts
            // of the package are both taken as written.
            for (const OfficeOpenXML::MsoxRelationshipPtr& r : *m_parameter->relationships)
                if (r->getId() && *r->getId() == m_id)
                {
                    if (r->getTarget())
                        m_props.clickTarget = *r->getTarget();
                    return;
                }
            return;
        }
        // clickJump is the position in this list plus one, with 0 for no jump: "lastslide" sits at
        // index 3 and gives 4. Reordering the list changes the stored numbers.
        static const char* const jumps[] = {"nextslide", "previousslide", "firstslide", "lastslide",
                                            "lastslideviewed", "endshow"};
        const std::string prefix = "ppaction://hlinkshowjump?jump=";
        std::string action;
        // Units from 0x80 up become '?', so cutting them down to a char cannot produce a letter of
        // a jump name.
        for (unsigned short unit : m_action)
            action.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        if (action.compare(0, prefix.size(), prefix) != 0)
            return;
        // Comparing the whole remainder keeps "lastslideviewed" (5) from matching "lastslide" (4).
        // The bound 6 is the length of jumps and has to follow it.
        for (uint8_t i = 0; i < 6; ++i)
            if (action.compare(prefix.size(), std::string::npos, jumps[i]) == 0)
                m_props.clickJump = static_cast<uint8_t>(i + 1);
    }

private:
    PZX_Engine::PZX_NvDrawingProps& m_props;
    // May be null; a link by id then finds no target, while the show jumps still work because they
    // need no relationship.
    const TopLevelParameter* m_parameter;
    zvstring m_id;
    zvstring m_action;
};

} // namespace

DM::iCT_Hyperlink_Builder* CT_NonVisualDrawingProps_Builder::GethlinkClickBuilder()
{
    return new CT_ShapeHyperlink_Builder(m_props, m_parameter);
}

void CT_NonVisualDrawingProps_Builder::set_id_Attribute(int value)
{
    // The model keeps the id unsigned, so a negative value wraps: -1 becomes 4294967295.
    m_props.id = static_cast<uint32_t>(value);
    SetValidField(0);
}

void CT_NonVisualDrawingProps_Builder::set_name_Attribute(const zvstring& value)
{
    m_props.name = value;
    SetValidField(1);
}

// Maps case by case, so the numbering of the schema enum and that of the model need not agree. A
// new schema value has to be added here, or it ends in the exception.
PZX_Placeholder::Type CT_Placeholder_Builder::Type(PML::ST_PlaceholderType::Values value)
{
    switch (value)
    {
    case PML::ST_PlaceholderType::title: return PZX_Placeholder::title;
    case PML::ST_PlaceholderType::body: return PZX_Placeholder::body;
    case PML::ST_PlaceholderType::ctrTitle: return PZX_Placeholder::ctrTitle;
    case PML::ST_PlaceholderType::subTitle: return PZX_Placeholder::subTitle;
    case PML::ST_PlaceholderType::dt: return PZX_Placeholder::dt;
    case PML::ST_PlaceholderType::sldNum: return PZX_Placeholder::sldNum;
    case PML::ST_PlaceholderType::ftr: return PZX_Placeholder::ftr;
    case PML::ST_PlaceholderType::hdr: return PZX_Placeholder::hdr;
    case PML::ST_PlaceholderType::obj: return PZX_Placeholder::obj;
    case PML::ST_PlaceholderType::chart: return PZX_Placeholder::chart;
    case PML::ST_PlaceholderType::tbl: return PZX_Placeholder::tbl;
    case PML::ST_PlaceholderType::clipArt: return PZX_Placeholder::clipArt;
    case PML::ST_PlaceholderType::dgm: return PZX_Placeholder::dgm;
    case PML::ST_PlaceholderType::media: return PZX_Placeholder::media;
    case PML::ST_PlaceholderType::sldImg: return PZX_Placeholder::sldImg;
    case PML::ST_PlaceholderType::pic: return PZX_Placeholder::pic;
    default: throw CsException(-1);
    }
}

void CT_Placeholder_Builder::set_type_Attribute(PML::ST_PlaceholderType::Values value)
{
    m_ph.type = Type(value);
    PptxTypesRangeChecker::Check(int(m_ph.type), 0, PZX_Placeholder::TypeCount - 1);
}

void CT_Placeholder_Builder::set_orient_Attribute(PML::ST_Direction::Values value)
{
    switch (value)
    {
    case PML::ST_Direction::horz: m_ph.orient = PZX_Placeholder::horz; break;
    case PML::ST_Direction::vert: m_ph.orient = PZX_Placeholder::vert; break;
    // An unlisted value throws before m_ph is touched, leaving the orientation as it was.
    default: throw CsException(-1);
    }
}

void CT_Placeholder_Builder::set_sz_Attribute(PML::ST_PlaceholderSize::Values value)
{
    switch (value)
    {
    case PML::ST_PlaceholderSize::full: m_ph.sz = PZX_Placeholder::full; break;
    case PML::ST_PlaceholderSize::half: m_ph.sz = PZX_Placeholder::half; break;
    case PML::ST_PlaceholderSize::quarter: m_ph.sz = PZX_Placeholder::quarter; break;
    default: throw CsException(-1);
    }
}

PML::iCT_Placeholder_Builder* CT_ApplicationNonVisualDrawingProps_Builder::GetphBuilder()
{
    // The builder writes through a reference into this object. A second ph replaces the object, so
    // the builder returned for the first must be finished by then.
    m_props.ph.reset(new PZX_Placeholder);
    return new CT_Placeholder_Builder(*m_props.ph);
}

void CT_Connection_Builder::set_id_Attribute(int value)
{
    m_connection.id = static_cast<uint32_t>(value);
    SetValidField(0);
}

void CT_Connection_Builder::set_idx_Attribute(unsigned int value)
{
    m_connection.idx = value;
    SetValidField(1);
}

DM::iCT_Connection_Builder* CT_NonVisualDrawingConnectorProps_Builder::GetstCxnBuilder()
{
    // The connection is attached before its attributes are read, so a non-null stCxn alone does
    // not show that id and idx were given; the connection builder checks that at its own end.
    m_props.stCxn.reset(new PZX_Connection);
    return new CT_Connection_Builder(*m_props.stCxn);
}

DM::iCT_Connection_Builder* CT_NonVisualDrawingConnectorProps_Builder::GetendCxnBuilder()
{
    m_props.endCxn.reset(new PZX_Connection);
    return new CT_Connection_Builder(*m_props.endCxn);
}

DM::iCT_PictureLocking_Builder* CT_NonVisualPictureProperties_Builder::GetpicLocksBuilder()
{
    // The locks stay in m_locks until FinishChildren hands them on; meanwhile this pointer keeps
    // alive the object the returned builder refers to. A second picLocks starts again from a fresh
    // object.
    m_locks.reset(new PZX_PictureLocking);
    return new CT_PictureLocking_Builder(*m_locks);
}

} // namespace PZX_Filter
} // namespace ORX
