/*
 * Decides what is visible at the current build step while a slide is being drawn. A drawing pass
 * calls slide, then isRendered for an object, then isParagraphRendered for that object's
 * paragraphs, which rely on the shape id and counter isRendered left behind. Build entries are
 * read from an object when it is first asked about, so the timeline grows during the pass.
 * incrementAnimation moves the position between passes, using the pending flag the last pass set.
 */
#include "engines/presentation/renderer/PptAnimationResolver.h"

#include <iterator>
#include <memory>

#include "engines/presentation/renderer/PptRecordTypes.h"
#include "engines/presentation/renderer/PptRendererHooks.h"
#include "engines/presentation/renderer/TypedChildrenIterator.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

using namespace PptRecordType;

// The deepest text level a build by level reaches.
const uint16_t kDeepestLevel = 4;

typedef PptAnimationResolver::ANIMATION_SUMMARY Entry;

// Inserts by key: appended when the key is not below the last one, else
// before the first entry whose key is not below it.
template <class P>
void insertByKey(std::list<P>& entries, P entry)
{
    // The empty test guards back(), and an entry that belongs last skips the search. With keys 1
    // and 3 present, 3 or 4 is appended here, while 2 goes through the loop and lands before 3.
    if (entries.empty() || entry->m_key >= entries.back()->m_key)
    {
        entries.push_back(entry);
        return;
    }
    auto at = entries.begin();
    while (at != entries.end() && (*at)->m_key < entry->m_key)
        ++at;
    entries.insert(at, entry);
}

} // namespace

void PptAnimationResolver::ANIMATION_SUMMARY::Map(const PptAnimationInfoAtom& atom, uint32_t shapeId)
{
    // The order number fills the upper half, so it decides first and the shape id only breaks
    // ties: order 2 and shape 1026 give 0x0000000200000402. The widening cast must come before the
    // shift, or the order bits could be lost.
    m_key = (static_cast<uint64_t>(atom.m_order) << 32) | shapeId;
    m_shapeId = shapeId;
    m_visibleAfter = true;
    m_byParagraph = false;
    m_level = 0;
    // Types 2 to 6 become paragraph builds of level 0 to 4. Their shape counts as visible before
    // the step because isParagraphRendered hides the text instead; types such as 1 hide the whole
    // object until its step.
    switch (atom.m_buildType)
    {
    case 0: m_visibleBefore = true; break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        m_byParagraph = true;
        m_level = static_cast<int16_t>(atom.m_buildType - 2);
        m_visibleBefore = true;
        break;
    default: m_visibleBefore = false; break;
    }
}

PptAnimationResolver::PptAnimationResolver(PptCache& cache, PptObjectFactory& factory, PptRendererHooks& renderer)
    : m_factory(factory), m_cache(cache), m_renderer(renderer), m_paragraphStep(1), m_paragraphCounter(0),
      m_stepIndex(0), m_renderAll(true), m_paragraphBuildPending(false), m_currentSlideId(-1), m_currentShapeId(-1)
{
}

PptAnimationResolver::~PptAnimationResolver()
{
    clearTimeline();
}

void PptAnimationResolver::clearTimeline()
{
    // The timeline owns the entries and the shape lists only point at them, so both are emptied
    // together; a list left filled would hold dangling pointers.
    m_shapeEntries.clear();
    for (ANIMATION_SUMMARY* entry : m_timeline)
        delete entry;
    m_timeline.clear();
}

void PptAnimationResolver::slide(bool renderAll, int32_t slideId)
{
    // Cleared even when the slide stays the same: paragraphs are shown until isRendered names a
    // shape, and the pending flag has to be earned anew in this pass.
    m_currentShapeId = -1;
    m_paragraphBuildPending = false;
    if (slideId != m_currentSlideId)
    {
        clearTimeline();
        m_paragraphStep = 1;
        m_stepIndex = 0;
        m_currentSlideId = slideId;
    }
    m_renderAll = renderAll;
}

void PptAnimationResolver::reset()
{
    clearTimeline();
    m_paragraphStep = 1;
    m_paragraphCounter = 0;
    m_stepIndex = 0;
    m_renderAll = true;
    m_paragraphBuildPending = false;
    // Forgetting the slide id makes the next slide call start over, even for the slide shown last.
    m_currentSlideId = -1;
    m_currentShapeId = -1;
}

bool PptAnimationResolver::incrementAnimation()
{
    const size_t size = m_timeline.size();
    // The flag is only read here and is cleared by slide, so calls without a drawing pass in
    // between keep adding paragraphs. Otherwise the step moves on and stops at the timeline's
    // size: with 3 entries it goes 0, 1, 2, 3, and the call that reaches 3 returns false. The
    // 0xFFFF limits keep the 16-bit counters from wrapping to 0.
    if (m_paragraphBuildPending)
    {
        if (m_paragraphStep < 0xFFFF)
            ++m_paragraphStep;
    }
    else if (m_stepIndex < size && m_stepIndex < 0xFFFF)
    {
        // Every paragraph build starts again from its first paragraph.
        ++m_stepIndex;
        m_paragraphStep = 1;
    }
    return m_stepIndex < size ? true : m_paragraphBuildPending;
}

const Entry* PptAnimationResolver::currentEntry() const
{
    if (m_stepIndex >= m_timeline.size())
        return nullptr;
    auto at = m_timeline.begin();
    std::advance(at, m_stepIndex);
    return *at;
}

bool PptAnimationResolver::isRendered(const EshShape& shape, const EshChildrenIteratorCreator& children)
{
    return isObjectRendered(shape.getContentProperties().getShapeID(), children);
}

