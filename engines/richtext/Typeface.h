#pragma once
#include <cstdint>

#include "foundation/base/CsString.h"

namespace ORX {
namespace RTEngine {

// What a font is chosen by besides size and style: a kind and a family name.
// The name is a copy of its own, so a font description stays valid after
// the document that named it is reset or reloaded.
class Typeface
{
public:
    Typeface() : m_kind(0), m_hasName(false) {}
    // A null name is an absent name.
    Typeface(int32_t kind, const CsString* name) : m_kind(kind), m_hasName(name != nullptr)
    {
        if (name)
            m_name = *name;
    }

    // As assigning Typeface(kind, name), with one copy of the name.
    void assign(int32_t kind, const CsString* name)
    {
        m_kind = kind;
        m_hasName = name != nullptr;
        if (name)
            m_name = *name;
        else
            m_name = CsString();
    }

    int32_t Kind() const { return m_kind; }
    bool HasName() const { return m_hasName; }
    // Empty when absent.
    const CsString& Name() const { return m_name; }

    // Equal kinds, and both names absent or both present with the same text.
    bool operator==(const Typeface& other) const
    {
        if (m_kind != other.m_kind || m_hasName != other.m_hasName)
            return false;
        return !m_hasName || m_name == other.m_name;
    }
    bool operator!=(const Typeface& other) const { return !(*this == other); }

private:
    int32_t m_kind;
    bool m_hasName;
    CsString m_name;
};

} // namespace RTEngine
} // namespace ORX
