#pragma once
// The section descriptors: where each section starts and where its property
// modifiers lie in the "WordDocument" stream.
#include "foundation/base/ChAutoPointable.h"

#include <cstdint>

class WrdSectionDescriptor
{
public:
    int32_t fcSepx = -1;
    int32_t fcMpr = -1;
};

class WrdSectionDescriptorTable : public ChAutoPointable
{
public:
    WrdSectionDescriptorTable() : m_count(0), m_cpUpperLimit(0), m_pCPs(nullptr), m_pDescriptors(nullptr) {}
    ~WrdSectionDescriptorTable() override { cleanup(); }
    WrdSectionDescriptorTable(const WrdSectionDescriptorTable&) = delete;
    WrdSectionDescriptorTable& operator=(const WrdSectionDescriptorTable&) = delete;

    void setNumberOfSections(uint16_t n);
    uint16_t getNumberOfSections() const { return m_count; }
    // 1005 past the count. A CP at or above the upper limit raises it to CP + 1.
    void setCP(uint16_t i, int32_t cp);
    int32_t getCP(uint16_t i) const;
    void setCPUpperLimit(int32_t cp) { m_cpUpperLimit = cp; }
    int32_t getCPUpperLimit() const { return m_cpUpperLimit; }
    // The section holding a CP, searching from the last one down; -1 when none.
    int32_t getIndexForCP(int32_t cp) const;
    // 1005 past the count.
    const WrdSectionDescriptor& getSectionDescriptor(uint16_t i) const;
    WrdSectionDescriptor& getSectionDescriptorReference(uint16_t i);
    void cleanup();

private:
    uint16_t m_count;
    int32_t m_cpUpperLimit;
    int32_t* m_pCPs;
    WrdSectionDescriptor* m_pDescriptors;
};
