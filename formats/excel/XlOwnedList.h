#pragma once
// The three operations of a record's owned list: append (null throws 1003),
// get by index (1005 at or past the count) and clear (deletes each element
// when the list owns them, then empties it; the storage stays).
#include "foundation/base/CsException.h"
#include "foundation/containers/ChVector.h"

template <class T>
void XlAppendOwned(ChVector<T*>& list, T* element)
{
    if (!element)
        throw CsException(1003);
    list.push_back(element);
}

template <class T>
T* XlGetOwned(const ChVector<T*>& list, unsigned long index)
{
    if (index >= list.m_count)
        throw CsException(1005);
    return list[static_cast<uint32_t>(index)];
}

template <class T>
void XlClearOwned(ChVector<T*>& list, bool owns = true)
{
    if (owns)
        for (uint32_t i = 0; i < list.m_count; ++i)
            delete list[i];
    list.m_count = 0;
}
