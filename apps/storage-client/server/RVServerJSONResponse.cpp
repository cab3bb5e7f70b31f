/*
 * Reads a server reply as a series of JSON values, one to a line, and judges it by its first
 * value. The static parser decodes the body and returns the values, and the constructor takes
 * them, checks the status and fills in an error if the reply is unusable or reports a failure. The
 * accessors then look up members of that first value, so they depend on the constructor having
 * stored it.
 */
#include "apps/storage-client/server/RVServerJSONResponse.h"

#include "apps/storage-client/model/RVRepository.h"
#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"
#include "platform/network/PfJson.h"

#include <strings.h>

namespace {

const char16_t* const kMissingFields = u"The response from the server is missing some required fields";

// The body as UTF-8: as it is for UTF-8 (checked), each byte as its code
// point for ISO-8859-1; none when it cannot be decoded.
std::optional<std::string> bodyAsUtf8(const std::vector<uint8_t>& data, const std::string& encoding)
{
    const char* bytes = reinterpret_cast<const char*>(data.data());
    if (!encoding.empty() && (strcasecmp(encoding.c_str(), "iso-8859-1") == 0 ||
                              strcasecmp(encoding.c_str(), "latin1") == 0 ||
                              strcasecmp(encoding.c_str(), "windows-1252") == 0))
    {
        // Each byte is widened to one UTF-16 unit, then encoded: 0xE9 becomes U+00E9 and then the
        // bytes C3 A9.
        std::u16string text(data.begin(), data.end());
        return zvplatform::utf::Utf16ToUtf8(text);
    }
    // The conversion serves only as a validity check and its result is dropped. An empty or
    // unlisted encoding name also ends up here and is treated as UTF-8.
    std::u16string check;
    if (!zvplatform::utf::Utf8ToUtf16(bytes, data.size(), check))
        return std::nullopt;
    return std::string(bytes, data.size());
}

} // namespace

// Returns none only when the body cannot be decoded. An empty body, or one whose first value does
// not parse, gives an empty array, which the constructor reports with a code of its own. Each
// value has to stand whole on one line.
std::optional<pf::Value::Array> RVServerJSONResponse::parsedJSONArrayFromNetworkData(const std::vector<uint8_t>& data,
                                                                                     const std::string& encoding)
{
    const std::optional<std::string> text = bodyAsUtf8(data, encoding);
    if (!text)
        return std::nullopt;
    pf::Value::Array values;
    size_t start = 0;
    // The last line needs no newline: its end becomes the text size, and start then passes the
    // size and ends the loop. An empty text makes one round with a blank line.
    while (start <= text->size())
    {
        size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        const std::string line = text->substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        try
        {
            values.push_back(pf::Json::parse(line));
        }
        catch (const CsException&)
        {
            break; // the values before it stay
        }
    }
    return values;
}

// Writes *error only on failure and leaves it alone otherwise, so callers pass in a fresh error
// and test its domain. The object can be queried even after a failure.
RVServerJSONResponse::RVServerJSONResponse(std::optional<pf::Value::Array> parsedJSON, ZVError* error)
{
    ZVError e;
    bool failed = false;
    if (!parsedJSON)
    {
        e = parserErrorWithReason(std::u16string(kMissingFields));
        failed = true;
    }
    else if (parsedJSON->empty())
    {
        // Gives the accessors an empty dictionary to look in, so their lookups find nothing.
        m_parsed = {pf::Value(pf::Value::Dictionary())};
        e = parserErrorWithReason(std::u16string(kMissingFields), kEmptyReplyErrorCode);
        failed = true;
    }
    else
    {
        // Has to come before the checks below, since status() and isError() read the stored
        // values.
        m_parsed = std::move(*parsedJSON);
        if (status() == kStatusUnknown)
        {
            e = parserErrorWithReason(std::u16string(kMissingFields));
            failed = true;
        }
        else if (isError())
        {
            e = errorWithServerError();
            failed = true;
        }
    }
    if (failed && error)
        *error = e;
}

