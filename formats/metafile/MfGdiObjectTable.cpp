/*
 * Keeps GDI objects in numbered slots and destroys whatever a slot held when it is refilled,
 * deleted or cleared. Slots are never removed, so an object keeps its index while it is stored,
 * and a null slot is what a first-free request reuses. A pointer from GetObject lasts only until
 * its slot changes.
 */
#include "formats/metafile/MfGdiObjectTable.h"

#include "formats/metafile/MfGdiObject.h"

MfGdiObjectTable::~MfGdiObjectTable()
{
    Clear();
}

uint32_t MfGdiObjectTable::insertPos() const
{
    for (uint32_t i = 0; i < m_entries.m_count; ++i)
        if (!m_entries.m_vector[i])
            return i;
    // With no gap the result is one past the end, so PutObject grows the table by one slot.
    return m_entries.m_count;
}

void MfGdiObjectTable::PutObject(MfGdiObject* object, uint32_t index, uint32_t* outIndex)
{
    if (index == kFirstFree)
        index = insertPos();
    if (index >= m_limit)
    {
        delete object;
        throw CsException(9007);
    }
    if (index >= m_entries.m_count)
    {
        const uint32_t old = m_entries.m_count;
        try
        {
            m_entries.resize(index + 1);
        }
        catch (...)
        {
            delete object;
            throw;
        }
        // The new slots must be null before insertPos or the delete below reads them: growing from
        // 3 entries for index 6 clears slots 3 to 6.
        for (uint32_t i = old; i <= index; ++i)
            m_entries.m_vector[i] = nullptr;
    }
    if (outIndex)
        *outIndex = index;
    delete m_entries.m_vector[index];
    m_entries.m_vector[index] = object;
    if (object)
        object->AdviseObjectTableId(static_cast<int32_t>(index));
}

MfGdiObject* MfGdiObjectTable::GetObject(uint32_t index) const
{
    return index < m_entries.m_count ? m_entries.m_vector[index] : nullptr;
}

void MfGdiObjectTable::DeleteObject(uint32_t index)
{
    if (index >= m_entries.m_count)
        return;
    delete m_entries.m_vector[index];
    m_entries.m_vector[index] = nullptr;
}

void MfGdiObjectTable::SelectInto(int64_t index, MfGdiDeviceContext& dc) const
{
    if (index < 0 || index >= static_cast<int64_t>(m_entries.m_count) || !m_entries.m_vector[index])
        return;
    m_entries.m_vector[index]->SelectInto(dc);
}

void MfGdiObjectTable::Clear()
{
    for (uint32_t i = 0; i < m_entries.m_count; ++i)
    {
        delete m_entries.m_vector[i];
        m_entries.m_vector[i] = nullptr;
    }
}
