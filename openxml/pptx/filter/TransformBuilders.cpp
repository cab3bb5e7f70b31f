/*
 * Gathers an xfrm's offset and extent in members of the builder and copies them to the model when
 * the element ends. The child builders write into those members, so the parent builder must
 * outlive them.
 */
#include "openxml/pptx/filter/TransformBuilders.h"

#include "openxml/pptx/filter/PptxPointBuilders.h"

namespace ORX {
namespace PZX_Filter {

namespace DM = DML::DrawMain;

template <class I, class T>
DM::iCT_Point2D_Builder* Transform2D_BuilderBase<I, T>::GetoffBuilder()
{
    return new CT_Point2D_Builder(m_off);
}

template <class I, class T>
DM::iCT_PositiveSize2D_Builder* Transform2D_BuilderBase<I, T>::GetextBuilder()
{
    return new CT_PositiveSize2D_Builder(m_ext);
}

// The template's member bodies are in this source file, so both instantiations are made here for
// other sources to link against.
template class Transform2D_BuilderBase<DM::iCT_Transform2D_Builder, PZX_Engine::PZX_Transform2D>;
template class Transform2D_BuilderBase<DM::iCT_GroupTransform2D_Builder, PZX_Engine::PZX_GroupTransform2D>;

void CT_Transform2D_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_xfrm.ext = m_ext;
    m_xfrm.off = m_off;
}

DM::iCT_Point2D_Builder* CT_GroupTransform2D_Builder::GetchOffBuilder()
{
    return new CT_Point2D_Builder(m_chOff);
}

DM::iCT_PositiveSize2D_Builder* CT_GroupTransform2D_Builder::GetchExtBuilder()
{
    return new CT_PositiveSize2D_Builder(m_chExt);
}

void CT_GroupTransform2D_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_xfrm.ext = m_ext;
    m_xfrm.off = m_off;
    m_xfrm.chExt = m_chExt;
    m_xfrm.chOff = m_chOff;
}

} // namespace PZX_Filter
} // namespace ORX
