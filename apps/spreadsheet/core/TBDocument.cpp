#include "apps/spreadsheet/core/TBDocument.h"

#include "engines/spreadsheet/workbook/iTblFilter.h"
#include "foundation/base/CsException.h"

TBDocument::TBDocument() {}

TBDocument::~TBDocument() {}

void TBDocument::DocumentCreateFilter(const std::string& path)
{
    m_filter.reset(CreateFilter(path, true));
    if (!m_filter)
        throw CsException(1006);
}

void TBDocument::DocumentReleaseFilter()
{
    m_filter.reset();
}

int TBDocument::DocumentFilterCheckRestrictions(FILE** file, bool& modifyProtected, bool& readOnlyRecommended)
{
    m_lastStatus = m_filter->CheckRestrictions(file, modifyProtected, readOnlyRecommended);
    return m_lastStatus;
}

bool TBDocument::DocumentFilterCreated()
{
    return m_filter != nullptr;
}
