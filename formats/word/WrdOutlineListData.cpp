/*
 * Keeps outline numbering as a list of level descriptors cloned from one owned prototype. The
 * constructor stores only the prototype; init() makes the levels, and clone() and assignment call
 * it themselves. Levels and prototype are held by raw pointer, so cleanup() frees the levels and
 * the destructor frees both.
 */
#include "formats/word/WrdOutlineListData.h"

#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "foundation/base/CsException.h"

#include <memory>

WrdOutlineListData::WrdOutlineListData(WrdAutoNumberLevelDescriptor* prototype)
    : restartHeading(0), m_pPrototype(prototype ? prototype : new WrdAutoNumberLevelDescriptor())
{
}

WrdOutlineListData::~WrdOutlineListData()
{
    cleanup();
    delete m_pPrototype;
}

void WrdOutlineListData::init()
{
    if (m_levels.m_count != 0)
        return;
    m_levels.reserve(kLevels);
    for (uint32_t i = 0; i < kLevels; ++i) {
        // The unique_ptr owns the clone until the vector has its pointer, so nothing leaks if
        // push_back() throws.
        std::unique_ptr<WrdAutoNumberLevelDescriptor> level(m_pPrototype->clone());
        m_levels.push_back(level.get());
        level.release();
    }
}

void WrdOutlineListData::cleanup()
{
    for (uint32_t i = 0; i < m_levels.m_count; ++i)
        delete m_levels[i];
    // A count of 0 leaves a second cleanup() nothing to delete and lets init() build the levels
    // again.
    m_levels.resize(0);
}

void WrdOutlineListData::reset()
{
    restartHeading = 0;
    text.clear();
    for (uint32_t i = 0; i < m_levels.m_count; ++i)
        m_levels[i]->reset();
}

WrdOutlineListData* WrdOutlineListData::clone() const
{
    std::unique_ptr<WrdAutoNumberLevelDescriptor> prototype(m_pPrototype->clone());
    std::unique_ptr<WrdOutlineListData> copy(new WrdOutlineListData(prototype.get()));
    // The copy owns the prototype from here; had the allocation failed, the unique_ptr would still
    // have freed it.
    prototype.release();
    copy->init();
    *copy = *this;
    return copy.release();
}

WrdOutlineListData& WrdOutlineListData::operator=(const WrdOutlineListData& other)
{
    if (this != &other) {
        // The loop assigns into existing descriptors, so the target needs its levels first.
        init();
        for (uint32_t i = 0; i < kLevels && i < other.m_levels.m_count; ++i)
            *m_levels[i] = *other.m_levels[i];
        text = other.text;
        restartHeading = other.restartHeading;
    }
    return *this;
}

bool WrdOutlineListData::operator==(const WrdOutlineListData& other) const
{
    if (restartHeading != other.restartHeading || !(text == other.text) || m_levels.m_count != other.m_levels.m_count)
        return false;
    for (uint32_t i = 0; i < m_levels.m_count; ++i)
        if (*m_levels[i] != *other.m_levels[i])
            return false;
    return true;
}

WrdAutoNumberLevelDescriptor& WrdOutlineListData::getAutoNumberLevelDescriptorReference(uint8_t level)
{
    return *m_levels.at(level);
}

const WrdAutoNumberLevelDescriptor& WrdOutlineListData::getAutoNumberLevelDescriptor(uint8_t level) const
{
    return *m_levels.at(level);
}
