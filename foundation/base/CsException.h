#pragma once
#include <cstdint>
#include <type_traits>

// The one exception type of the engine code: it carries a single 32-bit error
// code and nothing else. Thrown and caught by value.
class CsException
{
public:
    CsException(int32_t code) : m_code(code) {}

    int32_t m_code;
};

static_assert(std::is_trivially_copyable<CsException>::value, "CsException is copied as plain data");
static_assert(sizeof(CsException) == sizeof(int32_t), "CsException is exactly its code");
