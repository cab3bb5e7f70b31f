/*
 * Keeps heap-allocated strings by raw pointer and copies them deeply. Assignment empties the table
 * and appends each string again, and clone() is an assignment to a new table. The typed table owns
 * one such table and passes its own copying on to it.
 */
#include "formats/word/WrdStringTable.h"

#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <memory>

WrdStringTable::~WrdStringTable()
{
    cleanup();
}

WrdStringTable& WrdStringTable::operator=(const WrdStringTable& other)
{
    // Without this check, cleanup() would delete the very strings about to be copied.
    if (this == &other)
        return *this;
    cleanup();
    for (uint32_t i = 0; i < other.m_strings.m_count; ++i) {
        const CsString* s = other.m_strings.at(i);
        appendString(s->m_pBuffer, s->m_ulCount);
    }
    return *this;
}

WrdStringTable* WrdStringTable::clone() const
{
    std::unique_ptr<WrdStringTable> copy(new WrdStringTable());
    *copy = *this;
    return copy.release();
}

const CsString* WrdStringTable::getString(uint16_t i) const
{
    return m_strings.at(i);
}

void WrdStringTable::appendString(const unsigned short* p, uint32_t n)
{
    std::unique_ptr<CsString> s(new CsString());
    // A zero length or null pointer still adds an empty string, so later strings keep their
    // indexes.
    if (n && p)
        s->append(p, n);
    m_strings.push_back(s.get());
    s.release();
}

void WrdStringTable::cleanup()
{
    for (uint32_t i = 0; i < m_strings.m_count; ++i)
        delete m_strings.at(i);
    m_strings.resize(0);
}

WrdStringTypedTable::WrdStringTypedTable(StringTableTypeEnums type, WrdStringTable* table) : type(type), table(table)
{
}

WrdStringTypedTable::~WrdStringTypedTable()
{
    delete table;
}

WrdStringTypedTable& WrdStringTypedTable::operator=(const WrdStringTypedTable& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    if (!table)
        table = new WrdStringTable();
    // A source without a table empties this one instead of removing it.
    if (other.table)
        *table = *other.table;
    else
        table->cleanup();
    return *this;
}

WrdStringTypedTable* WrdStringTypedTable::clone() const
{
    std::unique_ptr<WrdStringTable> inner(table ? table->clone() : new WrdStringTable());
    std::unique_ptr<WrdStringTypedTable> copy(new WrdStringTypedTable(type, inner.get()));
    // Released only once the new object owns the table.
    inner.release();
    *copy = *this;
    return copy.release();
}
