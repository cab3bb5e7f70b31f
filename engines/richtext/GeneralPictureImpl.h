#pragma once
#include <memory>

#include "engines/richtext/ZV_PictureBase.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "formats/officeart/EshShapeImageData.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class ExternalPictureEshRenderer;

// A picture over the document's shared picture data, with its own one-shape
// drawing and renderer.
class GeneralPictureImpl : public ZV_PictureBase
{
public:
    // The picture drawn with the colour adjustments given (none by default).
    explicit GeneralPictureImpl(const ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>& data,
                                const EshPictureColours& colours = EshPictureColours());
    // The renderer goes first, then the drawing, then the data.
    ~GeneralPictureImpl() override;
    GeneralPictureImpl(const GeneralPictureImpl&) = delete;
    GeneralPictureImpl& operator=(const GeneralPictureImpl&) = delete;

    EshIterator<EshObject>& getIterator() override { return *m_iterator; }
    EshRenderer& getRenderer() override;
    const ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>& Data() const { return m_data; }

private:
    ORX::Smart_ptr<ORX::SCEngine::SC_PictureData> m_data;
    std::unique_ptr<EshIterator<EshObject>> m_iterator;
    std::unique_ptr<ExternalPictureEshRenderer> m_renderer;
};

} // namespace RTEngine
} // namespace ORX
