// Fuzz target: a reply body of the web service, read as the server requests
// read it (JSON values one per line, the primary object's status and error
// fields, the sign-in's token), and every value read written back by the
// JSON writer and read again unchanged.
// Seeds: replies of each kind, blank lines, a line that is not JSON, deep
// nesting, invalid UTF-8.
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/server/RVSignInRequest.h"
#include "foundation/base/CsException.h"
#include "platform/network/PfJson.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> body(data, data + size);
    const std::optional<pf::Value::Array> values = RVServerJSONResponse::parsedJSONArrayFromNetworkData(body, "utf-8");
    ZVError error;
    RVServerJSONResponse response(values, &error);
    // An error reply always has an error; a body that is not text has the
    // parser's error; a body of no value reads as one empty object.
    if (response.isError() && error.domain.empty())
        std::abort();
    if (!values && error.code != RVServerJSONResponse::kParserErrorCode)
        std::abort();
    if (values && response.parsedJSON().empty())
        std::abort();
    (void)response.errorCode();
    (void)response.userErrorMessage();
    ZVError tokenError;
    (void)RVServerSignInAccountRequest::tokenFromRVServerSignInRequestNetyworkData(body, "iso-8859-1", &tokenError);
    if (values)
        for (const pf::Value& v : *values)
        {
            std::string text;
            try
            {
                text = pf::Json::write(v);
            }
            catch (const CsException&)
            {
                std::abort(); // whatever the reader made, the writer writes
            }
            if (pf::Json::parse(text) != v)
                std::abort();
        }
    return 0;
}
