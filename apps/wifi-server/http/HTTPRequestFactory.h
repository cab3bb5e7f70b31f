#pragma once
#include <map>
#include <string>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

class HTTPRequest;
class InputBuffer;

// Turns a complete header block at the front of a connection's buffer into
// a request of the class its method calls for: the in-memory methods
// (OPTIONS, PROPFIND, GET, LOCK, UNLOCK, DELETE, MKCOL, MOVE, COPY, HEAD,
// PROPPATCH) HTTPDataRequest, PUT HTTPFileRequest, POST HTTPMultipartRequest
// (a POST that is not multipart: HTTPFileRequest), any other
// HTTPUnknownRequest; the method is upper-cased for the lookup only. Empty
// lines before the request line are passed over. The block's framing is
// checked: "Content-Length" digits only and one value, not together with
// "Transfer-Encoding" (400), no transfer coding but "chunked" (501), and
// "chunked" only for bodies that go to a file (411).
class HTTPRequestFactory
{
public:
    HTTPRequestFactory();
    static const std::string& httpHeadersSeparatorData();

    // A new request, with its header block consumed; null when the block is
    // not complete yet (nothing consumed but empty lines) or on an error:
    // HTTPRequestParseError for a block that cannot be read, else the status
    // to answer (414 target, 431 fields or a block that fills the buffer).
    pf::Ref<HTTPRequest> createNewHttpRequestFromInputBuffer(InputBuffer& buffer, ZVError* error);

private:
    enum class Kind
    {
        Data,
        File,
        Multipart,
        Unknown,
    };
    std::map<std::string, Kind> m_httpRequestMethodClassDictionary;
};
