#include "foundation/package/MsoxRelationshipList.h"

#include "foundation/base/ChAutoPtr.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

namespace {

const int32_t kMaxNumber = std::numeric_limits<int32_t>::max();

// A relationship built by hand may lack a string; it then matches nothing.
bool sameText(const ORX::zvstring* s, const ORX::zvstring& text)
{
    return s && *s == text;
}

} // namespace

MsoxRelationshipList::MsoxRelationshipList() : m_nextNumber(0) {}

MsoxRelationshipList::~MsoxRelationshipList()
{
    m_freedNumbers.clear();
    m_relationships.clear();
}

// True when a relationship of the list has the id "rId<number>".
bool MsoxRelationshipList::numberInUse(int32_t number) const
{
    for (const MsoxRelationshipPtr& r : m_relationships)
        if (r->getNumber() == number && r->hasCanonicalId())
            return true;
    return std::find(m_reservedNumbers.begin(), m_reservedNumbers.end(), number) != m_reservedNumbers.end();
}

// The smallest n >= 0 whose "rId<n>" is not an id of the list; used once the
// counter has reached the int maximum. There are fewer ids than ints, so one
// is always found.
int32_t MsoxRelationshipList::smallestUnusedNumber() const
{
    std::vector<int32_t> used;
    for (const MsoxRelationshipPtr& r : m_relationships)
        if (r->getNumber() >= 0 && r->hasCanonicalId())
            used.push_back(r->getNumber());
    used.insert(used.end(), m_reservedNumbers.begin(), m_reservedNumbers.end());
    std::sort(used.begin(), used.end());
    int32_t candidate = 0;
    for (int32_t n : used)
    {
        if (n > candidate)
            break;
        if (n == candidate)
            ++candidate;
    }
    return candidate;
}

int32_t MsoxRelationshipList::previewNextID() const
{
    // A queued number whose id has come back into the list (read again, or
    // present twice in the part) is passed over, as getNextID does.
    for (int32_t n : m_freedNumbers)
        if (!numberInUse(n))
            return n;
    if (m_nextNumber < kMaxNumber)
        return m_nextNumber;
    return smallestUnusedNumber();
}

int32_t MsoxRelationshipList::getNextID()
{
    while (!m_freedNumbers.empty())
    {
        int32_t n = m_freedNumbers.front();
        m_freedNumbers.pop_front();
        if (!numberInUse(n))
            return n;
    }
    if (m_nextNumber < kMaxNumber)
        return m_nextNumber++;
    return smallestUnusedNumber();
}

void MsoxRelationshipList::AddRelationship(MsoxRelationshipPtr relationship)
{
    if (!relationship)
        return;
    if (relationship->hasCanonicalId() && relationship->getNumber() >= m_nextNumber)
    {
        // In 64 bits and held at the int maximum: rId2147483647 must not wrap.
        int64_t next = static_cast<int64_t>(relationship->getNumber()) + 1;
        m_nextNumber = static_cast<int32_t>(std::min<int64_t>(next, kMaxNumber));
    }
    m_relationships.push_back(relationship);
}

ORX::zvstring* MsoxRelationshipList::AddRelationship(const ORX::zvstring& type, const ORX::zvstring& target)
{
    ChAutoPtr<ORX::zvstring> typeCopy(new ORX::zvstring(type));
    ChAutoPtr<ORX::zvstring> targetCopy(new ORX::zvstring(target));
    int32_t number = getNextID();
    MsoxRelationship* r =
        new MsoxRelationship(number, typeCopy.getValue(), targetCopy.getValue(), MsoxRelationship::Internal);
    typeCopy.releaseValue();
    targetCopy.releaseValue();
    MsoxRelationshipPtr holder(r);
    m_relationships.push_back(holder);
    return r->getId();
}

ORX::zvstring* MsoxRelationshipList::getRelIdFromType(const ORX::zvstring& type) const
{
    for (const MsoxRelationshipPtr& r : m_relationships)
        if (sameText(r->getType(), type))
            return r->getId();
    return nullptr;
}

ORX::zvstring* MsoxRelationshipList::getTargetFromType(const ORX::zvstring& type) const
{
    for (const MsoxRelationshipPtr& r : m_relationships)
        if (sameText(r->getType(), type))
            return r->getTarget();
    return nullptr;
}

ORX::zvstring* MsoxRelationshipList::getTargetFromId(const ORX::zvstring& id) const
{
    for (const MsoxRelationshipPtr& r : m_relationships)
        if (sameText(r->getId(), id))
            return r->getTarget();
    return nullptr;
}

// Queues the number for reuse (only a canonical id frees its number), then
// drops the list's reference.
void MsoxRelationshipList::remove(iterator pos)
{
    if ((*pos)->hasCanonicalId())
        m_freedNumbers.push_back((*pos)->getNumber());
    m_relationships.erase(pos);
}

bool MsoxRelationshipList::deleteByType(const ORX::zvstring& type)
{
    for (iterator it = m_relationships.begin(); it != m_relationships.end(); ++it)
        if (sameText((*it)->getType(), type))
        {
            remove(it);
            return true;
        }
    return false;
}

bool MsoxRelationshipList::deleteById(const ORX::zvstring& id)
{
    for (iterator it = m_relationships.begin(); it != m_relationships.end(); ++it)
        if (sameText((*it)->getId(), id))
        {
            remove(it);
            return true;
        }
    return false;
}

int32_t MsoxRelationshipList::deleteAllByType(const ORX::zvstring& type)
{
    int32_t removed = 0;
    iterator it = m_relationships.begin();
    while (it != m_relationships.end())
    {
        iterator here = it++;
        if (sameText((*here)->getType(), type))
        {
            remove(here);
            ++removed;
        }
    }
    return removed;
}

void MsoxRelationshipList::reserveId(const ORX::zvstring& id)
{
    const MsoxRelationship parsed(new ORX::zvstring(id), nullptr, nullptr, MsoxRelationship::Internal);
    const int32_t number = parsed.getNumber();
    if (!parsed.hasCanonicalId() || number < 0 || numberInUse(number))
        return;
    m_reservedNumbers.push_back(number);
    if (number >= m_nextNumber)
        m_nextNumber = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(number) + 1, kMaxNumber));
}

void MsoxRelationshipList::clear()
{
    m_relationships.clear();
    m_freedNumbers.clear();
    m_reservedNumbers.clear();
    m_nextNumber = 0;
}

} } // namespace ORX::OfficeOpenXML
