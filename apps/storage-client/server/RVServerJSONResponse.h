#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

// The web service's reply: one JSON value per line, the first (the primary
// object) with the status and the error fields. Builds the storage
// client's errors of a reply.
class RVServerJSONResponse : public pf::Object
{
public:
    enum Status
    {
        kStatusUnknown = -1,
        kStatusInfo = 0,
        kStatusErr = 1,
        kStatusWarn = 2,
    };
    // Codes of the client's own parser errors.
    static constexpr int64_t kParserErrorCode = -100;
    static constexpr int64_t kEmptyReplyErrorCode = -4343;

    // The entry function of the reply reader: the body split at newlines,
    // blank lines (spaces and tabs) skipped, each other line one JSON value
    // until the first line that is not JSON. None when the body cannot be
    // decoded in the encoding (an IANA name; empty for UTF-8).
    static std::optional<pf::Value::Array> parsedJSONArrayFromNetworkData(const std::vector<uint8_t>& data,
                                                                          const std::string& encoding);

    // Reports the first problem of the values in *error (when given); the
    // response exists in every case.
    RVServerJSONResponse(std::optional<pf::Value::Array> parsedJSON, ZVError* error);

    const pf::Value::Array& parsedJSON() const { return m_parsed; }
    // The first value (null when none), and its value for a key.
    const pf::Value& primaryJSONObject() const;
    const pf::Value& valueForKey(const std::u16string& key) const;
    int status() const;
    bool isError() const;
    int64_t errorCode() const;
    std::optional<std::u16string> userErrorMessage() const;  // "ctext"
    std::optional<std::u16string> debugErrorMessage() const; // "desc"
    std::optional<std::u16string> serverVersion() const;     // "version"
    std::optional<std::u16string> protocolVersion() const;   // "protocol.version"

    static int serverStatusFromString(const pf::Value& status);
    static ZVError parserErrorWithReason(const std::optional<std::u16string>& reason,
                                         int64_t code = kParserErrorCode);
    ZVError errorWithServerError() const;

private:
    std::optional<std::u16string> text(const char16_t* key) const;
    pf::Value::Array m_parsed;
};

// The description of the client's internal codes.
std::u16string RVSCLocalizedDescriptionForError(int64_t code);
