// zelvane remote [--server URL] [--config FILE] COMMAND: talks to the
// storage web service through the client's server object.
//   signin EMAIL --password-file F   signs in on the run loop and prints
//                                    "token OK" (never the token) or
//                                    "failed DOMAIN CODE "reason"";
//   url ACTION [NAME=VALUE...]       prints the URL a builder makes for the
//                                    action, credentials shown as ***.
// --server names the service (scheme://host[:port]; default the client's
// default server), --config the file of signing constants. No output holds
// a query's credentials; errors name method, host and path only.
#include "apps/shell/neighbours/RegistrationManager.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVServerRequest.h"
#include "apps/storage-client/server/RVSignInRequest.h"
#include "apps/storage-client/server/StrongURLEncoding.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"

#include "tools/zelvane/Verb.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

const char* const kRemoteUsage =
    "usage: zelvane remote [--server URL] [--config FILE] (signin EMAIL --password-file F | url ACTION [NAME=VALUE...])";

std::u16string remoteUtf16(const std::string& s, bool* ok = nullptr)
{
    std::u16string out;
    const bool good = zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out);
    if (ok)
        *ok = good;
    return good ? out : std::u16string();
}

std::string remoteUtf8(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

std::string remoteFailureLine(const ZVError& error)
{
    std::u16string reason;
    if (error.userInfo)
    {
        auto it = error.userInfo->find(ZVError::kLocalizedFailureReasonKey);
        if (it == error.userInfo->end() || it->second.string().empty())
            it = error.userInfo->find(ZVError::kLocalizedDescriptionKey);
        if (it != error.userInfo->end())
            reason = it->second.string();
    }
    return "failed " + error.domain + " " + std::to_string(error.code) + " \"" + remoteUtf8(reason) + "\"";
}

class SignInWaiter : public RVRequestDelegate
{
public:
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest&, const pf::Ref<pf::Object>&) override { ended = true; }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        ended = failed = true;
        error = e;
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { ended = failed = true; }
    bool ended = false;
    bool failed = false;
    ZVError error;
};

int remoteSignIn(const pf::Ref<RVServer>& server, const std::vector<std::string>& args)
{
    if (args.size() != 3 || args[1] != "--password-file")
        return zelvane::fail(kRemoteUsage);
    bool ok = false;
    const std::u16string email = remoteUtf16(args[0], &ok);
    if (!ok || email.empty())
        return zelvane::fail("remote: the e-mail address is not UTF-8 text");
    std::string password;
    std::string why;
    if (!zelvane::readSmallFile(args[2], password, 1, &why))
        return zelvane::fail("remote: " + args[2] + ": " + why);
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
        password.pop_back();
    std::u16string password16 = remoteUtf16(password, &ok);
    std::fill(password.begin(), password.end(), '\0');
    if (!ok || password16.empty())
        return zelvane::fail("remote: " + args[2] + ": no password in the file");
    RegistrationManager& manager = RegistrationManager::sharedRegistrationManager();
    manager.signInWithUserLogin(email, password16);
    std::fill(password16.begin(), password16.end(), u'\0');
    server->setCredentialsManager(&manager);

    auto waiter = pf::make<SignInWaiter>();
    std::u16string digest = manager.credentialPassword();
    pf::Ref<RVServerRequest> request = server->requestSignInWithEmail(email, digest, waiter, nullptr);
    std::fill(digest.begin(), digest.end(), u'\0');
    // The exchange's own time-out ends it; this bounds a loop that hangs.
    for (int turn = 0; turn < 200000 && !waiter->ended; ++turn)
        pf::RunLoop::main().runOnce(0.05);
    if (!waiter->ended)
    {
        request->abort();
        std::printf("failed RVServerConnectErrorDomain -1 \"The sign-in did not end\"\n");
        return zelvane::kExitFailure;
    }
    auto reply = std::dynamic_pointer_cast<RVServerSignInAccountResponse>(request->response());
    if (waiter->failed || !reply || reply->token().empty())
    {
        const ZVError error = waiter->failed ? waiter->error
                                             : ZVError::errorWithDomain("RVServerConnectErrorDomain", -1,
                                                                        std::u16string(u"Validation Failed"),
                                                                        std::nullopt);
        std::printf("%s\n", remoteFailureLine(error).c_str());
        return zelvane::kExitFailure;
    }
    manager.setCredentialToken(reply->token());
    std::printf("token OK\n");
    return 0;
}

