#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/server/RVServerRequest.h"

class RVStorageService;

// The catalogue of storage services in the web service's reply to
// "/service/list": one description per key of "services", kept when it can
// be explored or shared, sorted by position. Any bad entry fails the whole
// list (the error reported, no services).
class RVStorageServicesServerResponse : public RVServerJSONResponse
{
public:
    RVStorageServicesServerResponse(std::optional<pf::Value::Array> parsedJSON, ZVError* error);
    const std::vector<pf::Ref<RVStorageService>>& storageServices() const { return m_services; }

    // The entry function of the catalogue reader: the services of a reply
    // body, or none with *error set.
    static std::optional<std::vector<pf::Ref<RVStorageService>>> storageServicesFromNetworkData(
        const std::vector<uint8_t>& data, const std::string& encoding, ZVError* error);

    // The readers of one description's members.
    static pf::Ref<RVStorageService> createStorageServiceWithID(const std::u16string& serviceID,
                                                                const pf::Value& info);
    static std::optional<pf::Value::Dictionary> iconInfoDictionaryFromJSON(const pf::Value& info);
    static std::optional<pf::Value::Dictionary> bannerInfoDictionaryFromJSON(const pf::Value& info);
    static std::optional<pf::Value::Dictionary> learnMoreInfoDictFromJSON(const pf::Value& info);
    static std::optional<std::map<std::string, pf::Value>> acceptableUTIsAndSizesFromJSON(const pf::Value& info);
    static std::optional<std::string> serviceSchemeFromJSON(const pf::Value& info);
    static std::optional<std::string> serviceHostNameFromJSON(const pf::Value& info);
    static uint32_t maxItemsOnUploadFromJSON(const pf::Value& info);
    static uint32_t maxShareMessageLengthFromJSON(const pf::Value& info);

private:
    std::vector<pf::Ref<RVStorageService>> m_services;
};

// The list of storage services as a response.
class RVStorageServicesResult : public pf::Object
{
public:
    explicit RVStorageServicesResult(std::vector<pf::Ref<RVStorageService>> s) : storageServices(std::move(s)) {}
    std::vector<pf::Ref<RVStorageService>> storageServices;
};

// Fetches the catalogue; its response is an RVStorageServicesResult.
class RVStorageServicesRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};
