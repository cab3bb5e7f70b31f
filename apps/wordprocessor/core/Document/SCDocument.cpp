/*
 * Makes, queries and drops the single filter a document is read through. The filter has to be
 * created before the restriction check, which calls it directly and keeps its answer for later
 * callers.
 */
#include "apps/wordprocessor/core/Document/SCDocument.h"

#include "engines/wordprocessing/filters/iSCRFilter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"

SCDocument::SCDocument() {}

// Defined here, where the filter and the engine document are complete types, as their unique_ptr
// members need for deletion.
SCDocument::~SCDocument() {}

void SCDocument::DocumentCreateFilter(const std::string& path)
{
    m_filter.reset();
    m_documentType = GetDocumentType(path, true);
    if (!m_documentType.empty())
        m_filter.reset(CreateFilter(m_documentType));
    if (!m_filter)
        throw CsException(1006);
}

void SCDocument::DocumentReleaseFilter()
{
    m_filter.reset();
    m_documentType.clear();
}

int SCDocument::DocumentFilterCheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended)
{
    m_lastStatus = m_filter->CheckRestrictions(file, writeReserved, readOnlyRecommended);
    return m_lastStatus;
}

bool SCDocument::DocumentFilterCreated()
{
    return m_filter != nullptr;
}
