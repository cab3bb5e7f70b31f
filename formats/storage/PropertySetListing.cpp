#include "formats/storage/PropertySetListing.h"

#include <cstdlib>

int listPropertySets(_RootStorage* root, SsrwPropertyVisitor* visitor)
{
    _Storage* storage = nullptr;
    int rc = getStorageFromRoot(root, &storage);
    if (rc != SSTG_OK || !visitor)
        return rc != SSTG_OK ? rc : SSTG_ERROR_ILLEGAL_CALL;
    struct Kind
    {
        SsrwOOPropertyStreamType type;
        const _SsrwOO_GUID* formatId;
    };
    const Kind kinds[] = {
        {SUMMARY_INFO, &SSRW_FMTID_SummaryInformation},
        {DOC_SUMMARY_INFO, &SSRW_FMTID_DocumentSummaryInformation},
        {USER_PROPERTIES, &SSRW_FMTID_UserDefinedProperties},
    };
    for (const Kind& kind : kinds)
    {
        _PropertySet* set = nullptr;
        rc = getPropertySetFromStorage(storage, kind.formatId, &set);
        if (rc == SSTG_ERROR_PROPERTY_NOT_FOUND)
            continue;
        if (rc != SSTG_OK)
            return rc;
        for (uint32_t i = 0; i < set->count; ++i)
        {
            const _PropertyRecord& r = set->records[i];
            if (r.id == 0)
                continue; // the dictionary
            char* name = propertySetGetPropertyName(set, r.id);
            visitor->property(kind.type, r.id, name, r.value);
            std::free(name);
        }
    }
    return SSTG_OK;
}

namespace {

int listAndClose(_RootStorage* root, SsrwPropertyVisitor* visitor)
{
    const int rc = listPropertySets(root, visitor);
    closeStructuredStorage(&root);
    return rc;
}

} // namespace

int listPropertySetsInBuf(const void* bytes, uint64_t size, SsrwPropertyVisitor* visitor)
{
    _RootStorage* root = nullptr;
    const void* p = bytes;
    const int rc = openStructuredStorageInBuf(&p, size, STG_READ, &root);
    return rc != SSTG_OK ? rc : listAndClose(root, visitor);
}

int listPropertySetsInStream(FILE* file, SsrwPropertyVisitor* visitor)
{
    _RootStorage* root = nullptr;
    const int rc = openStructuredStorageInStream(file, STG_READ, &root);
    return rc != SSTG_OK ? rc : listAndClose(root, visitor);
}
