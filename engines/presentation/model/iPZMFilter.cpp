/*
 * Keeps a filter's open password as text and as a fixed array of bytes, and overwrites both
 * through one wipe that the destructor and each new password run; the restriction checks are
 * defaults that limit nothing.
 */
#include "engines/presentation/model/iPZMFilter.h"

#include <cstring>

namespace ORX {
namespace PZEngine {

namespace {

// Zeroes memory in a way the compiler may not drop as a dead store.
void zero(void* p, size_t n)
{
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = 0;
}

} // namespace

iPZMFilter::iPZMFilter()
{
    std::memset(m_passwordBytes, 0, sizeof m_passwordBytes);
}

iPZMFilter::~iPZMFilter()
{
    wipe();
}

void iPZMFilter::wipe()
{
    // An empty string has no first unit whose address could be taken.
    if (!m_password.empty())
        zero(&m_password[0], m_password.size() * sizeof m_password[0]);
    m_password.clear();
    zero(m_passwordBytes, sizeof m_passwordBytes);
}

int iPZMFilter::CheckRestrictions(FILE**, bool& readOnly, bool& restricted)
{
    readOnly = false;
    restricted = false;
    return 0;
}

bool iPZMFilter::ModifyAllowed(FILE*, const zvstring&)
{
    return true;
}

void iPZMFilter::SetOpenPassword(const zvstring& password)
{
    // Clears the array too, so a shorter password leaves zeros after its own bytes instead of the
    // former one's tail.
    wipe();
    m_password = password;
    for (size_t i = 0; i < password.size() && i < sizeof m_passwordBytes; ++i)
    {
        const unsigned short unit = password[i];
        const unsigned char low = static_cast<unsigned char>(unit & 0xFF);
        m_passwordBytes[i] = low != 0 ? low : static_cast<unsigned char>(unit >> 8);
    }
}

} // namespace PZEngine
} // namespace ORX
