#pragma once
#include <cstdint>
#include <memory>

#include "engines/richtext/ZV_PictureBase.h"
#include "formats/officeart/render/EshObjectProvider.h"
#include "formats/officeart/render/EshRenderer.h"

class EshShape;
class EshContentBase;

namespace ORX {
namespace RTEngine {

// A shape of the document's drawing drawn from its own properties (its
// outline and fill, its geometry), standing alone at its anchor's place: the
// drawing's walk over it and a renderer without pictures.
class DrawnShapeImpl : public ZV_PictureBase
{
public:
    // Takes the walk and the provider of a group's pictures (null: none);
    // the shape (the accessor's) fills the drawing, which is width x height
    // twips.
    DrawnShapeImpl(EshIterator<EshObject>* root, EshContentBase& shape, int32_t width, int32_t height,
                   EshObjectProvider* pictures);
    ~DrawnShapeImpl() override;
    DrawnShapeImpl(const DrawnShapeImpl&) = delete;
    DrawnShapeImpl& operator=(const DrawnShapeImpl&) = delete;

    EshIterator<EshObject>& getIterator() override { return *m_root; }
    EshRenderer& getRenderer() override { return m_renderer; }
    bool drawingSize(double& width, double& height) const override;
    double turn() const override { return m_turn; }

private:
    struct NoPictures : public EshObjectProvider
    {
        MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t, MfGdiRasterBitmap::Orientation,
                                                  EshBlipTypeEnums&) override
        {
            return nullptr;
        }
    };
    struct ShapeRenderer : public EshRenderer
    {
        explicit ShapeRenderer(EshObjectProvider& provider) : EshRenderer(provider) {}
        EshObject* createObject(uint16_t, uint8_t) const override { return nullptr; }
    };

    std::unique_ptr<EshObjectProvider> m_pictures;
    ShapeRenderer m_renderer;
    std::unique_ptr<EshIterator<EshObject>> m_root;
    double m_width;
    double m_height;
    double m_turn = 0;
};

} // namespace RTEngine
} // namespace ORX
