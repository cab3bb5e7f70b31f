/*
 * Holds the records that drawing a slide keeps coming back to, so that they are searched for once.
 * fillDocumentIterators replaces the document-level iterators, and the getters hand out those same
 * iterators, which stay owned here until the next fill or reset. The text list of the current
 * slide is only borrowed; textPositions and getTextIndex both walk it and count texts by their
 * headers from 0, so a number from the second can be given to the first. Master placeholder copies
 * sit in a map under their shape id and are deleted here.
 */
#include "engines/presentation/renderer/PptCache.h"

#include <memory>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/renderer/PptRecordTypes.h"
#include "engines/presentation/renderer/PptRendererHooks.h"
#include "engines/presentation/renderer/PptSlideIterators.h"
#include "engines/presentation/renderer/TypedChildrenIterator.h"
#include "formats/officeart/EshRecord.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

using namespace PptRecordType;

// The headers-and-footers container whose instance is 3 (the slides'), or
// an iterator at its end.
EshIterator<PptContainer>* slideHeadersFooters(const EshChildrenIteratorCreator& document)
{
    std::unique_ptr<EshIterator<PptContainer>> walk(
        document.getTypedChildrenIterator<PptContainer>(0, kHeadersFooters, 0));
    // Stops on the match without advancing, so the caller's iterator stands on the container it
    // wants. Children that are not an EshRecord are passed over.
    for (; !walk->isAtEnd(); walk->advance())
    {
        const EshRecord* record = dynamic_cast<const EshRecord*>(walk->getObject());
        if (record && record->getInstance() == 3)
            break;
    }
    return walk.release();
}

// The text type a placeholder kind's text has; -1 for the other kinds.
int32_t textTypeOf(PptPlaceholder kind)
{
    // The kinds come in pairs 12 apart, a master's and a slide's: 2 and 14 both give the body
    // type.
    switch (static_cast<int32_t>(kind))
    {
    case 1:
    case 13: return PptTextType_title;
    case 2:
    case 14: return PptTextType_body;
    case 3:
    case 15: return PptTextType_centerTitle;
    default: return -1;
    }
}

} // namespace

PptCache::PptCache()
    : m_document(nullptr), m_documentAtom(nullptr), m_environment(nullptr), m_defaultMasterStyle(nullptr),
      m_textLists{nullptr, nullptr, nullptr}, m_headersFootersAtom(nullptr), m_headersFootersContainer(nullptr),
      m_textOnSlide(nullptr), m_bulletStyleAtom(nullptr), m_textRulerAtom(nullptr)
{
}

PptCache::~PptCache()
{
    reset();
}

void PptCache::deleteIterators()
{
    delete m_document;
    m_document = nullptr;
    delete m_documentAtom;
    m_documentAtom = nullptr;
    delete m_environment;
    m_environment = nullptr;
    delete m_defaultMasterStyle;
    m_defaultMasterStyle = nullptr;
    for (EshIterator<PptContainer>*& list : m_textLists)
    {
        delete list;
        list = nullptr;
    }
    delete m_headersFootersAtom;
    m_headersFootersAtom = nullptr;
    delete m_headersFootersContainer;
    m_headersFootersContainer = nullptr;
}

void PptCache::reset()
{
    deleteIterators();
    m_textOnSlide = nullptr;
    resetMasterPlaceholders();
}

void PptCache::resetMasterPlaceholders()
{
    for (auto& entry : m_masterPlaceholders)
        delete entry.second;
    m_masterPlaceholders.clear();
}

