#include "apps/storage-client/server/RequestGenerationHelper.h"

#include "apps/shell/helpers/DeviceIdentity.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/StrongURLEncoding.h"
#include "foundation/base/CsException.h"
#include "formats/storage/EmD5.h"
#include "platform/foundation/Utf.h"
#include "platform/network/PfJson.h"
#include "platform/network/PfUrlConnection.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfPropertyList.h"
#include "platform/ui/PfWindow.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/utsname.h>

using StrongURLEncoding::EscapeSet;

namespace {

std::string utf8Of(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

std::u16string utf16Of(const std::string& s)
{
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        out.clear();
    return out;
}

std::unique_ptr<RVServiceConfiguration>& configurationSlot()
{
    static std::unique_ptr<RVServiceConfiguration> slot;
    return slot;
}

bool hexKey(const pf::Value& v, std::array<uint8_t, 8>& out)
{
    const std::string text = utf8Of(v.string());
    if (text.size() != 16)
        return false;
    for (size_t i = 0; i < 8; ++i)
    {
        unsigned byte = 0;
        if (std::sscanf(text.c_str() + 2 * i, "%2x", &byte) != 1)
            return false;
        out[i] = uint8_t(byte);
    }
    return true;
}

} // namespace

RVServiceConfiguration RVServiceConfiguration::readFile(const std::string& path)
{
    RVServiceConfiguration c;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        c.problem = "cannot read " + path;
        return c;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try
    {
        const pf::Value v =
            pf::PropertyList::read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &c.problem);
        if (!hexKey(v[u"RequestSigningKeyPhone"], c.phoneKey) || !hexKey(v[u"RequestSigningKeyTablet"], c.tabletKey))
        {
            c.problem = path + ": the signing keys are not 16 hexadecimal digits each";
            return c;
        }
        c.trustedCAFile = utf8Of(v[u"TrustedCAFile"].string());
        c.loaded = true;
        c.problem.clear();
    }
    catch (const CsException&)
    {
        c.problem = path + ": not a property list";
    }
    return c;
}

void RVServiceConfiguration::reload(const std::string& path)
{
    std::string file = path;
    if (file.empty())
    {
        const char* named = std::getenv("ZELVANE_SERVICE_CONFIG");
        if (named && *named)
            file = named;
        else if (auto bundle = pf::Bundle::bundleWithPath(pf::Bundle::main().bundlePath() + "/RVServerConnectRes.bundle"))
            file = bundle->bundlePath() + "/service.plist";
    }
    auto c = std::make_unique<RVServiceConfiguration>(readFile(file));
    pf::UrlConnection::setAdditionalTrustedCAFile(c->trustedCAFile);
    configurationSlot() = std::move(c);
}

const RVServiceConfiguration& RVServiceConfiguration::shared()
{
    if (!configurationSlot())
        reload();
    return *configurationSlot();
}

