/*
 * Manages the two heap copies of the user name that the record owns. Each setter replaces its
 * copy, the getters lend the pointer and the destructor frees both. The setters leave
 * m_userNameLength alone, so the caller must keep it in step.
 */
#include "formats/powerpoint/PptCurrentUserAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "foundation/base/CsException.h"

#include <cstring>

PptCurrentUserAtom::PptCurrentUserAtom()
    : PptAtom(RecordType, 0), m_size(0), m_headerToken(0), m_offsetToCurrentEdit(0), m_userNameLength(0),
      m_docFileVersion(0), m_majorVersion(0), m_minorVersion(0), m_singleByteUserName(nullptr),
      m_doubleByteUserName(nullptr)
{
}

PptCurrentUserAtom::PptCurrentUserAtom(const EshHeader& header)
    : PptAtom(header), m_size(0), m_headerToken(0), m_offsetToCurrentEdit(0), m_userNameLength(0),
      m_docFileVersion(0), m_majorVersion(0), m_minorVersion(0), m_singleByteUserName(nullptr),
      m_doubleByteUserName(nullptr)
{
}

PptCurrentUserAtom::~PptCurrentUserAtom()
{
    delete[] m_singleByteUserName;
    delete[] m_doubleByteUserName;
}

PPT_RECORD_ACCEPT(PptCurrentUserAtom)

PptCurrentUserAtom& PptCurrentUserAtom::operator=(const PptCurrentUserAtom&)
{
    throw CsException(1009);
}

void PptCurrentUserAtom::setSingleByteUserName(const char* name)
{
    // The new copy is complete before the old one is freed, so the getter's own pointer may be
    // passed back in, and a failed allocation leaves the old name in place.
    char* copy = nullptr;
    if (name)
    {
        const size_t n = std::strlen(name) + 1;
        copy = new char[n];
        std::memcpy(copy, name, n);
    }
    delete[] m_singleByteUserName;
    m_singleByteUserName = copy;
}

void PptCurrentUserAtom::setDoubleByteUserName(const uint16_t* name)
{
    uint16_t* copy = nullptr;
    if (name)
    {
        size_t n = 0;
        while (name[n])
            ++n;
        // The array starts zeroed and is two units longer than the text: 3 characters take 5
        // units, the last two 0.
        copy = new uint16_t[n + 2]();
        std::memcpy(copy, name, n * sizeof(uint16_t));
    }
    delete[] m_doubleByteUserName;
    m_doubleByteUserName = copy;
}
