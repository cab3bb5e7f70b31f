/*
 * Holds the open password for the filters built on this class in three forms, and overwrites them
 * all when it is replaced or the filter is destroyed. The other methods are defaults: no
 * restrictions reported, modification allowed, no picture accessor.
 */
#include "engines/wordprocessing/filters/iSCRFilter.h"

#include <cstring>

namespace ORX {
namespace Scribent_Symbian {

namespace {

// Overwrites a string's units before it lets them go.
void wipeUnits(ORX::zvstring& s)
{
    // Writes through volatile must be carried out; plain ones could be dropped as dead, since the
    // string is emptied right after.
    volatile unsigned short* p = const_cast<volatile unsigned short*>(s.data());
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
    s.shrink_to_fit();
}

} // namespace

iSCRFilter::iSCRFilter()
{
    std::memset(m_password16, 0, sizeof m_password16);
}

iSCRFilter::~iSCRFilter()
{
    wipe();
}

void iSCRFilter::wipe()
{
    wipeUnits(m_password);
    wipeUnits(m_terminated);
    volatile unsigned char* p = m_password16;
    for (size_t i = 0; i < sizeof m_password16; ++i)
        p[i] = 0;
}

void iSCRFilter::SetOpenPassword(const ORX::zvstring& password)
{
    // The byte form below is filled only as far as the new password reaches, so a shorter one
    // would otherwise keep the old tail.
    wipe();
    // Reserve first so that the copies are made once, with no stray buffer
    // left behind by growth.
    m_password.reserve(password.size() + 1);
    m_password.assign(password);
    m_terminated.reserve(password.size() + 1);
    m_terminated.assign(password);
    for (size_t i = 0; i < password.size() && i < sizeof m_password16; ++i)
    {
        const unsigned short c = password[i];
        const unsigned char low = static_cast<unsigned char>(c & 0xFF);
        // The high byte stands in when the low one is zero: U+0041 gives 41, U+0100 gives 01.
        m_password16[i] = low ? low : static_cast<unsigned char>(c >> 8);
    }
}

int iSCRFilter::CheckRestrictions(FILE**, bool& writeReservation, bool& readOnlyRecommended)
{
    writeReservation = false;
    readOnlyRecommended = false;
    return 0;
}

bool iSCRFilter::ModifyAllowed(FILE*, const ORX::zvstring&)
{
    return true;
}

SCEngine::SC_PictureAccessor* iSCRFilter::createPictureAccessor(FILE*) const
{
    return nullptr;
}

bool iSCRFilter::isPictureAccessorAvailable() const
{
    return false;
}

} // namespace Scribent_Symbian
} // namespace ORX