void PptCache::fillDocumentIterators(const PZ_Presentation& presentation, PptRendererHooks& hooks)
{
    // A second fill would otherwise lose the iterators of the first, and the headers container,
    // which the default path below does not set, must start out null.
    deleteIterators();
    // The searches below start from this iterator, so it has to be made first, and the environment
    // before the master style found in it.
    m_document = new PptShapeEshObjectIterator(presentation.GetDocument());
    m_documentAtom = m_document->getTypedChildrenIterator<PptDocumentAtom>(0, kDocumentAtom, 0);
    m_environment = m_document->getTypedChildrenIterator<PptContainer>(0, kEnvironment, 0);
    m_defaultMasterStyle = m_environment->getTypedChildrenIterator<PptTxMasterStyleAtom>(0, kTextMasterStyle, 0);
    for (uint32_t i = 0; i < TextListCount; ++i)
    {
        // Slot i stands for the i-th list: with two lists, slots 0 and 1 are filled and slot 2
        // becomes null, which callers of getTextList have to test for.
        m_textLists[i] = m_document->getTypedChildrenIterator<PptContainer>(0, kSlideListWithText, i);
        if (m_textLists[i]->isAtEnd())
        {
            delete m_textLists[i];
            m_textLists[i] = nullptr;
        }
    }
    std::unique_ptr<EshIterator<PptContainer>> container(slideHeadersFooters(*m_document));
    if (!container->isAtEnd())
    {
        // Container and atom are kept only as a pair. A container without an atom is dropped, and
        // the default atom below is used.
        std::unique_ptr<EshIterator<PptHeadersFootersAtom>> atom(
            container->getTypedChildrenIterator<PptHeadersFootersAtom>(0, kHeadersFootersAtom, 0));
        if (!atom->isAtEnd() && atom->getObject())
        {
            m_headersFootersAtom = atom.release();
            m_headersFootersContainer = container.release();
            return;
        }
    }
    // The unique_ptr owns the new object until the cast has succeeded, so an object of another
    // type is deleted when the exception leaves.
    std::unique_ptr<EshObject> made(hooks.createObject(kHeadersFootersAtom, 0));
    PptHeadersFootersAtom* atom = dynamic_cast<PptHeadersFootersAtom*>(made.get());
    if (!atom)
        throw CsException(1004);
    made.release();
    m_headersFootersAtom = new PptOwningEshIterator<PptHeadersFootersAtom>(atom);
}

EshIterator<PptContainer>* PptCache::getTextList(uint32_t index) const
{
    if (index >= TextListCount)
        throw CsException(1005);
    return m_textLists[index];
}

void PptCache::takeMasterPlaceholder(EshShape* shape)
{
    if (!shape)
        return;
    const uint32_t id = shape->getContentProperties().getShapeID();
    auto found = m_masterPlaceholders.find(id);
    if (found != m_masterPlaceholders.end())
    {
        // Taking the same pointer again must not delete it, or the map would keep a dangling
        // shape.
        if (found->second != shape)
            delete found->second;
        found->second = shape;
        return;
    }
    m_masterPlaceholders[id] = shape;
}

EshShape* PptCache::getMasterPlaceholder(uint32_t shapeId) const
{
    auto found = m_masterPlaceholders.find(shapeId);
    return found == m_masterPlaceholders.end() ? nullptr : found->second;
}

// For the records header, text, style, header, text and n = 1, header becomes 3 and text 4, while
// style and ruler keep the caller's values. The header after the wanted one ends the walk.
void PptCache::textPositions(uint32_t& header, uint32_t& text, uint32_t& style, uint32_t& ruler, uint32_t n) const
{
    if (!m_textOnSlide)
        return;
    uint32_t headers = 0;
    bool inside = false;
    for (uint32_t i = 0; i < m_textOnSlide->m_count; ++i)
    {
        const EshObject* record = m_textOnSlide->at(i);
        if (!record)
            continue;
        switch (record->getType())
        {
        case kTextHeader:
            if (inside)
                return;
            if (headers++ == n)
            {
                header = i;
                inside = true;
            }
            break;
        case kTextChars:
        case kTextBytes:
            if (inside)
                text = i;
            break;
        case kStyleTextProp:
            if (inside)
                style = i;
            break;
        case kTextRuler:
            if (inside)
                ruler = i;
            break;
        default: break;
        }
    }
}

// Counts headers, not records: with the types title, body, body, a body placeholder gets 2, as the
// later match replaces the earlier. Null records fail the cast and are not counted.
uint32_t PptCache::getTextIndex(PptPlaceholder kind) const
{
    const int32_t wanted = textTypeOf(kind);
    if (wanted < 0 || !m_textOnSlide)
        return NoTextIndex;
    uint32_t found = NoTextIndex;
    uint32_t headers = 0;
    for (uint32_t i = 0; i < m_textOnSlide->m_count; ++i)
    {
        const PptTextHeaderAtom* header = dynamic_cast<const PptTextHeaderAtom*>(m_textOnSlide->at(i));
        if (!header)
            continue;
        if (header->m_textType == wanted)
            found = headers;
        ++headers;
    }
    return found;
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
