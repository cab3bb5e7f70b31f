/*
 * Builds the one-shape drawing and its renderer from the same shared picture data, the colour
 * adjustments going into the drawing alone.
 */
#include "engines/richtext/GeneralPictureImpl.h"

#include "engines/richtext/ExternalPictureEshRenderer.h"
#include "engines/wordprocessing/model/ExternalWrdEshIterators.h"

namespace ORX {
namespace RTEngine {

GeneralPictureImpl::GeneralPictureImpl(const ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>& data,
                                       const EshPictureColours& colours)
    : m_data(data), m_iterator(ORX::SCEngine::createExternalWrdEshRootIterator(data, colours)),
      m_renderer(new ExternalPictureEshRenderer(data))
{
}

// Defined here because the header only forward-declares the renderer's class, which unique_ptr
// needs complete to delete it.
GeneralPictureImpl::~GeneralPictureImpl()
{
    m_renderer.reset();
    m_iterator.reset();
}

EshRenderer& GeneralPictureImpl::getRenderer()
{
    return *m_renderer;
}

} // namespace RTEngine
} // namespace ORX
