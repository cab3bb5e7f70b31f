// Fuzz target: the web service's catalogue of storage services, read as the
// services request reads it. A list comes back sorted and with only the
// services that can be explored or shared; a failed list has an error.
// Seeds: a full description, wrong member types, bad entries, an error.
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVStorageServicesRequest.h"
#include "apps/storage-client/server/RequestGenerationHelper.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> body(data, data + size);
    ZVError error;
    const auto services = RVStorageServicesServerResponse::storageServicesFromNetworkData(body, "utf-8", &error);
    if (!services)
    {
        if (error.domain.empty())
            std::abort();
        return 0;
    }
    for (size_t i = 0; i < services->size(); ++i)
    {
        const RVStorageService& s = *(*services)[i];
        if (!s.isExploreAvailable() && !s.isSharingAvailable())
            std::abort();
        if (s.serviceHostName.empty())
            std::abort();
        if (i && (*services)[i - 1]->desiredPosition > s.desiredPosition)
            std::abort();
        (void)s.description();
        (void)s.address();
    }
    return 0;
}
