// The small document-level tables: protection ranges, variables, version
// information and subdocuments.
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "foundation/base/CsException.h"

WrdUserRestriction::~WrdUserRestriction() {}
WrdUserRestrictionMap::~WrdUserRestrictionMap() {}
WrdUserRestrictionTable::~WrdUserRestrictionTable() {}

WrdUserRestrictionTable& WrdUserRestrictionTable::operator=(const WrdUserRestrictionTable& o)
{
    if (this == &o)
        return *this;
    clear();
    for (const auto& r : o.m_ranges)
        m_ranges.emplace_back(r->clone());
    lastCP = o.lastCP;
    return *this;
}

WrdUserRestrictionTable* WrdUserRestrictionTable::clone() const
{
    WrdUserRestrictionTable* copy = new WrdUserRestrictionTable();
    *copy = *this;
    return copy;
}

WrdUserRestriction* WrdUserRestrictionTable::getUserRestriction(uint32_t i) const
{
    if (i >= m_ranges.size())
        throw CsException(1005);
    return m_ranges[i].get();
}

void WrdUserRestrictionTable::clear()
{
    m_ranges.clear();
    lastCP = 0;
}

WrdVariable::~WrdVariable() {}

void WrdVariable::clear()
{
    name.clear();
    value.clear();
    extra1 = extra2 = 0;
}

WrdVariableTable::~WrdVariableTable() {}

WrdVariableTable* WrdVariableTable::clone() const
{
    WrdVariableTable* copy = new WrdVariableTable();
    for (const auto& v : m_variables)
        copy->append(v->clone());
    return copy;
}

const WrdVariable& WrdVariableTable::getVariable(uint32_t i) const
{
    if (i >= m_variables.size())
        throw CsException(1005);
    return *m_variables[i];
}

WrdVariable& WrdVariableTable::getVariableReference(uint32_t i)
{
    if (i >= m_variables.size())
        throw CsException(1005);
    return *m_variables[i];
}

WrdVersionInfo::~WrdVersionInfo() {}
WrdVersionInfoTable::~WrdVersionInfoTable() {}

WrdVersionInfo* WrdVersionInfoTable::getVersionInfo(uint32_t i) const
{
    if (i >= m_versions.size())
        throw CsException(1005);
    return m_versions[i].get();
}

WrdWorkBook::~WrdWorkBook() {}
WrdWorkBookTable::~WrdWorkBookTable() {}

WrdWorkBookTable& WrdWorkBookTable::operator=(const WrdWorkBookTable& o)
{
    if (this == &o)
        return *this;
    clear();
    m_cps = o.m_cps;
    lastCP = o.lastCP;
    for (const auto& w : o.m_entries)
        m_entries.emplace_back(w->clone());
    return *this;
}

WrdWorkBookTable* WrdWorkBookTable::clone() const
{
    WrdWorkBookTable* copy = new WrdWorkBookTable();
    *copy = *this;
    return copy;
}

void WrdWorkBookTable::setCP(uint32_t index, int32_t cp)
{
    if (index >= m_cps.size())
        m_cps.resize(size_t(index) + 1, 0);
    m_cps[index] = cp;
}

int32_t WrdWorkBookTable::getCP(uint32_t index) const
{
    if (index >= m_cps.size())
        throw CsException(1005);
    return m_cps[index];
}

WrdWorkBook* WrdWorkBookTable::getWorkBook(uint32_t i) const
{
    if (i >= m_entries.size())
        throw CsException(1005);
    return m_entries[i].get();
}

void WrdWorkBookTable::clear()
{
    m_cps.clear();
    m_entries.clear();
}
