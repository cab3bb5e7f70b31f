#pragma once
#include <cstddef>

// Overwrites memory that held a password, a key or a key stream with zeros in
// a way the compiler may not drop as a dead store.
inline void SecureWipe(void* p, size_t n)
{
    volatile unsigned char* q = static_cast<volatile unsigned char*>(p);
    while (n--)
        *q++ = 0;
}
