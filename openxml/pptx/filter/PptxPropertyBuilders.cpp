#include "openxml/pptx/filter/PptxPropertyBuilders.h"

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

uint16_t CT_TextFont_Builder::Charset(int value)
{
    const unsigned int b = static_cast<unsigned int>(value) & 0xFF;
    switch (b)
    {
    case 0:
    case 1:
    case 2: return static_cast<uint16_t>(b);
    case 77: return 3;
    case 128: return 6;
    case 129: return 7;
    case 130: return 8;
    case 134: return 9;
    case 136: return 10;
    case 161: return 11;
    case 162: return 12;
    case 163: return 13;
    case 177: return 14;
    case 178: return 15;
    case 186: return 16;
    case 204: return 17;
    case 222: return 18;
    case 238: return 19;
    case 255: return 21;
    default: return static_cast<uint16_t>(b << 8);
    }
}

void CT_LineProperties_Builder::set_w_Attribute(int value)
{
    if (value < 0)
        throw CsException(1004);
    m_line.members.Put<5>(PZ_Utils::LineWidth(static_cast<unsigned int>(value)));
}

void CT_LineProperties_Builder::set_cap_Attribute(DM::ST_LineCap::Values value)
{
    switch (value)
    {
    case DM::ST_LineCap::rnd: m_line.members.Put<6>(PZX_LineProps::rnd); break;
    case DM::ST_LineCap::sq: m_line.members.Put<6>(PZX_LineProps::sq); break;
    case DM::ST_LineCap::flat: m_line.members.Put<6>(PZX_LineProps::flat); break;
    default: PptxTypesRangeChecker::Error();
    }
}

void CT_LineProperties_Builder::set_cmpd_Attribute(DM::ST_CompoundLine::Values value)
{
    switch (value)
    {
    case DM::ST_CompoundLine::sng: m_line.members.Put<7>(PZX_LineProps::sng); break;
    case DM::ST_CompoundLine::dbl: m_line.members.Put<7>(PZX_LineProps::dbl); break;
    case DM::ST_CompoundLine::thickThin: m_line.members.Put<7>(PZX_LineProps::thickThin); break;
    case DM::ST_CompoundLine::thinThick: m_line.members.Put<7>(PZX_LineProps::thinThick); break;
    case DM::ST_CompoundLine::tri: m_line.members.Put<7>(PZX_LineProps::tri); break;
    default: PptxTypesRangeChecker::Error();
    }
}

void CT_LineProperties_Builder::set_algn_Attribute(DM::ST_PenAlignment::Values value)
{
    switch (value)
    {
    case DM::ST_PenAlignment::ctr: m_line.members.Put<8>(PZX_LineProps::ctr); break;
    case DM::ST_PenAlignment::in: m_line.members.Put<8>(PZX_LineProps::in); break;
    default: PptxTypesRangeChecker::Error();
    }
}

void CT_LineProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_line.members.Put<0>(GetFillProperty());
    m_line.members.Put<1>(boost::shared_ptr<PZX_LineDashPropertiesBase>());
    m_line.members.Put<2>(boost::shared_ptr<PZX_LineJoinPropertiesBase>());
    m_line.members.Put<3>(boost::shared_ptr<PZX_LineEndProps>());
    m_line.members.Put<4>(boost::shared_ptr<PZX_LineEndProps>());
}

} // namespace PZX_Filter
} // namespace ORX
