/*
 * Implements what the text atoms do beyond holding fields: owning the 8-bit text array, mapping
 * derived text types to base types, and blanking the date-time field. The array and its byte count
 * change together, because assignment trusts the count when it reads from a source atom.
 */
#include "formats/powerpoint/PptTextAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "foundation/base/CsException.h"

#include <cstring>

PPT_RECORD_ACCEPT(PptTextCharsAtom)
PPT_RECORD_ACCEPT(PptTextBytesAtom)
PPT_RECORD_ACCEPT(PptTextHeaderAtom)
PPT_RECORD_ACCEPT(PptTextBookmarkAtom)
PPT_RECORD_ACCEPT(PptTxInteracInfoAtom)
PPT_RECORD_ACCEPT(PptOutlineTextRefAtom)
PPT_RECORD_ACCEPT(PptSlideNumberMCAtom)
PPT_RECORD_ACCEPT(PptRTFDateTimeMCAtom)

PptTextBytesAtom::~PptTextBytesAtom()
{
    delete[] m_text;
}

PptTextBytesAtom& PptTextBytesAtom::operator=(const PptTextBytesAtom& other)
{
    // Without this test, self-assignment would delete the array it is about to read.
    if (this == &other)
        return *this;
    delete[] m_text;
    // Cleared before the allocation below, so that a throwing new leaves an empty atom and not a
    // dangling pointer for the destructor.
    m_text = nullptr;
    m_size = 0;
    PptAtom::operator=(other);
    const int32_t length = other.getDataLength();
    setDataLength(length);
    if (length <= 0)
        return *this;
    const uint32_t n = static_cast<uint32_t>(length);
    char* copy = new char[n + 1u];
    // The header's length and the stored size may differ: with a body length of 10 and 6 stored
    // bytes, 6 are copied and 5 zeros follow, terminator included.
    const uint32_t have = other.m_text ? (other.m_size < n ? other.m_size : n) : 0;
    if (have)
        std::memcpy(copy, other.m_text, have);
    std::memset(copy + have, 0, n + 1u - have);
    m_text = copy;
    m_size = n;
    return *this;
}

void PptTextBytesAtom::takeText(char* text, uint32_t size)
{
    // Given the array it already owns, the atom updates the size alone; deleting first would leave
    // m_text dangling.
    if (text == m_text)
    {
        m_size = text ? size : 0;
        return;
    }
    delete[] m_text;
    m_text = text;
    m_size = text ? size : 0;
}

void PptTextBytesAtom::takeText(char* text)
{
    takeText(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0u);
}

bool PptTextHeaderAtom::isDerivedType(PptTextType type)
{
    switch (type)
    {
    case PptTextType_notes:
    case PptTextType_centerBody:
    case PptTextType_centerTitle:
    case PptTextType_halfBody:
    case PptTextType_quarterBody: return true;
    default: return false;
    }
}

// The cases match those of isDerivedType, so a type it accepts never reaches the throw. A new
// derived type belongs in both switches.
PptTextType PptTextHeaderAtom::getBaseType(PptTextType type)
{
    switch (type)
    {
    case PptTextType_notes: return PptTextType_other;
    case PptTextType_centerBody:
    case PptTextType_halfBody:
    case PptTextType_quarterBody: return PptTextType_body;
    case PptTextType_centerTitle: return PptTextType_title;
    default: throw CsException(1004);
    }
}

void PptRTFDateTimeMCAtom::reset()
{
    m_position = 0;
    for (uint32_t i = 0; i < FormatLength; ++i)
        m_format[i] = 0;
}