const pf::Value& RVServerJSONResponse::primaryJSONObject() const
{
    // Static, so that the returned reference stays valid when nothing was parsed. Otherwise the
    // reference points into this object and must not outlive it.
    static const pf::Value none;
    return m_parsed.empty() ? none : m_parsed.front();
}

const pf::Value& RVServerJSONResponse::valueForKey(const std::u16string& key) const
{
    return primaryJSONObject()[key];
}

// The match is exact and case-sensitive: "ERR" or a number is unknown, which the constructor
// treats as an unusable reply.
int RVServerJSONResponse::serverStatusFromString(const pf::Value& status)
{
    const std::u16string& s = status.string();
    if (status.kind() != pf::Value::Kind::String)
        return kStatusUnknown;
    if (s == u"info")
        return kStatusInfo;
    if (s == u"err")
        return kStatusErr;
    if (s == u"warn")
        return kStatusWarn;
    return kStatusUnknown;
}

int RVServerJSONResponse::status() const
{
    return serverStatusFromString(valueForKey(u"status"));
}

bool RVServerJSONResponse::isError() const
{
    const int s = status();
    // A warning counts as a failure too, so a reply with "warn" is turned into an error even if it
    // carries data.
    return s == kStatusErr || s == kStatusWarn;
}

// Accepts the code as text or as a number. Text is read up to the first character that is not a
// digit, so "42abc" gives 42 and "abc" gives 0.
int64_t RVServerJSONResponse::errorCode() const
{
    const pf::Value& v = valueForKey(u"ccode");
    if (v.kind() == pf::Value::Kind::String)
        return std::strtoll(zvplatform::utf::Utf16ToUtf8(v.string()).c_str(), nullptr, 10);
    if (v.kind() == pf::Value::Kind::Real)
    {
        const double d = v.toReal();
        // Converting a double outside the int64_t range is undefined. The bounds lie just inside
        // that range, and NaN fails both comparisons and gives 0, while 12.7 gives 12.
        return d > -9.2e18 && d < 9.2e18 ? int64_t(d) : 0;
    }
    return v.toInt();
}

// Values that are not strings are not converted: a numeric "version" gives none.
std::optional<std::u16string> RVServerJSONResponse::text(const char16_t* key) const
{
    const pf::Value& v = valueForKey(key);
    if (v.kind() != pf::Value::Kind::String)
        return std::nullopt;
    return v.string();
}

std::optional<std::u16string> RVServerJSONResponse::userErrorMessage() const
{
    return text(u"ctext");
}

std::optional<std::u16string> RVServerJSONResponse::debugErrorMessage() const
{
    return text(u"desc");
}

std::optional<std::u16string> RVServerJSONResponse::serverVersion() const
{
    return text(u"version");
}

std::optional<std::u16string> RVServerJSONResponse::protocolVersion() const
{
    return text(u"protocol.version");
}

// The reason is localized here, so callers pass the plain English text.
ZVError RVServerJSONResponse::parserErrorWithReason(const std::optional<std::u16string>& reason, int64_t code)
{
    return ZVError::errorWithDomain(kRVServerConnectErrorDomain, code,
                                    RVLocalizedString(u"Could not understand the server's response"),
                                    RVLocalizedString(reason ? *reason : u"The reason for the failure is unknown."));
}

ZVError RVServerJSONResponse::errorWithServerError() const
{
    std::optional<std::u16string> reason = userErrorMessage();
    if (!reason)
        reason = RVLocalizedString(u"This operation failed because the RV server reported an unidentified error.");
    // The server's own code is kept, which lets callers act on it, as the download does for an
    // expired session.
    return ZVError::errorWithDomain(kRVServerConnectErrorDomain, errorCode(), RVLocalizedString(u"Server Error"),
                                    reason);
}

std::u16string RVSCLocalizedDescriptionForError(int64_t code)
{
    return RVLocalizedString(code == kRVUnimplementedErrorCode ? u"Feature is not implemented"
                                                               : u"Unknown RVServerConnectError");
}
