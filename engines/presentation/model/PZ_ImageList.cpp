/*
 * Keeps the presentation's pictures in a map by id and hands out ids from a counter that only
 * moves up. Pictures that merely refer to the source file can be replaced or dropped as a group,
 * while those made in memory survive both. PZ_Image frees its byte array and PZ_ImageBase its
 * blip-store entry when they are destroyed.
 */
#include "engines/presentation/model/PZ_ImageList.h"

#include <type_traits>

#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {

// Shared through a count that is the object's first member, with no table of
// virtual functions before it.
static_assert(!std::is_polymorphic<PZ_Image>::value, "a picture in memory has no virtual functions");

PZ_Image::PZ_Image(unsigned char* data, uint32_t size, EshBlipTypeEnums type,
                   const ObjectOrNothing<MetafileAttributes>& attributes)
    : m_data(data), m_size(size), m_type(type), m_attributes(attributes)
{
}

PZ_Image::~PZ_Image()
{
    delete[] m_data;
}

PZ_ImageBase::PZ_ImageBase() : m_blipType(EshBlipType_error), m_size(0), m_bse(nullptr) {}

PZ_ImageBase::~PZ_ImageBase()
{
    delete m_bse;
}

void PZ_ImageBase::setBSE(EshBSE* entry)
{
    // Without this check, setting the same entry again would delete it and keep a dangling
    // pointer.
    if (entry == m_bse)
        return;
    delete m_bse;
    m_bse = entry;
}

uint32_t PZ_ImageList::GetNextID()
{
    // The highest value is never handed out, so the counter can't wrap to 0.
    if (m_nextId == 0xFFFFFFFFu)
        throw CsException(1004);
    return m_nextId++;
}

Smart_ptr<PZ_ImageBase> PZ_ImageList::GetImage(uint32_t id) const
{
    auto found = m_images.find(id);
    return found == m_images.end() ? Smart_ptr<PZ_ImageBase>() : found->second;
}

void PZ_ImageList::SetImage(const Smart_ptr<PZ_ImageBase>& image, uint32_t id)
{
    // Held here while the old entry goes, in case the two are one.
    Smart_ptr<PZ_ImageBase> keep(image);
    m_images.erase(id);
    if (!keep)
        return;
    m_images[id] = keep;
    // With the next id at 3, storing under 7 moves it to 8; storing under 2 leaves it alone.
    if (id >= m_nextId)
        m_nextId = id == 0xFFFFFFFFu ? id : id + 1;
}

void PZ_ImageList::SetImageFromFile(const Smart_ptr<PZ_ImageBase>& image, uint32_t id)
{
    auto found = m_images.find(id);
    if (found != m_images.end() && found->second && !found->second->isFromFile())
        return;
    SetImage(image, id);
}

void PZ_ImageList::DeleteImage(uint32_t id)
{
    m_images.erase(id);
}

void PZ_ImageList::DeleteImagesFromFile()
{
    for (auto it = m_images.begin(); it != m_images.end();)
    {
        // erase returns the following entry, so the iterator stays valid.
        if (it->second && it->second->isFromFile())
            it = m_images.erase(it);
        else
            ++it;
    }
}

} // namespace PZEngine
} // namespace ORX