namespace RequestGenerationHelper {

namespace {

std::string base(const RVServer& server)
{
    return server.schemeUtf8() + "://" + server.hostnameUtf8();
}

std::string std_(const std::string& s)
{
    return StrongURLEncoding::escape(s, EscapeSet::Standard);
}

std::string strong(const std::string& s)
{
    return StrongURLEncoding::escape(s, EscapeSet::Strong);
}

std::string serviceURI(const RVStorageServiceAddress* service)
{
    return service ? service->serviceScheme + "://" + service->serviceHostName : std::string();
}

} // namespace

std::string requestURLStringForAction(const RVServer& server, const std::string& action,
                                      const RVStorageServiceAddress* service, const RVCredentials* credentials,
                                      const RVQueryParameters& parameters)
{
    std::string query = queryFieldsForCredentials(credentials, service);
    for (const auto& p : parameters)
        query += (query.empty() ? "" : "&") + p.first + "=" + p.second;
    return base(server) + action + "?" + query;
}

std::string requestURLStringForActionWithURI(const RVServer& server, const std::string& action,
                                             const RVStorageServiceAddress* service, const RVCredentials* credentials,
                                             const std::string* uri)
{
    // An item's URI holds the user's file names: "&" would end the field
    // and "+" read as a blank, so those go escaped; a URI without them is
    // sent as the standard escaping writes it.
    RVQueryParameters p;
    if (uri)
        p.emplace_back("uri", StrongURLEncoding::escape(*uri, EscapeSet::QueryValue));
    return requestURLStringForAction(server, action, service, credentials, p);
}

std::string requestURLStringForActionInRepository(const RVServer& server, const std::string& action,
                                                  const RVRepositoryAddress* repository,
                                                  const RVQueryParameters& parameters)
{
    return requestURLStringForAction(server, action, repository ? repository->storageService : nullptr,
                                     repository ? repository->credentials : nullptr, parameters);
}

std::string requestURLStringForActionInRepositoryWithURI(const RVServer& server, const std::string& action,
                                                         const RVRepositoryAddress* repository, const std::string* uri)
{
    return requestURLStringForActionWithURI(server, action, repository ? repository->storageService : nullptr,
                                            repository ? repository->credentials : nullptr, uri);
}

std::string queryFieldsForCredentials(const RVCredentials* credentials, const RVStorageServiceAddress* service)
{
    if (!credentials || !service)
        return std::string();
    std::string out;
    for (size_t i = 0; i < service->requiredCredentials.size(); ++i)
    {
        auto it = credentials->find(service->requiredCredentials[i]);
        if (it == credentials->end() || it->second.empty())
            continue;
        out += (out.empty() ? "login[" : "&login[") + std::to_string(i) +
               "]=" + StrongURLEncoding::escape(it->second, EscapeSet::Credential);
    }
    return out;
}

namespace {
// A text inside single quotes: "\\" and "'" escaped with a backslash, so that
// a name or value cannot end its quotes early.
std::string quoted(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out;
}
} // namespace

std::string queryAuthentificationMediasetFromRepositoryItem(const RVRepositoryAddress& folderRepository,
                                                            const std::string& folderURI)
{
    std::string out = "{'mediaset':[{'authentication':[";
    bool first = true;
    if (folderRepository.storageService && folderRepository.credentials)
        for (const std::string& name : folderRepository.storageService->requiredCredentials)
        {
            auto it = folderRepository.credentials->find(name);
            if (it == folderRepository.credentials->end() || it->second.empty())
                continue;
            out += (first ? "" : ",") + std::string("{'key':'") + quoted(name) + "','value':'" +
                   quoted(utf8Of(it->second)) + "'}";
            first = false;
        }
    return out + "]," + "'media':{'ref':'" + quoted(folderURI) + "'}}]}";
}

std::string SecretKeyForParams(const std::vector<std::u16string>& params, bool tablet)
{
    std::string bytes;
    for (const std::u16string& p : params)
        bytes += utf8Of(p);
    const RVServiceConfiguration& c = RVServiceConfiguration::shared();
    const std::array<uint8_t, 8>& key = tablet ? c.tabletKey : c.phoneKey;
    bytes.append(reinterpret_cast<const char*>(key.data()), key.size());
    EmD5 md5;
    const unsigned char* digest = md5.Final(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(hex, sizeof hex, "%02X", digest[i]);
        out += hex;
    }
    std::fill(bytes.begin(), bytes.end(), '\0');
    return out;
}

std::string SecretKeyForParams(const std::vector<std::u16string>& params)
{
    return SecretKeyForParams(params, isDeviceAniPad());
}

std::string URLStringToRepositoriesList(const RVServer& server)
{
    return base(server) + "/service/list";
}

std::string URLStringToSignInToAccountWithEmail(const RVServer& server, const std::u16string& email,
                                                const std::u16string& password)
{
    return requestURLStringForAction(server, "/user/login", nullptr, nullptr,
                                     {{"email", StrongURLEncoding::escape(email, EscapeSet::SignInEmail)},
                                      {"password", StrongURLEncoding::escape(password, EscapeSet::Standard)}});
}

std::string URLStringToCreateUserAccountForEmail(const RVServer& server, const std::u16string& email,
                                                 const std::u16string& password)
{
    return requestURLStringForAction(
        server, "/user/register", nullptr, nullptr,
        {{"email", StrongURLEncoding::escape(email, EscapeSet::RegistrationEmail)},
         {"password", StrongURLEncoding::escape(password, EscapeSet::Standard)},
         {"key", std_(SecretKeyForParams({email, password}))}});
}

std::string URLStringToServiceLogin(const RVServer& server, const RVStorageServiceAddress& service,
                                    const RVCredentials& credentials)
{
    return requestURLStringForAction(server, "/service/login", &service, &credentials,
                                     {{"uri", std_(serviceURI(&service))}});
}

std::string URLStringToGetRootURIOfRepository(const RVServer& server, const RVRepositoryAddress& repository)
{
    return requestURLStringForActionInRepository(server, "/explorer/root", &repository,
                                                 {{"uri", std_(serviceURI(repository.storageService))}});
}

std::string URLStringToGetItemInfo(const RVServer& server, const RVRepositoryAddress& repository,
                                   const std::string& uri)
{
    return requestURLStringForActionInRepositoryWithURI(server, "/explorer/info", &repository, &uri);
}

std::string URLStringToGetDirectoryContentsInRepository(const RVServer& server, const RVRepositoryAddress& repository,
                                                        const std::string& uri)
{
    return requestURLStringForActionInRepositoryWithURI(server, "/explorer/list", &repository, &uri);
}

std::string URLStringToDownloadItem(const RVServer& server, const RVRepositoryAddress& repository,
                                    const std::string& itemURI)
{
    return requestURLStringForActionInRepositoryWithURI(server, "/explorer/get", &repository, &itemURI);
}

std::string URLStringToReplaceItem(const RVServer& server, const RVRepositoryAddress& repository,
                                   const std::string& itemURI)
{
    return requestURLStringForActionInRepositoryWithURI(server, "/explorer/replace", &repository, &itemURI);
}

std::string URLStringToDeleteItem(const RVServer& server, const RVRepositoryAddress& repository,
                                  const std::string& itemURI)
{
    return requestURLStringForActionInRepositoryWithURI(server, "/explorer/delete", &repository, &itemURI);
}

std::string URLStringToUploadFileIntoRepository(const RVServer& server, const RVRepositoryAddress& repository,
                                                const std::string& uri, const std::u16string& fileName)
{
    return requestURLStringForActionInRepository(server, "/explorer/add", &repository,
                                                 {{"uri", strong(uri)}, {"filename", strong(utf8Of(fileName))}});
}

std::string URLStringToCreateDirectoryInRepository(const RVServer& server, const RVRepositoryAddress& repository,
                                                   const std::string& parentURI, const std::u16string& name)
{
    const std::string action = "/explorer/addfolder/foldername/" + strong(utf8Of(name));
    return requestURLStringForActionInRepositoryWithURI(server, action, &repository, &parentURI);
}

std::string URLStringToRenameItem(const RVServer& server, const RVRepositoryAddress& repository,
                                  const std::string& itemURI, const std::u16string& newName)
{
    return requestURLStringForActionInRepository(server, "/explorer/rename", &repository,
                                                 {{"uri", strong(itemURI)}, {"filename", strong(utf8Of(newName))}});
}

namespace {

std::string copyOrMove(const RVServer& server, const char* action, const RVRepositoryAddress& repository,
                       const std::string& itemURI, const RVRepositoryAddress& destinationRepository,
                       const std::string& destinationURI)
{
    return requestURLStringForActionInRepository(
        server, action, &repository,
        {{"uri", strong(itemURI)},
         {"dest", strong(queryAuthentificationMediasetFromRepositoryItem(destinationRepository, destinationURI))}});
}

} // namespace

std::string URLStringToCopyFile(const RVServer& server, const RVRepositoryAddress& repository,
                                const std::string& itemURI, const RVRepositoryAddress& destinationRepository,
                                const std::string& destinationURI)
{
    return copyOrMove(server, "/explorer/copy", repository, itemURI, destinationRepository, destinationURI);
}

std::string URLStringToMoveFile(const RVServer& server, const RVRepositoryAddress& repository,
                                const std::string& itemURI, const RVRepositoryAddress& destinationRepository,
                                const std::string& destinationURI)
{
    return copyOrMove(server, "/explorer/move", repository, itemURI, destinationRepository, destinationURI);
}

std::string URLStringToSearchFilesInRepository(const RVServer& server, const RVRepositoryAddress& repository,
                                               const std::u16string& keywords, const std::string& next)
{
    // The root URI and the server's continuation text go escaped as any
    // item URI does: a blank in either made a request line no server reads,
    // and a "+", "&" or "=" in a continuation text (as tokens hold) came
    // back to the server as another text.
    RVQueryParameters p{{"name", strong(utf8Of(keywords))},
                        {"uri", StrongURLEncoding::escape(repository.repositoryRootURI, EscapeSet::QueryValue)}};
    if (!next.empty())
        p.emplace_back("next", StrongURLEncoding::escape(next, EscapeSet::QueryValue));
    return requestURLStringForActionInRepository(server, "/explorer/search", &repository, p);
}

std::string URLStringToGetPreviewForList(const RVServer& server)
{
    return requestURLStringForAction(server, "/previewer/covers", nullptr, nullptr, {});
}

std::string URLStringToGetPreviewInputTypes(const RVServer& server)
{
    return requestURLStringForAction(server, "/previewer/inputtypes", nullptr, nullptr, {});
}

std::string URLStringToShareItems(const RVServer& server)
{
    return requestURLStringForAction(server, "/publisher/share", nullptr, nullptr,
                                     {{"key", SecretKeyForParams({server.sessionToken()})}});
}

} // namespace RequestGenerationHelper

