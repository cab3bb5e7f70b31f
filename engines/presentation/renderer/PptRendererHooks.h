#pragma once
// What the renderer's helpers (the bullet-style and animation resolvers, and
// the OfficeArt renderer of slide shapes) ask of the slide renderer that owns
// them. The slide renderer implements it; tests use a fake.
#include <cstdint>

template <class T>
class EshIterator;
class EshChildrenIteratorCreator;
class EshObject;

namespace ORX {
namespace PZEngine {

class PZ_SlideBase;

namespace Renderer {

class PptRendererHooks
{
public:
    virtual ~PptRendererHooks() {}

    // An iterator standing on the programmable binary tag named name (ending
    // in a 0) among the programmable tags of children from offset on, or of
    // the slide; owned by the caller; null when there is none.
    virtual EshIterator<EshObject>* findProgBinaryTagData(const EshChildrenIteratorCreator& children,
                                                          uint32_t offset, const unsigned short* name) = 0;
    virtual EshIterator<EshObject>* findProgBinaryTagData(const PZ_SlideBase& slide,
                                                          const unsigned short* name) = 0;
    // Whether a master slide is being drawn underneath the current slide.
    virtual bool isMasterMode() const = 0;
    // A new record (or OfficeArt object) from the renderer's record factory,
    // owned by the caller.
    virtual EshObject* createObject(uint16_t type, uint8_t version) = 0;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
