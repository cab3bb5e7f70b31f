/*
 * Keeps a document's list definitions and list instances in two owned Word tables and answers
 * questions about a list's levels from both. New entries arrive in wrappers that give up their
 * Word object to a table and are then deleted. A level query checks the 1-based list index, turns
 * it into a 0-based position in the override table, and passes the definitions along so that table
 * can resolve the level.
 */
#include "engines/wordprocessing/model/SC_ListData.h"

#include <set>

#include "formats/word/WrdListFormat.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {
// Thrown for a list index of 0 or one past the last instance.
const int32_t kNoSuchList = 21504;
} // namespace

SC_ListFormat::~SC_ListFormat()
{
    delete m_format;
}

WrdListFormat* SC_ListFormat::release()
{
    // The member is cleared so that the destructor deletes null, which does nothing, and the
    // caller becomes the sole owner.
    WrdListFormat* format = m_format;
    m_format = nullptr;
    return format;
}

SC_ListFormatOverride::~SC_ListFormatOverride()
{
    delete m_override;
}

WrdListFormatOverride* SC_ListFormatOverride::release()
{
    WrdListFormatOverride* entry = m_override;
    m_override = nullptr;
    return entry;
}

SC_ListFormatTable::SC_ListFormatTable() : m_table(new WrdListFormatTable())
{
}

SC_ListFormatTable::~SC_ListFormatTable()
{
    delete m_table;
}

void SC_ListFormatTable::setSchemaPointer(WrdListFormatTable* table)
{
    // Setting the table already held must do nothing, or the delete below would destroy the one
    // being kept.
    if (table == m_table)
        return;
    delete m_table;
    // Null installs an empty table, so m_table is never null and the other methods use it
    // unchecked.
    m_table = table ? table : new WrdListFormatTable();
}

uint32_t SC_ListFormatTable::Count() const
{
    return m_table->count();
}

void SC_ListFormatTable::Append(SC_ListFormat* format)
{
    if (!format)
        return;
    // The definition is released before the wrapper is deleted, otherwise the table would hold a
    // deleted object. The wrapper itself must come from new.
    m_table->append(format->release());
    delete format;
}

void SC_ListFormatTable::Insert(uint32_t position, SC_ListFormat* format)
{
    if (!format)
        return;
    m_table->insert(position, format->release());
    delete format;
}

bool SC_ListFormatTable::isUnique(int32_t id) const
{
    // Positions without a definition are skipped.
    for (uint32_t i = 0; i < m_table->count(); ++i)
        if (m_table->getList(i) && m_table->getList(i)->listID == id)
            return false;
    return true;
}

// Ids 3 and 7 give 8. Starting from 0 means a table that is empty or has only negative ids gives
// 1.
int32_t SC_ListFormatTable::GenerateUniqueID() const
{
    std::set<int32_t> used;
    int32_t largest = 0;
    for (uint32_t i = 0; i < m_table->count(); ++i)
        if (const WrdListFormat* list = m_table->getList(i))
        {
            used.insert(list->listID);
            if (list->listID > largest)
                largest = list->listID;
        }
    if (largest < 0x7FFFFFFF)
        return largest + 1;
    // Every id up to the largest is a candidate: the smallest positive free one.
    int32_t candidate = 1;
    // With 1, 2 and 0x7FFFFFFF in use, this stops at 3.
    while (used.count(candidate))
        ++candidate;
    return candidate;
}

SC_ListOverrides::SC_ListOverrides() : m_table(new WrdListFormatOverrideTable())
{
}

SC_ListOverrides::~SC_ListOverrides()
{
    delete m_table;
}

void SC_ListOverrides::setSchemaPointer(WrdListFormatOverrideTable* table)
{
    if (table == m_table)
        return;
    delete m_table;
    m_table = table ? table : new WrdListFormatOverrideTable();
}

uint32_t SC_ListOverrides::Count() const
{
    return m_table->count();
}

void SC_ListOverrides::Append(SC_ListFormatOverride* entry)
{
    if (!entry)
        return;
    m_table->append(entry->release());
    delete entry;
}

void SC_ListOverrides::validateIndex(uint32_t index) const
{
    // Index 0 is rejected as well, which keeps the callers' list - 1 from wrapping round.
    if (index == 0 || index > m_table->count())
        throw CsException(kNoSuchList);
}

uint16_t SC_ListOverrides::IndexFromID(int32_t id) const
{
    // 0xFFFF is the answer for no match, so the scan ends before that position. The result is
    // 0-based; the level queries take it plus one.
    for (uint32_t i = 0; i < m_table->count() && i < 0xFFFF; ++i)
        if (m_table->getListID(i) == id)
            return static_cast<uint16_t>(i);
    return 0xFFFF;
}

SC_ListData::~SC_ListData()
{
    // The overrides go first.
    m_overrides.setSchemaPointer(new WrdListFormatOverrideTable());
}

bool SC_ListData::HasLevel(uint32_t list, uint32_t level) const
{
    m_overrides.validateIndex(list);
    // Tested before the cast to 8 bits, which would turn level 256 into level 0.
    if (level >= 9)
        return false;
    return m_overrides.getVeltrixObject()->hasLevel(list - 1, static_cast<uint8_t>(level),
                                                    *m_formats.getVeltrixObject());
}

bool SC_ListData::IsNumbered(uint32_t list, uint32_t level) const
{
    // HasLevel comes first: it throws for a bad list index and keeps isBulleted from being asked
    // about a level the list lacks.
    return HasLevel(list, level) &&
           !m_overrides.getVeltrixObject()->isBulleted(list - 1, static_cast<uint8_t>(level),
                                                       *m_formats.getVeltrixObject());
}

const WrdListLevelFormat* SC_ListData::GetLevelFormat(uint32_t list, uint32_t level) const
{
    if (!HasLevel(list, level))
        return nullptr;
    // Points at an object the table returned by reference; the caller does not own it.
    return &m_overrides.getVeltrixObject()->getListLevelFormat(list - 1, static_cast<uint8_t>(level),
                                                               *m_formats.getVeltrixObject());
}

int16_t SC_ListData::GetLeadingIndent(uint32_t list, uint32_t level) const
{
    m_overrides.validateIndex(list);
    // A level above 8 is read as level 0 here, where HasLevel would answer false: level 9 gives
    // the indent of level 0.
    return m_overrides.getVeltrixObject()->getLeadingIndent(list - 1, static_cast<uint8_t>(level > 8 ? 0 : level),
                                                            *m_formats.getVeltrixObject());
}

int16_t SC_ListData::GetFirstLineLeadingIndent(uint32_t list, uint32_t level) const
{
    // Same index check and level fallback as GetLeadingIndent, so both indents describe the same
    // level.
    m_overrides.validateIndex(list);
    return m_overrides.getVeltrixObject()->getFirstLineLeadingIndent(
        list - 1, static_cast<uint8_t>(level > 8 ? 0 : level), *m_formats.getVeltrixObject());
}

} // namespace SCEngine
} // namespace ORX
