#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/PfValue.h"

// An error as the shell passes them: a domain, a code and optional user
// info (a dictionary of values).
struct ZVError
{
    static const char16_t* const kLocalizedDescriptionKey;   // u"LocalizedDescription"
    static const char16_t* const kLocalizedFailureReasonKey; // u"LocalizedFailureReason"

    std::string domain;
    int64_t code = 0;
    std::optional<pf::Value::Dictionary> userInfo;

    // The description and the failure reason in the user info; without a
    // description the user info is empty, without a reason it holds the
    // description alone.
    static ZVError errorWithDomain(const std::string& domain, int64_t code,
                                   const std::optional<std::u16string>& description,
                                   const std::optional<std::u16string>& failureReason);
    // "ZVCoreComponentsErrorDomain", 666, "Internal Error".
    static ZVError internalError();
    // False for none; else equal codes and domains and, with compareInfo,
    // equal user info (two missing count as equal, one missing as different).
    bool isEqualToError(const ZVError* other, bool compareInfo) const;
};
