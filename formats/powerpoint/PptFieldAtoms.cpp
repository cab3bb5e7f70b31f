/*
 * Recognises the atoms that mark where a field sits in a text, by class and not by record type
 * number, and reads or changes their position. The test and the copy cover the same five classes,
 * and the position lookup covers those and the slide number, so a new meta-character class has to
 * be added in all three places.
 */
#include "formats/powerpoint/PptFieldAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "formats/powerpoint/PptTextAtoms.h"

PPT_RECORD_ACCEPT(PptDateTimeMCAtom)
PPT_RECORD_ACCEPT(PptGenericDateMCAtom)
PPT_RECORD_ACCEPT(PptHeaderMCAtom)
PPT_RECORD_ACCEPT(PptFooterMCAtom)

namespace {

// A copy of the record if it is a T, at position.
template <class T>
PptAtom* copyAt(const EshObject& record, int32_t position)
{
    const T* field = dynamic_cast<const T*>(&record);
    if (!field)
        return nullptr;
    T* copy = new T(*field);
    // Converted to the type the class itself declares for its position, so one template serves all
    // five classes.
    copy->m_position = static_cast<decltype(copy->m_position)>(position);
    return copy;
}

} // namespace

bool PptIsOtherMetaCharacter(const EshObject& record)
{
    return dynamic_cast<const PptDateTimeMCAtom*>(&record) || dynamic_cast<const PptGenericDateMCAtom*>(&record) ||
           dynamic_cast<const PptHeaderMCAtom*>(&record) || dynamic_cast<const PptFooterMCAtom*>(&record) ||
           dynamic_cast<const PptRTFDateTimeMCAtom*>(&record);
}

// position is written only on a match and keeps the caller's value when the result is false.
bool PptMetaCharacterPosition(const EshObject& record, int64_t& position)
{
    if (const PptSlideNumberMCAtom* a = dynamic_cast<const PptSlideNumberMCAtom*>(&record))
        position = a->m_position;
    else if (const PptDateTimeMCAtom* b = dynamic_cast<const PptDateTimeMCAtom*>(&record))
        position = b->m_position;
    else if (const PptGenericDateMCAtom* c = dynamic_cast<const PptGenericDateMCAtom*>(&record))
        position = c->m_position;
    else if (const PptHeaderMCAtom* d = dynamic_cast<const PptHeaderMCAtom*>(&record))
        position = d->m_position;
    else if (const PptFooterMCAtom* e = dynamic_cast<const PptFooterMCAtom*>(&record))
        position = e->m_position;
    else if (const PptRTFDateTimeMCAtom* f = dynamic_cast<const PptRTFDateTimeMCAtom*>(&record))
        position = f->m_position;
    else
        return false;
    return true;
}

// Each attempt gives null unless the class matches, so the first match ends the search, and a
// slide number falls through to the final null. A date-and-time atom at 5 with format 3, asked for
// at 12, gives a new atom at 12 with format 3.
PptAtom* PptMetaCharacterAt(const EshObject& record, int32_t position)
{
    if (PptAtom* copy = copyAt<PptDateTimeMCAtom>(record, position))
        return copy;
    if (PptAtom* copy = copyAt<PptGenericDateMCAtom>(record, position))
        return copy;
    if (PptAtom* copy = copyAt<PptHeaderMCAtom>(record, position))
        return copy;
    if (PptAtom* copy = copyAt<PptFooterMCAtom>(record, position))
        return copy;
    return copyAt<PptRTFDateTimeMCAtom>(record, position);
}
