#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/PfValue.h"

class RVServer;

// A storage service as its URLs name it: its own scheme and host, and the
// names of the credentials it needs, in order.
struct RVStorageServiceAddress
{
    std::string serviceScheme;
    std::string serviceHostName;
    std::vector<std::string> requiredCredentials;
};
// Credential name to value.
using RVCredentials = std::map<std::string, std::u16string>;
// What the URLs take of a remote repository.
struct RVRepositoryAddress
{
    const RVStorageServiceAddress* storageService = nullptr;
    const RVCredentials* credentials = nullptr;
    std::string repositoryRootURI;
};
// Query fields in the order they are written, values already escaped.
using RVQueryParameters = std::vector<std::pair<std::string, std::string>>;

// The packaging's constants of the client build: the two 8-byte request-
// signing constants (tablet and other devices) and an extra CA file to
// trust. Read from RVServerConnectRes.bundle/service.plist, or the file
// $ZELVANE_SERVICE_CONFIG names (keys RequestSigningKeyPhone and
// RequestSigningKeyTablet, 16 hexadecimal digits each; TrustedCAFile).
struct RVServiceConfiguration
{
    std::array<uint8_t, 8> phoneKey{};
    std::array<uint8_t, 8> tabletKey{};
    std::string trustedCAFile;
    bool loaded = false;
    std::string problem; // why it was not loaded

    static const RVServiceConfiguration& shared();
    // Reads the file again (or the one at path when given).
    static void reload(const std::string& path = std::string());
    static RVServiceConfiguration readFile(const std::string& path);
};

// The URL builders of the web service (the category RequestGenerationHelper
// of the server). Each returns the URL without version and token.
namespace RequestGenerationHelper {

std::string requestURLStringForAction(const RVServer& server, const std::string& action,
                                      const RVStorageServiceAddress* service, const RVCredentials* credentials,
                                      const RVQueryParameters& parameters);
// With the one parameter "uri" (standard escaping); none for no URI.
std::string requestURLStringForActionWithURI(const RVServer& server, const std::string& action,
                                             const RVStorageServiceAddress* service, const RVCredentials* credentials,
                                             const std::string* uri);
std::string requestURLStringForActionInRepository(const RVServer& server, const std::string& action,
                                                  const RVRepositoryAddress* repository,
                                                  const RVQueryParameters& parameters);
std::string requestURLStringForActionInRepositoryWithURI(const RVServer& server, const std::string& action,
                                                         const RVRepositoryAddress* repository, const std::string* uri);
// "login[i]=value" for each required credential with a value (gaps kept).
std::string queryFieldsForCredentials(const RVCredentials* credentials, const RVStorageServiceAddress* service);
// The destination of a copy or move into the folder.
std::string queryAuthentificationMediasetFromRepositoryItem(const RVRepositoryAddress& folderRepository,
                                                            const std::string& folderURI);
// MD5 of the fields' UTF-8 and the device class's constant, "%02X" each.
std::string SecretKeyForParams(const std::vector<std::u16string>& params);
std::string SecretKeyForParams(const std::vector<std::u16string>& params, bool tablet);

std::string URLStringToRepositoriesList(const RVServer& server);
std::string URLStringToSignInToAccountWithEmail(const RVServer& server, const std::u16string& email,
                                                const std::u16string& password);
std::string URLStringToCreateUserAccountForEmail(const RVServer& server, const std::u16string& email,
                                                 const std::u16string& password);
std::string URLStringToServiceLogin(const RVServer& server, const RVStorageServiceAddress& service,
                                    const RVCredentials& credentials);
std::string URLStringToGetRootURIOfRepository(const RVServer& server, const RVRepositoryAddress& repository);
std::string URLStringToGetItemInfo(const RVServer& server, const RVRepositoryAddress& repository,
                                   const std::string& uri);
std::string URLStringToGetDirectoryContentsInRepository(const RVServer& server, const RVRepositoryAddress& repository,
                                                        const std::string& uri);
std::string URLStringToDownloadItem(const RVServer& server, const RVRepositoryAddress& repository,
                                    const std::string& itemURI);
std::string URLStringToReplaceItem(const RVServer& server, const RVRepositoryAddress& repository,
                                   const std::string& itemURI);
std::string URLStringToDeleteItem(const RVServer& server, const RVRepositoryAddress& repository,
                                  const std::string& itemURI);
std::string URLStringToUploadFileIntoRepository(const RVServer& server, const RVRepositoryAddress& repository,
                                                const std::string& uri, const std::u16string& fileName);
std::string URLStringToCreateDirectoryInRepository(const RVServer& server, const RVRepositoryAddress& repository,
                                                   const std::string& parentURI, const std::u16string& name);
std::string URLStringToRenameItem(const RVServer& server, const RVRepositoryAddress& repository,
                                  const std::string& itemURI, const std::u16string& newName);
std::string URLStringToCopyFile(const RVServer& server, const RVRepositoryAddress& repository,
                                const std::string& itemURI, const RVRepositoryAddress& destinationRepository,
                                const std::string& destinationURI);
std::string URLStringToMoveFile(const RVServer& server, const RVRepositoryAddress& repository,
                                const std::string& itemURI, const RVRepositoryAddress& destinationRepository,
                                const std::string& destinationURI);
std::string URLStringToSearchFilesInRepository(const RVServer& server, const RVRepositoryAddress& repository,
                                               const std::u16string& keywords, const std::string& next);
std::string URLStringToGetPreviewForList(const RVServer& server);
std::string URLStringToGetPreviewInputTypes(const RVServer& server);
std::string URLStringToShareItems(const RVServer& server);

} // namespace RequestGenerationHelper

// Client identification: the dictionary, the User-Agent text ("com.zv.rv.ua "
// and the dictionary as compact JSON), the Accept-Language text, each built
// once per process.
const pf::Value& RVServerConnectUserAgentDictionary();
const std::string& RVServerConnectUserAgentString();
const std::string& RVServerConnectAcceptableLanguages();
// "iPhone OS/%d.%d" and ".%d" for a patch that is not 0.
std::string RVServerConnectConvertVersion(unsigned version);
bool isDeviceAniPad();
