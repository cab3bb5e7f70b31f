/*
 * Looks sounds up by id and decides which entries a load from file may replace or clear. A sound
 * link takes two steps: the external object gives an audio atom, whose sound id is then sought in
 * the map.
 */
#include "engines/presentation/model/PZ_SoundList.h"

#include <type_traits>

#include "engines/presentation/model/PZ_ExObjList.h"
#include "formats/powerpoint/PptExternalAtoms.h"

namespace ORX {
namespace PZEngine {

// Shared through a count that is the object's first member, with no table of
// virtual functions before it.
static_assert(!std::is_polymorphic<PZ_Sound>::value, "a sound in memory has no virtual functions");

Smart_ptr<PZ_SoundBase> PZ_SoundList::GetSound(uint32_t id) const
{
    auto found = m_sounds.find(id);
    return found == m_sounds.end() ? Smart_ptr<PZ_SoundBase>() : found->second;
}

bool PZ_SoundList::IsSound(uint32_t exObjId) const
{
    const Smart_ptr<PZ_ExObjWav> object = m_objects.GetExObj(exObjId);
    if (!object || !object->getAudioAtom())
        return false;
    // Tests only for the key, so an id stored with a null sound still counts.
    return m_sounds.count(object->getAudioAtom()->m_soundIdRef) != 0;
}

void PZ_SoundList::SetSoundFromFile(const Smart_ptr<PZ_SoundBase>& sound, uint32_t id)
{
    auto found = m_sounds.find(id);
    // A null entry or one still from file is overwritten below.
    if (found != m_sounds.end() && found->second && !found->second->isFromFile())
        return;
    m_sounds[id] = sound;
}

void PZ_SoundList::DeleteSoundsFromFile()
{
    // erase returns the next entry, so the loop header must not advance; null entries stay.
    for (auto it = m_sounds.begin(); it != m_sounds.end();)
    {
        if (it->second && it->second->isFromFile())
            it = m_sounds.erase(it);
        else
            ++it;
    }
}

} // namespace PZEngine
} // namespace ORX
