/*
 * Formats a reference as text from the pointer alone, without reading the object.
 */
#include "apps/kit/base/ZVObjectRef.h"

#include <cstdio>

std::string ZVObjectRef::description(const std::string& className) const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", m_object);
    return std::string("ZVObjectRef(") + address + " : " + className + ")";
}
