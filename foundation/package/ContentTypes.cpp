#include "foundation/package/ContentTypes.h"

ContentTypes::ContentTypes() {}

ContentTypes::~ContentTypes()
{
    overrides.clear();
    defaults.clear();
}

bool ContentTypes::InsertOverride(const ORX::zvstring& partName, const ORX::zvstring& contentType)
{
    overrides[partName] = contentType;
    return true;
}

bool ContentTypes::DeleteOverrideByPartName(const ORX::zvstring& contentType)
{
    for (Table::iterator it = overrides.begin(); it != overrides.end(); ++it)
        if (it->second == contentType)
        {
            overrides.erase(it);
            return true;
        }
    return false;
}

bool ContentTypes::DeleteOverrideByContentType(const ORX::zvstring& partName)
{
    return overrides.erase(partName) != 0;
}

ORX::zvstring ContentTypes::GetPartnameFromOverrides(const ORX::zvstring& contentType) const
{
    for (const Table::value_type& entry : overrides)
        if (entry.second == contentType)
            return entry.first;
    return ORX::zvstring();
}
