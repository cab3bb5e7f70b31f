#pragma once
#include "apps/wifi-server/http/HTTPRequest.h"

// A request whose body is kept in memory: exactly "Content-Length" bytes,
// at most HTTPBodyContext::kMaxDataBodyBytes (more is answered 413).
class HTTPDataRequest : public HTTPRequest
{
public:
    using HTTPRequest::HTTPRequest;
    void beginBody(const HTTPBodyContext& context, ZVError* error) override;
    bool isComplete() const override { return int64_t(m_bodyData.size()) == m_contentLength; }
    void appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error) override;
    const std::string& bodyData() const { return m_bodyData; }

private:
    std::string m_bodyData;
};
