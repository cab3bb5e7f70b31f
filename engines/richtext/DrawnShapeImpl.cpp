/*
 * Gives one shape of a drawing the size, turn and picture source it needs to be drawn alone. Sizes
 * come in as twips and are kept as master units.
 */
#include "engines/richtext/DrawnShapeImpl.h"

#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshOpt.h"

#include <algorithm>

namespace ORX {
namespace RTEngine {

namespace {

// Twips to the renderer's master units (576 an inch).
const double kUnitsPerTwip = 576.0 / 1440.0;

} // namespace

// Takes ownership of root and pictures. m_pictures is declared before m_renderer, which is built
// on a reference to it. At 0.4 units a twip, a width of 1440 becomes 576; zero or negative sizes
// become 1, so drawingSize succeeds.
DrawnShapeImpl::DrawnShapeImpl(EshIterator<EshObject>* root, EshContentBase& shape, int32_t width, int32_t height,
                               EshObjectProvider* pictures)
    : m_pictures(pictures ? pictures : new NoPictures()), m_renderer(*m_pictures), m_root(root), m_width(std::max(1.0, width * kUnitsPerTwip)),
      m_height(std::max(1.0, height * kUnitsPerTwip))
{
    // Its rotation, 16.16 degrees.
    const EshOpt& table = shape.getContentData().getPrimary();
    if (table.isPropertySet(0x0004))
        m_turn = table.getProperty(0x0004, EshOpt::PType(0))->getLong() / 65536.0;
    // The host places the shape: it fills the drawing.
    shape.getContentData().getBounds() =
        CsRect<int32_t>(0, 0, static_cast<int32_t>(m_width + 0.5), static_cast<int32_t>(m_height + 0.5));
}

DrawnShapeImpl::~DrawnShapeImpl()
{
    m_root.reset();
}

bool DrawnShapeImpl::drawingSize(double& width, double& height) const
{
    if (!(m_width >= 1) || !(m_height >= 1))
        return false;
    width = m_width;
    height = m_height;
    return true;
}

} // namespace RTEngine
} // namespace ORX
