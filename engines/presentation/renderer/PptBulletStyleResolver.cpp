/*
 * Works out the bullet style of a piece of text by merging layers into a style the caller passes
 * in. The order is the chain of masters from its far end to the nearest, then the document's
 * outline entry for the slide's text, then the atom held by the cache. The last two layers are
 * looked up by an index taken from the text's character runs. The document's iterators are found
 * on first use and kept until reset, which is needed before another document's data can be seen.
 */
#include "engines/presentation/renderer/PptBulletStyleResolver.h"

#include <memory>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/renderer/PptCache.h"
#include "engines/presentation/renderer/PptRecordTypes.h"
#include "engines/presentation/renderer/PptRendererHooks.h"
#include "engines/presentation/renderer/PptSlideIterators.h"
#include "engines/presentation/renderer/TypedChildrenIterator.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/PptProgBinaryTag.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

using namespace PptRecordType;

typedef std::unique_ptr<EshIterator<EshObject>> Walk;

// The data of the "___PPT9" tag found by the renderer, or null.
EshIterator<EshObject>* ppt9Data(EshIterator<EshObject>* found)
{
    // Takes over the iterator passed in and frees it on return; the data iterator handed back
    // belongs to the caller.
    Walk tag(found);
    return tag ? progBinaryTagData(*tag) : nullptr;
}

// The first child of the type among the data's children, or null.
EshIterator<EshObject>* firstOfType(const EshChildrenIteratorCreator& data, uint16_t type)
{
    Walk walk(data.getTypedChildrenIterator<EshObject>(0, type, 0));
    // Gives null instead of an iterator standing at its end, so callers need only a null test;
    // release passes ownership to them.
    return walk->isAtEnd() ? nullptr : walk.release();
}

} // namespace

PptBulletStyleResolver::PptBulletStyleResolver(PptCache& cache, PptRendererHooks& renderer)
    : m_cache(cache), m_renderer(renderer), m_initialized(false), m_pictureBullets(nullptr),
      m_outlineBulletStyles(nullptr)
{
}

PptBulletStyleResolver::~PptBulletStyleResolver()
{
    deleteIterators();
}

void PptBulletStyleResolver::deleteIterators()
{
    delete m_pictureBullets;
    // Nulled because reset may be followed by the destructor or by a new search that finds
    // nothing, and either would otherwise meet a deleted pointer.
    m_pictureBullets = nullptr;
    delete m_outlineBulletStyles;
    m_outlineBulletStyles = nullptr;
}

void PptBulletStyleResolver::reset()
{
    deleteIterators();
    m_initialized = false;
}

void PptBulletStyleResolver::ensureInitialized()
{
    if (m_initialized)
        return;
    // Set before the search, so a document without this data is searched once and not again for
    // every bullet.
    m_initialized = true;
    const EshIterator<EshObject>* document = m_cache.getDocument();
    if (!document || document->isAtEnd())
        return;
    Walk list(document->getTypedChildrenIterator<EshObject>(0, kList, 0));
    if (list->isAtEnd())
        return;
    Walk data(ppt9Data(m_renderer.findProgBinaryTagData(*list, 0, PptProgBinaryTag::getPPT_97())));
    if (!data)
        return;
    // Both iterators are owned by this object and outlive data, which is freed when this method
    // returns, so they must not depend on it. Either may stay null on its own.
    m_pictureBullets = firstOfType(*data, kPictureBullets);
    m_outlineBulletStyles = firstOfType(*data, kOutlineTextProps);
}

uint16_t PptBulletStyleResolver::retrieveBulletStyleIndex(uint32_t position, const PptStyleTextPropertyAtom* styleAtom)
{
    if (!styleAtom)
        return 0;
    // Runs lie end to end, each covering its start but not its end: with lengths 5 and 4, position
    // 4 is in the first, 5 in the second, and 9 in none, which gives 0. The sum is 64 bits wide so
    // that long runs cannot wrap it.
    uint64_t start = 0;
    for (uint32_t i = 0; i < styleAtom->getCharRunCount(); ++i)
    {
        const PptCharRun& run = styleAtom->getCharRun(i);
        // The index sits in the style bits from bit 10 up: 0x0C00 gives 3, whatever the lower ten
        // bits hold.
        if (position >= start && position < start + run.m_length)
            return static_cast<uint16_t>(run.m_properties.m_style >> 10);
        start += run.m_length;
    }
    return 0;
}

