/*
 * Keeps recolour entries in two owning lists, one for colours and one for fills, with the entry's
 * own fill flag choosing the list. Assignment makes deep copies and passes them through addSpec,
 * so both atoms own separate entries. Clearing a list or destroying the atom ends the references
 * handed out earlier.
 */
#include "formats/powerpoint/PptRecolorInfoAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "foundation/base/CsException.h"

#include <initializer_list>

namespace {

void clearList(ChVector<PptRecolorSpec*>& list)
{
    for (uint32_t i = 0; i < list.m_count; ++i)
        delete list.m_vector[i];
    list.m_count = 0;
}

PptRecolorSpec& entry(ChVector<PptRecolorSpec*>& list, int16_t index)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (index < 0)
        throw CsException(1005);
    return *list.at(static_cast<uint32_t>(index));
}

} // namespace

PptRecolorSpec::PptRecolorSpec(bool fill)
    : m_from(EshColor::decodeColor(0xFFu)), m_to(EshColor::decodeColor(0xFFu)), m_flag(false), m_fill(fill)
{
}

PptRecolorSpec& PptRecolorSpec::operator=(const PptRecolorSpec& other)
{
    m_from = other.m_from;
    m_to = other.m_to;
    m_flag = other.m_flag;
    m_fill = other.m_fill;
    return *this;
}

PPT_RECORD_ACCEPT(PptRecolorInfoAtom)

PptRecolorInfoAtom::~PptRecolorInfoAtom()
{
    clearColors();
    clearFills();
}

PptRecolorInfoAtom& PptRecolorInfoAtom::operator=(const PptRecolorInfoAtom& other)
{
    // Self-assignment must stop here, since the clearing below would delete the entries about to
    // be copied.
    if (this == &other)
        return *this;
    clearColors();
    clearFills();
    PptAtom::operator=(other);
    m_flags = other.m_flags;
    for (const ChVector<PptRecolorSpec*>* list : {&other.m_colors, &other.m_fills})
        for (uint32_t i = 0; i < list->m_count; ++i)
        {
            // List order is kept, but a null entry is skipped, so later entries move down one
            // index.
            const PptRecolorSpec* source = list->m_vector[i];
            if (!source)
                continue;
            PptRecolorSpec* copy = new PptRecolorSpec(source->m_fill);
            *copy = *source;
            addSpec(copy);
        }
    return *this;
}

PptRecolorSpec& PptRecolorInfoAtom::getColorSpecReference(int16_t index)
{
    return entry(m_colors, index);
}

PptRecolorSpec& PptRecolorInfoAtom::getFillSpecReference(int16_t index)
{
    return entry(m_fills, index);
}

void PptRecolorInfoAtom::addSpec(PptRecolorSpec* spec)
{
    // Ownership passes on entry: if the list cannot grow, the entry is deleted here and the caller
    // must not delete it again.
    try
    {
        (spec->m_fill ? m_fills : m_colors).push_back(spec);
    }
    catch (...)
    {
        delete spec;
        throw;
    }
}

void PptRecolorInfoAtom::clearColors()
{
    clearList(m_colors);
}

void PptRecolorInfoAtom::clearFills()
{
    clearList(m_fills);
}
