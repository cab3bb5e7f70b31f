#pragma once
// Test helper: runs f and returns the code of the CsException it throws, or 0
// when it throws nothing.
#include "foundation/base/CsException.h"

#include <cstdint>

template <class F>
int32_t codeOf(F&& f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}
