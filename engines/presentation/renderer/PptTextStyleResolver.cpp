/*
 * Works out the character or paragraph properties a text starts from by layering styles, each
 * applied over what the earlier ones left. Control runs from applyDefaults() through the
 * document's default style to the chain of masters, and for each master through a cache of its
 * styles indexed by text type. The order of the layers decides the result: general before
 * specific, outer master before inner, lower level before higher. One set of templates does the
 * work for both kinds of properties, and the public overloads only forward to it.
 */
#include "engines/presentation/renderer/PptTextStyleResolver.h"

#include <algorithm>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "formats/officeart/EshObject.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

const uint32_t EnvironmentType = 1010;

// Walks from the document to its environment container and on to the style record. A missing step,
// or a record of another class, gives null, and the resolver then works without a default style.
PptTxMasterStyleAtom* findDefaultStyle(const PZ_Presentation& presentation)
{
    const PZ_Object* document = presentation.GetDocument();
    const PZ_Object* environment = document ? document->GetChild(EnvironmentType, 1) : nullptr;
    const PZ_Object* style = environment ? environment->GetChild(PptTxMasterStyleAtom::RecordType, 1) : nullptr;
    if (!style)
        return nullptr;
    // The const is cast away because the style is kept and read through a non-const pointer.
    return dynamic_cast<PptTxMasterStyleAtom*>(const_cast<PZ_Object*>(style)->getEshObject());
}

// The property set of one level of a style, for either kind of properties.
const PptCharProperty& levelOf(PptTxMasterStyleAtom& style, const PptCharProperty&, uint16_t level)
{
    // The unnamed parameter only selects the overload, so that applyLevels() can be written once
    // for both kinds of properties.
    return style.getCharPropertyReference(static_cast<int16_t>(level));
}

const PptParaProperty& levelOf(PptTxMasterStyleAtom& style, const PptParaProperty&, uint16_t level)
{
    return style.getParaPropertyReference(static_cast<int16_t>(level));
}

template <class P>
void applyLevels(P& properties, PptTxMasterStyleAtom& style, uint16_t level)
{
    // Level 2 applies the levels 0, 1 and 2 in that order. The counter is wider than level: a
    // 16-bit one could never exceed a level of 65535 and the loop would not end.
    for (uint32_t l = 0; l <= level; ++l)
        properties.apply(levelOf(style, properties, static_cast<uint16_t>(l)));
}

} // namespace

PptTextStyleResolver::PptTextStyleResolver(const PZ_Presentation& presentation, PptObjectFactory& factory)
    : m_presentation(presentation), m_defaultStyle(findDefaultStyle(presentation)), m_objectFactory(factory),
      m_cachedMasterId(0)
{
}

void PptTextStyleResolver::reset()
{
    // The chain walk ends at id 0 and never passes it on, so the next master it asks for differs
    // from the cached id and is loaded again, even if it is the same master as before.
    m_cachedMasterId = 0;
}

template <class P>
void PptTextStyleResolver::applyDefaultsOf(P& properties, PptTextType type, uint16_t level, uint32_t masterId)
{
    // Whatever the caller had set is dropped first, so the result depends on the arguments and the
    // styles alone. The document's style has to come before the masters, which are meant to
    // override it.
    properties.reset();
    applyDefaultPropertyOf(properties, level);
    // Text of no placeholder ("other") takes the document's style alone:
    // the presentation program and LibreOffice leave a master's style for
    // other text aside (45543.ppt's masters keep other text left-aligned at
    // 18 points, its slides show it centred at the document's 24).
    if (masterId != 0 && type != PptTextType_other)
        applyAllOf(properties, type, level, masterId);
}

template <class P>
void PptTextStyleResolver::applyDefaultPropertyOf(P& properties, uint16_t level)
{
    if (m_defaultStyle)
        applyLevels(properties, *m_defaultStyle, level);
}

