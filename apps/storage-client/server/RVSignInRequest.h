#pragma once
#include <optional>
#include <string>
#include <vector>

#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/server/RVServerRequest.h"

// The reply of a sign-in: the session token and a message.
class RVServerSignInAccountResponse : public RVServerJSONResponse
{
public:
    RVServerSignInAccountResponse(std::optional<pf::Value::Array> parsedJSON, ZVError* error);
    ~RVServerSignInAccountResponse() override;
    const std::u16string& token() const { return m_token; }
    const std::u16string& message() const { return m_message; }

private:
    std::u16string m_token;
    std::u16string m_message;
};

// The reply of an account creation: as a sign-in's.
class RVServerCreateAccountResponse : public RVServerSignInAccountResponse
{
public:
    using RVServerSignInAccountResponse::RVServerSignInAccountResponse;
};

// Exchanges the e-mail and the password (digest) for a session token; its
// response is an RVServerSignInAccountResponse.
class RVServerSignInAccountRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    ~RVServerSignInAccountRequest() override;
    const std::u16string& userEmail() const { return m_email; }
    void setUserEmail(const std::u16string& e) { m_email = e; }
    const std::u16string& userPassword() const { return m_password; }
    void setUserPassword(const std::u16string& p) { m_password = p; }
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;

    // The token of a sign-in reply body: none for an empty body (no error),
    // an error reply (the error set) or a reply without a token.
    static std::optional<std::u16string> tokenFromRVServerSignInRequestNetyworkData(const std::vector<uint8_t>& data,
                                                                                    const std::string& encoding,
                                                                                    ZVError* error);

protected:
    virtual bool createsAccount() const { return false; }

private:
    std::u16string m_email;
    std::u16string m_password;
};

// Registers a new user; its response is an RVServerCreateAccountResponse.
class RVServerCreateAccountRequest : public RVServerSignInAccountRequest
{
public:
    using RVServerSignInAccountRequest::RVServerSignInAccountRequest;

protected:
    bool createsAccount() const override { return true; }
};

// Checks a storage account's credentials with its service; its response is
// the reply's "services" value (an RVValueResponse).
class RVServerServiceLoginRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};
