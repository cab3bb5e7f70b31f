#pragma once
#include <cstdint>

// Small property values that a property table stores in its 8-byte slots,
// with their 32-bit record form.

// Blip flags: the blip kind (0 to 3) and two flags.
struct EshBlipFlags
{
    EshBlipFlags() : m_type(0), m_doNotSave(false), m_linkToFile(false) {}

    // kind in bits 0-1, do-not-save bit 2, link-to-file bit 3.
    static EshBlipFlags decode(uint32_t word)
    {
        EshBlipFlags f;
        f.m_type = word & 3u;
        f.m_doNotSave = (word & 4u) != 0;
        f.m_linkToFile = (word & 8u) != 0;
        return f;
    }
    uint32_t encode() const { return m_type | (m_doNotSave ? 4u : 0u) | (m_linkToFile ? 8u : 0u); }

    uint32_t m_type;
    bool m_doNotSave;
    bool m_linkToFile;
};

// How a gradient is shaded: a 16-bit parameter and three flags.
struct EshFillMethod
{
    EshFillMethod() : m_param(0), m_flag1(false), m_flag2(false), m_flag3(false) {}

    // flag 1 bit 0, flag 2 bit 1, flag 3 bit 3, parameter bits 16-31.
    static EshFillMethod decode(uint32_t word)
    {
        EshFillMethod f;
        f.m_flag1 = (word & 1u) != 0;
        f.m_flag2 = (word & 2u) != 0;
        f.m_flag3 = (word & 8u) != 0;
        f.m_param = static_cast<uint16_t>(word >> 16);
        return f;
    }
    uint32_t encode() const
    {
        return (m_flag1 ? 1u : 0u) | (m_flag2 ? 2u : 0u) | (m_flag3 ? 8u : 0u) |
               (static_cast<uint32_t>(m_param) << 16);
    }

    uint16_t m_param;
    bool m_flag1;
    bool m_flag2;
    bool m_flag3;
};

// Three flags of a table group, in the order of bits 0, 1 and 2.
struct EshTableProperties
{
    EshTableProperties() : m_flag0(false), m_flag1(false), m_flag2(false) {}

    void setDefaults() { m_flag0 = m_flag1 = m_flag2 = false; }
    static EshTableProperties decode(uint32_t word)
    {
        EshTableProperties t;
        t.m_flag0 = (word & 1u) != 0;
        t.m_flag1 = (word & 2u) != 0;
        t.m_flag2 = (word & 4u) != 0;
        return t;
    }
    uint32_t encode() const { return (m_flag0 ? 1u : 0u) | (m_flag1 ? 2u : 0u) | (m_flag2 ? 4u : 0u); }

    bool m_flag0;
    bool m_flag1;
    bool m_flag2;
};
