#pragma once
#include <cstdint>
#include <memory>

#include "engines/wordprocessing/model/SC_PictureData.h"
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeImageData.h"
#include "foundation/engine/Smart_ptr.h"

class EshRoot;

namespace ORX {
namespace SCEngine {

// A picture-frame shape (type 75) showing the blip of the given index with
// the picture's colour adjustments.
class fakeEshShape : public EshShape
{
public:
    explicit fakeEshShape(uint32_t blip, const EshPictureColours& colours = EshPictureColours());
};

// The root of a one-shape drawing over picture data: one empty root whose
// children walk is an ExternalWrdEshObjectIterator.
class ExternalBitmapWrdEshRootIterator : public EshIterator<EshObject>
{
public:
    ExternalBitmapWrdEshRootIterator(const ORX::Smart_ptr<SC_PictureData>& data, const EshPictureColours& colours);
    ~ExternalBitmapWrdEshRootIterator() override;
    EshIterator<EshObject>* getChildrenIterator() const override;
    EshObject* getObject() const override;
    void advance() override;
    bool isAtEnd() const override;

private:
    ORX::Smart_ptr<SC_PictureData> m_data;
    EshPictureColours m_colours;
    std::unique_ptr<EshRoot> m_object;
};

// The one shape of that drawing: a fakeEshShape with blip index 1, without
// children.
class ExternalWrdEshObjectIterator : public EshIterator<EshObject>
{
public:
    ExternalWrdEshObjectIterator(const ORX::Smart_ptr<SC_PictureData>& data, const EshPictureColours& colours);
    ~ExternalWrdEshObjectIterator() override;
    EshIterator<EshObject>* getChildrenIterator() const override;
    EshObject* getObject() const override;
    void advance() override;
    bool isAtEnd() const override;

private:
    ORX::Smart_ptr<SC_PictureData> m_data;
    std::unique_ptr<fakeEshShape> m_object;
};

// A new walk (owned by the caller) presenting the picture as a one-shape
// drawing whose shape asks for blip 1, with the colour adjustments given.
EshIterator<EshObject>* createExternalWrdEshRootIterator(const ORX::Smart_ptr<SC_PictureData>& data,
                                                         const EshPictureColours& colours = EshPictureColours());

} // namespace SCEngine
} // namespace ORX
