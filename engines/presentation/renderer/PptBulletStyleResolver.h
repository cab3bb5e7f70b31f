#pragma once
#include <cstdint>
#include <set>

#include "formats/powerpoint/PptTypes.h"

template <class T>
class EshIterator;
class EshObject;
class PptBinaryTagBlipAtom;
class PptBulletStyle;
class PptStyleTextPropertyAtom;

namespace ORX {
namespace PZEngine {

class PZ_Presentation;

namespace Renderer {

class PptCache;
class PptRendererHooks;

// The picture-bullet and numbering layer of a paragraph's format, merged from
// the "___PPT9" programmable tags: the master's (its main master's first),
// the document's outline text properties for the slide's text, and the
// shape's own bullet-style atom; each later layer wins for what it sets.
class PptBulletStyleResolver
{
public:
    PptBulletStyleResolver(PptCache& cache, PptRendererHooks& renderer);
    ~PptBulletStyleResolver();
    PptBulletStyleResolver(const PptBulletStyleResolver&) = delete;
    PptBulletStyleResolver& operator=(const PptBulletStyleResolver&) = delete;

    // Forgets the document's lookups; the next use makes them again.
    void reset();

    // Merges the layers for the paragraph whose first character is at
    // position (style: the text's style property atom, or null) into style.
    void applyBulletStyle(PptBulletStyle& style, uint32_t position, const PptStyleTextPropertyAtom* styleAtom,
                          PptTextType textType, int16_t instance, int16_t level, uint32_t slideId,
                          uint32_t masterId, const PZ_Presentation& presentation);
    // The document's picture bullets from the index-th child of their
    // collection on, standing on the first picture bullet atom; at its end
    // when there is none. Owned by the caller.
    EshIterator<PptBinaryTagBlipAtom>* graphicBullet(int16_t index);

    // The bullet-style index of the character run holding the position (its
    // style bits above bit 10); 0 without atom or run.
    static uint16_t retrieveBulletStyleIndex(uint32_t position, const PptStyleTextPropertyAtom* styleAtom);

private:
    void ensureInitialized();
    void deleteIterators();
    void applyMasterStyle(PptBulletStyle& style, int16_t textType, int16_t level, uint32_t masterId,
                          const PZ_Presentation& presentation, std::set<uint32_t>& visited);
    void applySlideOverrides(PptBulletStyle& style, uint32_t slideId, PptTextType textType, int16_t instance,
                             uint16_t index);
    void applyCacheOverride(PptBulletStyle& style, uint16_t index);

    PptCache& m_cache;
    PptRendererHooks& m_renderer;
    bool m_initialized;
    EshIterator<EshObject>* m_pictureBullets;
    EshIterator<EshObject>* m_outlineBulletStyles;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
