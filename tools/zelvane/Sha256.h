#pragma once
// SHA-256 (FIPS 180-4) for the host's listings: fed in pieces, hex digest at the end.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvane {

class Sha256
{
public:
    Sha256();
    void update(const uint8_t* data, size_t count);
    // Lower-case hex of the digest; the object is spent afterwards.
    std::string hexDigest();

private:
    void block(const uint8_t* p);
    uint32_t m_h[8];
    uint8_t m_buf[64];
    size_t m_used = 0;
    uint64_t m_total = 0;
};

} // namespace zelvane
