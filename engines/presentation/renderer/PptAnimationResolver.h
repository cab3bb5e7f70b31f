#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "foundation/base/ChAutoPointable.h"

class EshChildrenIteratorCreator;
class EshGroup;
class EshShape;
class PptAnimationInfoAtom;
class PptObjectFactory;

namespace ORX {
namespace PZEngine {
namespace Renderer {

class PptCache;
class PptRendererHooks;

// Whether a shape, a group or a paragraph of a shape's text is visible at
// the current build step of a slide. The steps come from the shapes' older
// animation info atoms (in their client data), gathered while the slide's
// shapes are drawn into a timeline ordered by order number, then shape id.
// With render-all on, or while a master is drawn, everything is visible.
class PptAnimationResolver
{
public:
    // One build entry of the timeline.
    class ANIMATION_SUMMARY : public ChAutoPointable
    {
    public:
        ANIMATION_SUMMARY()
            : m_key(0), m_shapeId(0), m_level(0), m_byParagraph(false), m_visibleBefore(false),
              m_visibleAfter(false)
        {
        }

        // The entry of an atom for a shape: key (order, shape id), visible
        // after its step, and by build type the paragraph build, its level
        // and the visibility before the step.
        void Map(const PptAnimationInfoAtom& atom, uint32_t shapeId);

        uint64_t m_key;
        uint32_t m_shapeId;
        int16_t m_level;
        bool m_byParagraph;
        bool m_visibleBefore;
        bool m_visibleAfter;
    };

    PptAnimationResolver(PptCache& cache, PptObjectFactory& factory, PptRendererHooks& renderer);
    virtual ~PptAnimationResolver();
    PptAnimationResolver(const PptAnimationResolver&) = delete;
    PptAnimationResolver& operator=(const PptAnimationResolver&) = delete;

    // Selects the slide: another id drops the timeline and starts at step 0
    // with one paragraph shown; the same id keeps both.
    virtual void slide(bool renderAll, int32_t slideId);
    // One paragraph more while a paragraph build is under way, else the next
    // step. True while there is something left to show.
    virtual bool incrementAnimation();
    virtual void reset();
    // Reads the object's build information on first sight (children: the
    // object's client records).
    virtual bool isRendered(const EshShape& shape, const EshChildrenIteratorCreator& children);
    virtual bool isRendered(const EshGroup& group, const EshChildrenIteratorCreator& children);
    // For the paragraphs of the shape last asked about, in text order.
    virtual bool isParagraphRendered(uint16_t level);

    // Copies the entry into the timeline and the shape's list, both in key
    // order (after entries of the same key).
    void addAnimationSummary(const ANIMATION_SUMMARY& entry);
    // Registers the build entries of the animation info atoms of the first
    // client data among the children.
    void add97Animations(const EshChildrenIteratorCreator& children, uint32_t shapeId);

    uint16_t getStepIndex() const { return m_stepIndex; }
    uint16_t getParagraphStep() const { return m_paragraphStep; }
    // The timeline's shape ids in order (the state-before entry's 0 first).
    std::vector<uint32_t> timelineShapeIds() const;

private:
    bool isObjectRendered(uint32_t shapeId, const EshChildrenIteratorCreator& children);
    void clearTimeline();
    // The entry at the step index; null past the timeline's end.
    const ANIMATION_SUMMARY* currentEntry() const;

    PptObjectFactory& m_factory;
    PptCache& m_cache;
    PptRendererHooks& m_renderer;
    uint16_t m_paragraphStep;
    uint16_t m_paragraphCounter;
    uint16_t m_stepIndex;
    bool m_renderAll;
    bool m_paragraphBuildPending;
    int32_t m_currentSlideId;
    int32_t m_currentShapeId;
    std::map<uint32_t, std::list<const ANIMATION_SUMMARY*>> m_shapeEntries;
    std::list<ANIMATION_SUMMARY*> m_timeline;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
