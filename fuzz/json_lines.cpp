// Fuzz target: a reply body of the web service, read as the server requests
// read it (JSON values one per line, the primary object's status and error
// fields, the sign-in's token, a search page's items and continuation, an
// upload's new item), and every value read written back by the JSON writer
// and read again unchanged.
// Seeds: replies of each kind (add, replace, share and search replies too),
// blank lines, a line that is not JSON, deep nesting, invalid UTF-8.
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/server/RVSearchFilesRequest.h"
#include "apps/storage-client/server/RVServerUploadRequest.h"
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
    // A search page and an upload's reply, as their requests read them.
    static RVRepository account("fuzz");
    ZVError pageError;
    if (const auto page = RVSearchPageFromNetworkData(&account, body, "utf-8", &pageError))
        for (const auto& item : page->items)
            if (item->repository() != &account)
                std::abort(); // the page's items belong to the repository searched
    if (error.domain.empty())
    {
        static const pf::Ref<RVRemoteRepositoryItem> folder =
            pf::make<RVRemoteRepositoryItem>(&account, pf::Value(pf::Value::Dictionary{{u"uri", pf::Value(u"/f")}}));
        RVServerAddRequest add(nullptr, std::string(), nullptr, nullptr, std::string(), u"n", folder, std::string());
        ZVError addError;
        const pf::Ref<pf::Object> made = add.buildResponseFromResponseObject(response, &addError);
        if (!made == addError.domain.empty())
            std::abort(); // an item or an error, never both or neither
    }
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
