/*
 * Holds the password for opening a file, as text and as a 16-byte array, and wipes both when a new
 * one is set and on destruction. The restriction checks here report none and allow changes.
 */
#include "engines/spreadsheet/workbook/iTblFilter.h"

#include "formats/storage/SecureWipe.h"

#include <cstring>

namespace ORX {
namespace TB_Engine {

iTblFilter::iTblFilter()
{
    std::memset(m_passwordBytes, 0, sizeof m_passwordBytes);
}

iTblFilter::~iTblFilter()
{
    wipe();
}

void iTblFilter::wipe()
{
    // Wiped before clear(), which only resets the length, and skipped when there is no first
    // character to point at.
    if (!m_password.empty())
        SecureWipe(&m_password[0], m_password.size() * sizeof(m_password[0]));
    m_password.clear();
    SecureWipe(m_passwordBytes, sizeof m_passwordBytes);
}

int iTblFilter::CheckRestrictions(FILE**, bool& writeReserved, bool& readOnlyRecommended)
{
    writeReserved = false;
    readOnlyRecommended = false;
    return 0;
}

bool iTblFilter::ModifyAllowed(FILE*, const ORX::zvstring&)
{
    return true;
}

void iTblFilter::SetOpenPassword(const ORX::zvstring& password)
{
    wipe();
    m_password = password;
    const size_t n = password.size() < 16 ? password.size() : 16;
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned unit = static_cast<unsigned>(password[i]);
        const unsigned char low = static_cast<unsigned char>(unit & 0xFF);
        // A unit whose low byte is zero gives its high byte instead: 0x0041 gives 0x41, 0x0100
        // gives 0x01.
        m_passwordBytes[i] = low ? low : static_cast<unsigned char>(unit >> 8);
    }
}

} // namespace TB_Engine
} // namespace ORX
