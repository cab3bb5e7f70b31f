/*
 * Keeps sounds in two maps and picks one by comparing the id with the seed, both when storing and
 * when looking up.
 */
#include "engines/presentation/model/PZ_ExObjList.h"

#include "formats/powerpoint/PptExternalAtoms.h"

namespace ORX {
namespace PZEngine {

PZ_ExObjWav::~PZ_ExObjWav()
{
    delete m_media;
    delete m_audio;
}

void PZ_ExObjList::AddExObj(const Smart_ptr<PZ_ExObjWav>& object, uint32_t id)
{
    (id <= m_seed ? m_loaded : m_added)[id] = object;
}

Smart_ptr<PZ_ExObjWav> PZ_ExObjList::GetExObj(uint32_t id) const
{
    // Set the seed before adding: id 5 stored under seed 3 sits in m_added, but under seed 5 it is
    // sought in m_loaded.
    const std::map<uint32_t, Smart_ptr<PZ_ExObjWav>>& map = id <= m_seed ? m_loaded : m_added;
    auto found = map.find(id);
    return found == map.end() ? Smart_ptr<PZ_ExObjWav>() : found->second;
}

} // namespace PZEngine
} // namespace ORX
