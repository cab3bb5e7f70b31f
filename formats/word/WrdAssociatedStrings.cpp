#include "formats/word/WrdAssociatedStrings.h"

#include <memory>

WrdAssociatedStrings::~WrdAssociatedStrings()
{
    clear();
}

void WrdAssociatedStrings::clear()
{
    for (auto& entry : m_strings)
        delete entry.second;
    m_strings.clear();
}

WrdAssociatedStrings& WrdAssociatedStrings::operator=(const WrdAssociatedStrings& other)
{
    if (this == &other)
        return *this;
    clear();
    for (const auto& entry : other.m_strings)
        if (entry.first < kCount && entry.second)
            m_strings[entry.first] = new CsString(*entry.second);
    return *this;
}

WrdAssociatedStrings* WrdAssociatedStrings::clone() const
{
    std::unique_ptr<WrdAssociatedStrings> copy(new WrdAssociatedStrings());
    *copy = *this;
    return copy.release();
}

const CsString& WrdAssociatedStrings::getString(AssociatedStringIndexEnum index) const
{
    auto it = m_strings.find(index);
    return it == m_strings.end() || !it->second ? m_empty : *it->second;
}

CsString& WrdAssociatedStrings::getStringReference(AssociatedStringIndexEnum index)
{
    CsString*& s = m_strings[index];
    if (!s)
        s = new CsString();
    return *s;
}
