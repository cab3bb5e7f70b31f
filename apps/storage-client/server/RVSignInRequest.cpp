/*
 * Turns the replies of sign-in, account creation and service login into responses for the
 * delegate. The sign-in handler first reads the reply as a plain JSON response to check its
 * status, then builds the typed response from the same values, with createsAccount choosing the
 * class. Token and password strings are overwritten when their owners are destroyed.
 */
#include "apps/storage-client/server/RVSignInRequest.h"

#include "apps/storage-client/model/RVRepository.h"

#include <algorithm>

namespace {

// The characters are overwritten before clear(), which by itself only resets the length.
void wipeText(std::u16string& s)
{
    std::fill(s.begin(), s.end(), u'\0');
    s.clear();
}

// A missing member or one of another kind reads as empty text, so a reply without a token leaves
// token() empty instead of failing.
std::u16string textOf(const pf::Value& v)
{
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string();
}

} // namespace

RVServerSignInAccountResponse::RVServerSignInAccountResponse(std::optional<pf::Value::Array> parsedJSON,
                                                             ZVError* error)
    : RVServerJSONResponse(std::move(parsedJSON), error)
{
    m_token = textOf(valueForKey(u"token"));
    m_message = textOf(valueForKey(u"message"));
}

RVServerSignInAccountResponse::~RVServerSignInAccountResponse()
{
    wipeText(m_token);
}

RVServerSignInAccountRequest::~RVServerSignInAccountRequest()
{
    wipeText(m_password);
}

void RVServerSignInAccountRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    if (networkData().empty())
    {
        notifyDelegateThatRequestFailedWithError(
            ZVError::errorWithDomain(kRVServerConnectErrorDomain, 0, RVLocalizedString(u"Server Error"), std::nullopt));
        return;
    }
    // The parsed values are used twice: copied into the status check below, then moved into the
    // final response.
    std::optional<pf::Value::Array> values =
        RVServerJSONResponse::parsedJSONArrayFromNetworkData(networkData(), currentTextEncoding());
    releaseNetworkData();
    RVServerJSONResponse reply(values, nullptr);
    if (reply.isError())
    {
        // The message meant for the user is preferred; the debug message stands in only when there
        // is none.
        std::optional<std::u16string> reason = reply.userErrorMessage();
        if (!reason)
            reason = reply.debugErrorMessage();
        notifyDelegateThatRequestFailedWithError(ZVError::errorWithDomain(
            kRVServerConnectErrorDomain, reply.errorCode(), RVLocalizedString(u"Server Error"), reason));
        return;
    }
    // Only the status decides: a reply without one succeeds here.
    if (createsAccount())
        setResponse(pf::make<RVServerCreateAccountResponse>(std::move(values), nullptr));
    else
        setResponse(pf::make<RVServerSignInAccountResponse>(std::move(values), nullptr));
    notifyDelegateThatRequestSucceeded();
}

std::optional<std::u16string> RVServerSignInAccountRequest::tokenFromRVServerSignInRequestNetyworkData(
    const std::vector<uint8_t>& data, const std::string& encoding, ZVError* error)
{
    if (data.empty())
        return std::nullopt;
    std::optional<pf::Value::Array> values = RVServerJSONResponse::parsedJSONArrayFromNetworkData(data, encoding);
    ZVError e;
    RVServerSignInAccountResponse reply(values, &e);
    if (reply.isError())
    {
        if (error)
            *error = e;
        return std::nullopt;
    }
    // Here the result is empty but *error stays untouched, so callers must test the result and not
    // just the error.
    if (reply.token().empty())
        return std::nullopt;
    return reply.token();
}

void RVServerServiceLoginRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    pf::Ref<RVServerJSONResponse> reply;
    ZVError error;
    parseReply(reply, error);
    if (reply->isError())
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    // The value is passed on whatever its kind, so users of the response must check it themselves.
    setResponse(pf::make<RVValueResponse>(reply->valueForKey(u"services")));
    notifyDelegateThatRequestSucceeded();
}