bool PptAnimationResolver::isRendered(const EshGroup& group, const EshChildrenIteratorCreator& children)
{
    return isObjectRendered(group.getContentProperties().getShapeID(), children);
}

bool PptAnimationResolver::isObjectRendered(uint32_t shapeId, const EshChildrenIteratorCreator& children)
{
    // Stored ahead of the early returns, so that paragraph questions refer to this object and not
    // to the one before it.
    m_currentShapeId = static_cast<int32_t>(shapeId);
    if (m_renderAll || m_renderer.isMasterMode())
        return true;
    {
        std::unique_ptr<EshIterator<EshObject>> walk(children.getChildrenIterator());
        if (!walk || walk->isAtEnd())
            return true;
    }
    m_paragraphCounter = 0;
    // An object that has entries is read once per timeline; reading it again would register its
    // builds twice. One without builds gets no list and is scanned again on each pass.
    if (m_shapeEntries.find(shapeId) == m_shapeEntries.end())
        add97Animations(children, shapeId);
    auto found = m_shapeEntries.find(shapeId);
    if (found == m_shapeEntries.end())
        return true;
    // Past the last step every entry lies behind the position.
    const Entry* current = currentEntry();
    bool visible = true;
    // Entries at or behind the position give their after state in turn, and the first one still
    // ahead overrides them with its before state. An object with a single type 1 build at order 2
    // is thus hidden while order 1 is current and visible from order 2 on.
    for (const Entry* entry : found->second)
    {
        if (!current || entry->m_key <= current->m_key)
            visible = entry->m_visibleAfter;
        else
        {
            visible = entry->m_visibleBefore;
            break;
        }
    }
    return visible;
}

bool PptAnimationResolver::isParagraphRendered(uint16_t level)
{
    if (m_renderAll || m_renderer.isMasterMode() || level > kDeepestLevel)
        return true;
    auto found = m_shapeEntries.find(static_cast<uint32_t>(m_currentShapeId));
    if (m_currentShapeId < 0 || found == m_shapeEntries.end())
        return true;
    const Entry* current = currentEntry();
    if (!current)
        return true;
    // The paragraph build that governs the text: the last one before the
    // position, else the first one at or after it.
    const Entry* governing = nullptr;
    for (const Entry* entry : found->second)
    {
        if (!entry->m_byParagraph)
            continue;
        if (entry->m_key < current->m_key)
            governing = entry;
        else
        {
            if (!governing)
                governing = entry;
            break;
        }
    }
    if (!governing || governing->m_key < current->m_key)
        return true;
    // The build is still to come: the shape itself may already be drawn, but its text is held
    // back.
    if (governing->m_key > current->m_key)
        return false;
    bool shown;
    // Paragraphs down to the build's level count as steps, and deeper ones follow the counted
    // paragraph above them. With build level 0 and a paragraph step of 1, levels 0, 1, 0, 1 give
    // shown (0 < 1), shown (1 <= 1), hidden (1 < 1 fails), hidden (2 <= 1 fails).
    if (static_cast<int16_t>(level) <= governing->m_level)
    {
        shown = m_paragraphCounter < m_paragraphStep;
        if (m_paragraphCounter < 0xFFFF)
            ++m_paragraphCounter;
    }
    else
        shown = m_paragraphCounter <= m_paragraphStep;
    if (!shown)
        m_paragraphBuildPending = true;
    return shown;
}

void PptAnimationResolver::addAnimationSummary(const ANIMATION_SUMMARY& entry)
{
    std::list<const ANIMATION_SUMMARY*>& shapeList = m_shapeEntries[entry.m_shapeId];
    // One heap copy serves both lists; the timeline frees it, so the argument may be a temporary.
    ANIMATION_SUMMARY* copy = new ANIMATION_SUMMARY(entry);
    insertByKey(m_timeline, copy);
    insertByKey(shapeList, static_cast<const ANIMATION_SUMMARY*>(copy));
}

void PptAnimationResolver::add97Animations(const EshChildrenIteratorCreator& children, uint32_t shapeId)
{
    std::unique_ptr<EshIterator<EshObject>> clientData(children.getTypedChildrenIterator<EshObject>(0, kClientData, 0));
    if (clientData->isAtEnd())
        return;
    std::unique_ptr<EshIterator<EshObject>> infos(
        clientData->getTypedChildrenIterator<EshObject>(0, kAnimationInfo, 0));
    for (; !infos->isAtEnd(); infos->advance())
    {
        std::unique_ptr<EshIterator<PptAnimationInfoAtom>> atoms(
            infos->getTypedChildrenIterator<PptAnimationInfoAtom>(0, kAnimationInfoAtom, 0));
        for (; !atoms->isAtEnd(); atoms->advance())
        {
            const PptAnimationInfoAtom* atom = atoms->getObject();
            if (!atom || atom->m_order == 0 || atom->m_buildType == 0)
                continue;
            // A blank entry with key 0 takes step 0, the slide before its first build. Without it
            // the first build would be current from the start and already visible. Atoms of order
            // 0 are skipped above, so no build shares its key.
            if (m_timeline.empty())
                addAnimationSummary(ANIMATION_SUMMARY());
            ANIMATION_SUMMARY entry;
            entry.Map(*atom, shapeId);
            addAnimationSummary(entry);
        }
    }
}

std::vector<uint32_t> PptAnimationResolver::timelineShapeIds() const
{
    // A shape appears once for each of its entries, so ids can repeat.
    std::vector<uint32_t> ids;
    for (const ANIMATION_SUMMARY* entry : m_timeline)
        ids.push_back(entry->m_shapeId);
    return ids;
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