void PptBulletStyleResolver::applyBulletStyle(PptBulletStyle& style, uint32_t position,
                                              const PptStyleTextPropertyAtom* styleAtom, PptTextType textType,
                                              int16_t instance, int16_t level, uint32_t slideId, uint32_t masterId,
                                              const PZ_Presentation& presentation)
{
    ensureInitialized();
    // Fresh for each call: it only has to stop a loop within one chain of masters, and a set kept
    // longer would suppress masters for later texts.
    std::set<uint32_t> visited;
    // A master's styles are kept per text type, whatever the text's own
    // instance (a slide's second text of a type takes them too).
    applyMasterStyle(style, static_cast<int16_t>(textType), level, masterId, presentation, visited);
    // The same index serves the slide and the cache layers; the masters are looked up by level
    // instead.
    const uint16_t index = retrieveBulletStyleIndex(position, styleAtom);
    applySlideOverrides(style, slideId, textType, instance, index);
    applyCacheOverride(style, index);
}

void PptBulletStyleResolver::applyMasterStyle(PptBulletStyle& style, int16_t textType, int16_t level,
                                              uint32_t masterId, const PZ_Presentation& presentation,
                                              std::set<uint32_t>& visited)
{
    // A chain of masters ends at an id that names no master or at a master
    // already applied.
    if (masterId == 0 || !visited.insert(masterId).second)
        return;
    Smart_ptr<PZ_MasterSlide> master = presentation.FindMasterSlide(masterId);
    if (!master)
        return;
    const PptSlideAtom* atom = dynamic_cast<const PptSlideAtom*>(master->GetSlideAtom());
    // The master named by this one is applied first, so its style lies beneath: if master 5 names
    // master 3, 3 is merged before 5. Merging on the way down would reverse the layers.
    if (atom && atom->m_masterId != 0)
        applyMasterStyle(style, textType, level, static_cast<uint32_t>(atom->m_masterId), presentation, visited);
    // A negative level has no master style. The test is repeated at each master in the chain, so
    // none of them merges anything.
    if (level < 0)
        return;
    Walk data(ppt9Data(m_renderer.findProgBinaryTagData(*master, PptProgBinaryTag::getPPT_97())));
    if (!data)
        return;
    std::unique_ptr<EshIterator<PptMasterBulletStyleAtom>> styles(
        data->getTypedChildrenIterator<PptMasterBulletStyleAtom>(0, kMasterBulletStyle, 0));
    for (; !styles->isAtEnd(); styles->advance())
    {
        const PptMasterBulletStyleAtom* master9 = styles->getObject();
        if (!master9 || master9->getInstance() != textType)
            continue;
        // An atom of the right text type that lacks this level does not end the search; the first
        // one that has it does, and later atoms are ignored.
        if (const PptBulletStyle* levelStyle = master9->getBulletStyle(level))
        {
            style.merge(*levelStyle);
            return;
        }
    }
}

void PptBulletStyleResolver::applySlideOverrides(PptBulletStyle& style, uint32_t slideId, PptTextType textType,
                                                 int16_t instance, uint16_t index)
{
    if (!m_outlineBulletStyles)
        return;
    // A new walk for each call leaves the kept iterator where it is, so every lookup starts from
    // the first record.
    Walk walk(m_outlineBulletStyles->getChildrenIterator());
    for (; walk && !walk->isAtEnd(); walk->advance())
    {
        const PptOutlineBulletAtom* header = dynamic_cast<const PptOutlineBulletAtom*>(walk->getObject());
        if (!header || header->getType() != kOutlineTextHeader || header->m_slideId != slideId ||
            header->m_textType != static_cast<uint32_t>(textType) || header->getInstance() != instance)
            continue;
        // The styles are expected in the record right after the matching header. The search ends
        // there even if that record is of another kind or has no style for the index, so later
        // headers with the same values are not tried.
        walk->advance();
        const PptTxBulletStyleAtom* styles =
            walk->isAtEnd() ? nullptr : dynamic_cast<const PptTxBulletStyleAtom*>(walk->getObject());
        if (styles)
            if (const PptBulletStyle* found = styles->getBulletStyle(index))
                style.merge(*found);
        return;
    }
}

void PptBulletStyleResolver::applyCacheOverride(PptBulletStyle& style, uint16_t index)
{
    // Merged after the master and slide layers, with the same index; without an atom in the cache
    // the style stays as those layers left it.
    const PptTxBulletStyleAtom* atom = m_cache.getBulletStyleAtom();
    if (!atom)
        return;
    if (const PptBulletStyle* found = atom->getBulletStyle(index))
        style.merge(*found);
}

EshIterator<PptBinaryTagBlipAtom>* PptBulletStyleResolver::graphicBullet(int16_t index)
{
    ensureInitialized();
    // The result is a new iterator the caller must delete, and this path returns an empty one
    // instead of null. Negative indexes are turned away before the cast below, which would make
    // 4294967295 of -1.
    if (!m_pictureBullets || index < 0)
        return new NullEshIterator<PptBinaryTagBlipAtom>();
    return m_pictureBullets->getTypedChildrenIterator<PptBinaryTagBlipAtom>(static_cast<uint32_t>(index),
                                                                            kPictureBullet, 0);
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
