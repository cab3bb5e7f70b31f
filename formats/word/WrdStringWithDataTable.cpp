/*
 * Manages an array of entries, each with a string and its own data block, as well as the typed
 * wrapper that owns such a table. The array is never resized in place: growing and assigning build
 * a new array, copy entries through StringData's deep assignment and then swap it in. References
 * to entries therefore do not survive these calls.
 */
#include "formats/word/WrdStringWithDataTable.h"

#include <cstring>
#include <memory>

WrdStringWithDataTable::StringData::~StringData()
{
    delete[] data;
}

void WrdStringWithDataTable::StringData::setDataSize(uint16_t n)
{
    // The fields are emptied before the allocation, so if new throws the entry is left with no
    // data and size 0.
    delete[] data;
    data = nullptr;
    dataSize = 0;
    if (n) {
        data = new unsigned char[n]();
        dataSize = n;
    }
}

WrdStringWithDataTable::StringData& WrdStringWithDataTable::StringData::operator=(const StringData& other)
{
    if (this == &other)
        return *this;
    string = other.string;
    unsigned char* copy = nullptr;
    // The copy is complete before the old block is deleted. A source with a size but no block
    // yields null and size 0, which keeps the two fields in agreement.
    if (other.dataSize && other.data) {
        copy = new unsigned char[other.dataSize];
        std::memcpy(copy, other.data, other.dataSize);
    }
    delete[] data;
    data = copy;
    dataSize = copy ? other.dataSize : 0;
    return *this;
}

WrdStringWithDataTable::~WrdStringWithDataTable()
{
    cleanup();
}

void WrdStringWithDataTable::cleanup()
{
    delete[] m_pEntries;
    m_pEntries = nullptr;
    numberOfStrings = 0;
}

void WrdStringWithDataTable::setNumberOfStrings(uint32_t n)
{
    // Resets the count to 0 first, so a failed allocation leaves an empty table.
    cleanup();
    if (n)
        m_pEntries = new StringData[n];
    numberOfStrings = n;
}

void WrdStringWithDataTable::appendEmptyStrings(uint32_t n)
{
    if (n == 0)
        return;
    // With 3 entries and n = 2, indexes 0 to 2 receive copies and 3 and 4 stay empty. The
    // unique_ptr frees the new array if a copy throws, with the old array still in place.
    std::unique_ptr<StringData[]> entries(new StringData[numberOfStrings + n]);
    for (uint32_t i = 0; i < numberOfStrings; ++i)
        entries[i] = m_pEntries[i];
    delete[] m_pEntries;
    m_pEntries = entries.release();
    numberOfStrings += n;
}

WrdStringWithDataTable& WrdStringWithDataTable::operator=(const WrdStringWithDataTable& other)
{
    if (this == &other)
        return *this;
    std::unique_ptr<StringData[]> entries(other.numberOfStrings ? new StringData[other.numberOfStrings] : nullptr);
    for (uint32_t i = 0; i < other.numberOfStrings; ++i)
        entries[i] = other.m_pEntries[i];
    delete[] m_pEntries;
    m_pEntries = entries.release();
    numberOfStrings = other.numberOfStrings;
    extraDataSize = other.extraDataSize;
    return *this;
}

WrdStringWithDataTable* WrdStringWithDataTable::clone() const
{
    std::unique_ptr<WrdStringWithDataTable> copy(new WrdStringWithDataTable());
    *copy = *this;
    return copy.release();
}

WrdStringWithDataTypedTable::WrdStringWithDataTypedTable(StringWithDataTableTypeEnums type,
                                                         WrdStringWithDataTable* table)
    : type(type), table(table)
{
}

WrdStringWithDataTypedTable::~WrdStringWithDataTypedTable()
{
    delete table;
}

WrdStringWithDataTypedTable& WrdStringWithDataTypedTable::operator=(const WrdStringWithDataTypedTable& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    // After an assignment this object has a table, even if neither side had one before.
    if (!table)
        table = new WrdStringWithDataTable();
    if (other.table)
        *table = *other.table;
    else
        table->cleanup();
    return *this;
}

WrdStringWithDataTypedTable* WrdStringWithDataTypedTable::clone() const
{
    // Guards the inner table until the wrapper has been constructed and owns it.
    std::unique_ptr<WrdStringWithDataTable> inner(table ? table->clone() : new WrdStringWithDataTable());
    std::unique_ptr<WrdStringWithDataTypedTable> copy(new WrdStringWithDataTypedTable(type, inner.get()));
    inner.release();
    *copy = *this;
    return copy.release();
}
