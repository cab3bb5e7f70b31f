#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "apps/wifi-server/http/HTTPMessage.h"
#include "platform/runtime/PfObject.h"

class HTTPRequest;

// One response, from the status line to the last body byte, which the
// connection pulls out in slices: bytes() and bytesToSend() say what comes
// next, setBytesSent() what was written. This class is a response without a
// body (or with its body inside the serialized message); the subclasses
// carry a body in memory or a file. Header fields are set before the
// response is handed to the connection, which serializes it once.
class HTTPResponse : public pf::Object
{
public:
    // The reason phrase of the server's table (49 codes), or none.
    static std::optional<std::string> statusDescriptionForCode(int32_t code);

    // The table's phrase; for a code outside the table the standard phrase
    // where HTTP has one, else an empty phrase.
    HTTPResponse(pf::Ref<HTTPRequest> request, int statusCode);
    HTTPResponse(pf::Ref<HTTPRequest> request, int statusCode, const std::optional<std::string>& statusDescription);
    ~HTTPResponse() override;

    // Sets the field, replacing one of the same name.
    void addHeader(const std::string& name, const std::string& value);
    void serialize();
    std::string statusLine() const { return m_message.statusLine(); }
    int statusCode() const { return m_message.statusCode; }
    const HTTPMessage& message() const { return m_message; }
    const pf::Ref<HTTPRequest>& httpRequest() const { return m_httpRequest; }

    virtual uint64_t totalBytes() const;
    // The next bytes to write and how many there are; null with none.
    virtual const uint8_t* bytes();
    virtual uint64_t bytesToSend();
    bool isCompleted() const { return m_bytesSent >= totalBytes(); }
    uint64_t bytesSent() const { return m_bytesSent; }
    void setBytesSent(uint64_t sent) { m_bytesSent = sent; }
    // The response cannot go on (its file shrank or a read failed): the
    // connection closes.
    virtual bool hasFailed() const { return false; }
    const std::string& serializedData() const { return m_dataRef; }

    void debugRequestWithBody(bool withBody);
    void debugResponseWithBody(bool withBody) { (void)withBody; }

protected:
    pf::Ref<HTTPRequest> m_httpRequest;
    HTTPMessage m_message;
    std::string m_dataRef;
    uint64_t m_bytesSent = 0;
};

// A response whose body is held in memory (pages, XML answers); it sets
// "Content-Length" itself.
class HTTPDataResponse : public HTTPResponse
{
public:
    using HTTPResponse::HTTPResponse;
    // Replaces the body; none gives "Content-Length: 0" and no body.
    void setBodyData(const std::optional<std::string>& body);
    const std::string& bodyData() const { return m_message.body; }
    void releaseBodyData() { m_message.body.clear(); }
};
