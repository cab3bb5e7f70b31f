/*
 * Builds error values and compares them. The texts travel in the user info under two fixed keys,
 * so whoever reads them back must use the same constants.
 */
#include "apps/shell/helpers/ZVErrors.h"

const char16_t* const ZVError::kLocalizedDescriptionKey = u"LocalizedDescription";
const char16_t* const ZVError::kLocalizedFailureReasonKey = u"LocalizedFailureReason";

ZVError ZVError::errorWithDomain(const std::string& domain, int64_t code,
                                 const std::optional<std::u16string>& description,
                                 const std::optional<std::u16string>& failureReason)
{
    ZVError e;
    e.domain = domain;
    e.code = code;
    pf::Value::Dictionary info;
    // A reason given without a description is dropped.
    if (description)
    {
        info[kLocalizedDescriptionKey] = pf::Value(*description);
        if (failureReason)
            info[kLocalizedFailureReasonKey] = pf::Value(*failureReason);
    }
    // Set even when the dictionary is empty, so with compareInfo such an error differs from one
    // whose userInfo was never set.
    e.userInfo = std::move(info);
    return e;
}

ZVError ZVError::internalError()
{
    return errorWithDomain("ZVCoreComponentsErrorDomain", 666, std::u16string(u"Internal Error"),
                           std::u16string(u"Operation cannot be completed due to internal error"));
}

bool ZVError::isEqualToError(const ZVError* other, bool compareInfo) const
{
    if (!other || code != other->code || domain != other->domain)
        return false;
    if (!compareInfo)
        return true;
    if (userInfo.has_value() != other->userInfo.has_value())
        return false;
    // Presence already matches here, so a missing userInfo means both lack it and neither is
    // dereferenced.
    return !userInfo || pf::Value(*userInfo) == pf::Value(*other->userInfo);
}
