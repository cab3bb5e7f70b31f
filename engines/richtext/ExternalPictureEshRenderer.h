#pragma once
#include "engines/wordprocessing/model/ExternalObjectProvider.h"
#include "formats/officeart/render/EshRenderer.h"

namespace ORX {
namespace RTEngine {

// Holds the provider so that it is made before the renderer that uses it
// and outlives it.
struct ExternalPictureProviderHolder
{
    explicit ExternalPictureProviderHolder(const ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>& data)
        : m_pictureProvider(data)
    {
    }
    ORX::SCEngine::ExternalObjectProvider m_pictureProvider;
};

// The OfficeArt renderer of one picture, over its own provider of the
// picture's bitmap; it makes no objects of its own.
class ExternalPictureEshRenderer : private ExternalPictureProviderHolder, public EshRenderer
{
public:
    explicit ExternalPictureEshRenderer(const ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>& data)
        : ExternalPictureProviderHolder(data), EshRenderer(m_pictureProvider)
    {
    }
    EshObject* createObject(uint16_t, uint8_t) const override { return nullptr; }
};

} // namespace RTEngine
} // namespace ORX
