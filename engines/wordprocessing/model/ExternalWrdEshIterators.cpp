/*
 * Presents a single picture as a two-level drawing tree: a root whose children walk yields one
 * picture shape, which has no children itself. Each iterator owns its object and uses that pointer
 * as its position, so it is at the end once advance() has released it.
 */
#include "engines/wordprocessing/model/ExternalWrdEshIterators.h"

#include "formats/officeart/EshRoot.h"

namespace ORX {
namespace SCEngine {

fakeEshShape::fakeEshShape(uint32_t blip, const EshPictureColours& colours)
{
    getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(75));
    getImageData().setBlip(blip);
    colours.applyTo(getImageData());
}

ExternalBitmapWrdEshRootIterator::ExternalBitmapWrdEshRootIterator(const ORX::Smart_ptr<SC_PictureData>& data,
                                                                   const EshPictureColours& colours)
    : m_data(data), m_colours(colours), m_object(new EshRoot())
{
}

ExternalBitmapWrdEshRootIterator::~ExternalBitmapWrdEshRootIterator() {}

EshIterator<EshObject>* ExternalBitmapWrdEshRootIterator::getChildrenIterator() const
{
    // Each call builds a fresh iterator with its own shape and keeps no pointer to it, so the
    // children can be walked again.
    return new ExternalWrdEshObjectIterator(m_data, m_colours);
}

EshObject* ExternalBitmapWrdEshRootIterator::getObject() const
{
    return m_object.get();
}

void ExternalBitmapWrdEshRootIterator::advance()
{
    // Destroys the root, so a pointer obtained from getObject() must not be used afterwards.
    // Advancing again at the end does nothing.
    m_object.reset();
}

bool ExternalBitmapWrdEshRootIterator::isAtEnd() const
{
    return !m_object;
}

// Blip index 1 is the lowest that PictureDataBlips accepts; ExternalObjectProvider ignores the
// index.
ExternalWrdEshObjectIterator::ExternalWrdEshObjectIterator(const ORX::Smart_ptr<SC_PictureData>& data,
                                                           const EshPictureColours& colours)
    : m_data(data), m_object(new fakeEshShape(1, colours))
{
}

ExternalWrdEshObjectIterator::~ExternalWrdEshObjectIterator() {}

EshIterator<EshObject>* ExternalWrdEshObjectIterator::getChildrenIterator() const
{
    // A childless shape still returns an iterator object rather than null.
    return new NullEshIterator<EshObject>();
}

EshObject* ExternalWrdEshObjectIterator::getObject() const
{
    return m_object.get();
}

void ExternalWrdEshObjectIterator::advance()
{
    // Frees the shape, and getObject() returns null from here on.
    m_object.reset();
}

bool ExternalWrdEshObjectIterator::isAtEnd() const
{
    return !m_object;
}

EshIterator<EshObject>* createExternalWrdEshRootIterator(const ORX::Smart_ptr<SC_PictureData>& data,
                                                         const EshPictureColours& colours)
{
    return new ExternalBitmapWrdEshRootIterator(data, colours);
}

} // namespace SCEngine
} // namespace ORX