template <class P>
void PptTextStyleResolver::applyAllOf(P& properties, PptTextType type, uint16_t level, uint32_t masterId)
{
    // The chain from this master outwards; a master met again ends it.
    std::vector<uint32_t> chain;
    // If master 7 names 3 and 3 names 0, the chain becomes 7, 3. If 3 named 7 instead, the search
    // would find 7 in the chain and stop with the same two entries. An id that names no master is
    // still added, but it ends the walk and applyMasterOf() skips it.
    for (uint32_t id = masterId; id != 0 && std::find(chain.begin(), chain.end(), id) == chain.end();)
    {
        chain.push_back(id);
        const Smart_ptr<PZ_MasterSlide> master = m_presentation.FindMasterSlide(id);
        const PptSlideAtom* atom = master ? master->GetPptSlideAtom() : nullptr;
        id = atom ? static_cast<uint32_t>(atom->m_masterId) : 0;
    }
    // Read backwards, the chain 7, 3 is applied as 3, then 7. A derived type takes two turns per
    // master: base type of 3, type of 3, base type of 7, type of 7. The base style of an inner
    // master therefore comes after the derived style of an outer one.
    for (std::vector<uint32_t>::reverse_iterator id = chain.rbegin(); id != chain.rend(); ++id)
    {
        if (PptTextHeaderAtom::isDerivedType(type))
            applyMasterOf(properties, PptTextHeaderAtom::getBaseType(type), level, *id);
        applyMasterOf(properties, type, level, *id);
    }
}

template <class P>
void PptTextStyleResolver::applyMasterOf(P& properties, PptTextType type, uint16_t level, uint32_t masterId)
{
    // The type becomes an index into the nine cached entries, so it is checked before use. The
    // check precedes the master lookup, which makes a bad type throw even when the master does not
    // exist.
    if (type < 0 || static_cast<uint32_t>(type) >= TextTypeCount)
        throw CsException(1005);
    if (!m_presentation.FindMasterSlide(masterId))
        return;
    // Must run before the entries are read: the vector is empty until the first load, and
    // afterwards it may reflect another master.
    updateMasterStyleCache(masterId);
    // A null entry means that no master loaded so far brought a style for this type, and nothing
    // is applied.
    if (PptTxMasterStyleAtom* style = m_masterStyles[static_cast<uint32_t>(type)])
        applyLevels(properties, *style, level);
}

void PptTextStyleResolver::updateMasterStyleCache(uint32_t masterId)
{
    // The id alone is not enough, since it starts at 0 with no entries allocated. Only the last
    // master is remembered, so a chain of two masters reloads at every change between them, while
    // texts under a single master share one load.
    if (masterId == m_cachedMasterId && !m_masterStyles.empty())
        return;
    if (m_masterStyles.empty())
        m_masterStyles.assign(TextTypeCount, nullptr);
    if (const Smart_ptr<PZ_MasterSlide> master = m_presentation.FindMasterSlide(masterId))
    {
        // Only the types this master brings are overwritten. As applyAllOf() goes from the
        // outermost master inwards, an inner master loaded after its outer one finds that one's
        // styles in the remaining entries. Of two styles for the same type, the later one stays.
        for (uint32_t i = 0; i < master->GetTxStyleCount(); ++i)
        {
            PptTxMasterStyleAtom* style = master->GetTxStyle(i);
            // The record's instance is the text type it styles. A missing style gets -1, which the
            // range test below rejects together with instances of 9 and more.
            const int16_t type = style ? style->getInstance() : -1;
            if (type >= 0 && static_cast<uint32_t>(type) < TextTypeCount)
                m_masterStyles[static_cast<uint32_t>(type)] = style;
        }
    }
    m_cachedMasterId = masterId;
}

// Defines the four public forms for one property class. These calls also instantiate the private
// templates, which are defined only in this source file, so a further property class needs a line
// here as well as its declarations.
#define PZ_RESOLVER_FORMS(P)                                                                                          \
    void PptTextStyleResolver::applyDefaults(P& properties, PptTextType type, uint16_t level, uint32_t masterId)      \
    {                                                                                                                 \
        applyDefaultsOf(properties, type, level, masterId);                                                           \
    }                                                                                                                 \
    void PptTextStyleResolver::applyDefaultProperty(P& properties, uint16_t level)                                    \
    {                                                                                                                 \
        applyDefaultPropertyOf(properties, level);                                                                    \
    }                                                                                                                 \
    void PptTextStyleResolver::applyAllMasterTextProperties(P& properties, PptTextType type, uint16_t level,          \
                                                            uint32_t masterId)                                        \
    {                                                                                                                 \
        applyAllOf(properties, type, level, masterId);                                                                \
    }                                                                                                                 \
    void PptTextStyleResolver::applyMasterTextProperties(P& properties, PptTextType type, uint16_t level,             \
                                                         uint32_t masterId)                                           \
    {                                                                                                                 \
        applyMasterOf(properties, type, level, masterId);                                                             \
    }
PZ_RESOLVER_FORMS(PptCharProperty)
PZ_RESOLVER_FORMS(PptParaProperty)
#undef PZ_RESOLVER_FORMS

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