// The query with the values of credential fields replaced by ***.
std::string maskedURL(const std::string& url)
{
    const size_t q = url.find('?');
    if (q == std::string::npos)
        return url;
    std::string out = url.substr(0, q + 1);
    size_t start = q + 1;
    bool first = true;
    while (start <= url.size())
    {
        size_t end = url.find('&', start);
        if (end == std::string::npos)
            end = url.size();
        std::string field = url.substr(start, end - start);
        const size_t eq = field.find('=');
        const std::string name = field.substr(0, eq);
        if (eq != std::string::npos &&
            (name == "email" || name == "password" || name == "token" || name.compare(0, 6, "login[") == 0))
            field = name + "=***";
        if (!(field.empty() && end == url.size() && first))
            out += (first ? "" : "&") + field;
        first = false;
        start = end + 1;
    }
    return out;
}

int remoteURL(const pf::Ref<RVServer>& server, const std::vector<std::string>& args)
{
    if (args.empty())
        return zelvane::fail(kRemoteUsage);
    std::map<std::string, std::string> p;
    RVStorageServiceAddress service;
    RVCredentials credentials, masked;
    for (size_t i = 1; i < args.size(); ++i)
    {
        const size_t eq = args[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return zelvane::fail("remote: " + args[i] + ": not NAME=VALUE");
        const std::string name = args[i].substr(0, eq), value = args[i].substr(eq + 1);
        bool ok = false;
        remoteUtf16(value, &ok);
        if (!ok)
            return zelvane::fail("remote: " + name + ": not UTF-8 text");
        if (name.compare(0, 5, "cred.") == 0)
        {
            credentials[name.substr(5)] = remoteUtf16(value);
            masked[name.substr(5)] = u"***";
            continue;
        }
        p[name] = value;
    }
    auto arg = [&p](const char* name) { return p.count(name) ? p[name] : std::string(); };
    if (!p.count("service") != !p.count("required"))
        return zelvane::fail("remote: service=SCHEME://HOST and required=NAME,... go together");
    if (p.count("service"))
    {
        const std::string s = p["service"];
        const size_t sep = s.find("://");
        if (sep == std::string::npos || sep == 0 || sep + 3 == s.size())
            return zelvane::fail("remote: service=" + s + ": not SCHEME://HOST");
        service.serviceScheme = s.substr(0, sep);
        service.serviceHostName = s.substr(sep + 3);
        std::string names = p["required"];
        size_t start = 0;
        while (start <= names.size())
        {
            size_t end = names.find(',', start);
            if (end == std::string::npos)
                end = names.size();
            if (end > start)
                service.requiredCredentials.push_back(names.substr(start, end - start));
            start = end + 1;
        }
    }
    RVRepositoryAddress repo, maskedRepo;
    repo.storageService = maskedRepo.storageService = p.count("service") ? &service : nullptr;
    repo.credentials = &credentials;
    maskedRepo.credentials = &masked;
    repo.repositoryRootURI = maskedRepo.repositoryRootURI = arg("root");
    const bool tablet = arg("device") == "tablet";
    if (p.count("device") && !tablet && arg("device") != "phone")
        return zelvane::fail("remote: device=" + arg("device") + ": not phone or tablet");
    const RVServer& s = *server;
    using namespace RequestGenerationHelper;
    const std::u16string email = remoteUtf16(arg("email")), password = remoteUtf16(arg("password"));
    const std::string& action = args[0];
    std::string url;
    if (action == "service/list")
        url = URLStringToRepositoriesList(s);
    else if (action == "user/login")
        url = URLStringToSignInToAccountWithEmail(s, email, password);
    else if (action == "user/register")
    {
        url = URLStringToCreateUserAccountForEmail(s, email, password);
        // The signature of the device class asked for.
        const size_t key = url.rfind("&key=");
        url = url.substr(0, key) + "&key=" + SecretKeyForParams({email, password}, tablet);
    }
    else if (action == "service/login")
        url = URLStringToServiceLogin(s, service, credentials);
    else if (action == "explorer/root")
        url = URLStringToGetRootURIOfRepository(s, repo);
    else if (action == "explorer/info")
        url = URLStringToGetItemInfo(s, repo, arg("uri"));
    else if (action == "explorer/list")
        url = URLStringToGetDirectoryContentsInRepository(s, repo, arg("uri"));
    else if (action == "explorer/get")
        url = URLStringToDownloadItem(s, repo, arg("uri"));
    else if (action == "explorer/replace")
        url = URLStringToReplaceItem(s, repo, arg("uri"));
    else if (action == "explorer/delete")
        url = URLStringToDeleteItem(s, repo, arg("uri"));
    else if (action == "explorer/add")
        url = URLStringToUploadFileIntoRepository(s, repo, arg("uri"), remoteUtf16(arg("filename")));
    else if (action == "explorer/addfolder")
        url = URLStringToCreateDirectoryInRepository(s, repo, arg("uri"), remoteUtf16(arg("name")));
    else if (action == "explorer/rename")
        url = URLStringToRenameItem(s, repo, arg("uri"), remoteUtf16(arg("filename")));
    else if (action == "explorer/copy")
        url = URLStringToCopyFile(s, repo, arg("uri"), maskedRepo, arg("dest"));
    else if (action == "explorer/move")
        url = URLStringToMoveFile(s, repo, arg("uri"), maskedRepo, arg("dest"));
    else if (action == "explorer/search")
        url = URLStringToSearchFilesInRepository(s, repo, remoteUtf16(arg("name")), arg("next"));
    else if (action == "previewer/covers")
        url = URLStringToGetPreviewForList(s);
    else if (action == "previewer/inputtypes")
        url = URLStringToGetPreviewInputTypes(s);
    else if (action == "publisher/share")
    {
        const std::u16string token = remoteUtf16(arg("token"));
        url = requestURLStringForAction(s, "/publisher/share", nullptr, nullptr,
                                        {{"key", SecretKeyForParams({token}, tablet)}});
    }
    else
        return zelvane::fail("remote: unknown action " + action);
    std::printf("%s\n", maskedURL(url).c_str());
    return 0;
}

int runRemote(const std::vector<std::string>& args)
{
    std::string serverURL, config;
    size_t i = 0;
    while (i < args.size() && args[i].compare(0, 2, "--") == 0)
    {
        if (i + 1 >= args.size())
            return zelvane::fail(kRemoteUsage);
        if (args[i] == "--server")
            serverURL = args[i + 1];
        else if (args[i] == "--config")
            config = args[i + 1];
        else
            return zelvane::fail("remote: unknown option " + args[i] + "\n" + kRemoteUsage);
        i += 2;
    }
    if (i >= args.size())
        return zelvane::fail(kRemoteUsage);
    if (!config.empty())
    {
        RVServiceConfiguration::reload(config);
        if (!RVServiceConfiguration::shared().loaded)
            return zelvane::fail("remote: " + RVServiceConfiguration::shared().problem);
    }
    pf::Ref<RVServer> server;
    if (serverURL.empty())
        server = RVServer::defaultRVServerRef();
    else
    {
        const size_t sep = serverURL.find("://");
        std::string host = sep == std::string::npos ? std::string() : serverURL.substr(sep + 3);
        while (!host.empty() && host.back() == '/')
            host.pop_back();
        if (sep == std::string::npos || sep == 0 || host.empty() || host.find_first_of("/?#@ ") != std::string::npos)
            return zelvane::fail("remote: --server " + serverURL + ": not SCHEME://HOST[:PORT]");
        server = pf::make<RVServer>(remoteUtf16(host), remoteUtf16(serverURL.substr(0, sep)));
    }
    const std::string& command = args[i];
    const std::vector<std::string> rest(args.begin() + long(i) + 1, args.end());
    if (command == "signin")
        return remoteSignIn(server, rest);
    if (command == "url")
        return remoteURL(server, rest);
    return zelvane::fail("remote: unknown command " + command + "\n" + kRemoteUsage);
}

zelvane::VerbRegistrar remoteVerb({"remote", "[--server URL] [--config FILE] COMMAND ARGS",
                                   "signs in to the storage web service, or prints a request URL", runRemote});

} // namespace
