#pragma once
#include <cstdint>

#include "formats/powerpoint/PptCharProperty.h"

// A run of characters that share one property set.
class PptCharRun : public ChAutoPointable
{
public:
    PptCharRun() : m_length(0) {}
    PptCharRun(const PptCharRun& other) = default;
    // The length, then the property set through its own assignment.
    virtual PptCharRun& operator=(const PptCharRun& other);

    uint32_t m_length;
    PptCharProperty m_properties;
};