bool isDeviceAniPad()
{
    return pf::Screen::main().idiom() == pf::Screen::Idiom::Tablet;
}

std::string RVServerConnectConvertVersion(unsigned version)
{
    const unsigned major = (version / 10000) % 100, minor = (version / 100) % 100, patch = version % 100;
    std::string out = "iPhone OS/" + std::to_string(major) + "." + std::to_string(minor);
    if (patch != 0)
        out += "." + std::to_string(patch);
    return out;
}

namespace {

// A value of the application's information file (Info.plist).
std::u16string appInfoValue(const std::u16string& key)
{
    std::ifstream in(pf::Bundle::main().pathForResource("Info", "plist"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try
    {
        return pf::PropertyList::read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())[key].string();
    }
    catch (const CsException&)
    {
        return std::u16string();
    }
}

} // namespace

const pf::Value& RVServerConnectUserAgentDictionary()
{
    static const pf::Value dictionary = [] {
        const std::u16string device = isDeviceAniPad() ? u"iPad" : u"iPhone";
        struct utsname u;
        std::string os = "Linux/";
        if (uname(&u) == 0)
            os = std::string(u.sysname) + "/" + u.release;
        pf::Value::Dictionary d;
        d[u"application"] = pf::Value(appInfoValue(u"ZVAppIdentifier") + u"/" + appInfoValue(u"CFBundleVersion") + u" AM");
        d[u"agent"] = pf::Value(u"rvlib/2.0.0");
        d[u"software_platform"] = pf::Value(device);
        d[u"build_os"] = pf::Value(utf16Of(RVServerConnectConvertVersion(40300)));
        d[u"model"] = pf::Value(device);
        d[u"platform"] = pf::Value(device);
        d[u"os"] = pf::Value(utf16Of(os));
        d[u"hardware_id"] = pf::Value(utf16Of(DeviceIdentity::deviceUUID()));
        return pf::Value(std::move(d));
    }();
    return dictionary;
}

const std::string& RVServerConnectUserAgentString()
{
    static const std::string text = "com.zv.rv.ua " + pf::Json::write(RVServerConnectUserAgentDictionary());
    return text;
}

const std::string& RVServerConnectAcceptableLanguages()
{
    static const std::string text = [] {
        std::string out;
        for (const std::string& language : pf::Bundle::preferredLanguages())
            out += (out.empty() ? "" : ",") + language;
        return out;
    }();
    return text;
}
