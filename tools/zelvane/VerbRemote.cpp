// zelvane remote [--server URL] [--config FILE] COMMAND: talks to the
// storage web service through the client's server object.
//   signin EMAIL --password-file F   signs in on the run loop and prints
//                                    "token OK" (never the token) or
//                                    "failed DOMAIN CODE "reason"";
//   url ACTION [NAME=VALUE...]       prints the URL a builder makes for the
//                                    action, credentials shown as ***.
//   services                         the catalogue: one line per service;
//   validate | root | ls URI | info URI | get URI LOCALFILE |
//   mkdir PARENT NAME | rename URI NAME | rm URI | cp URI FOLDER |
//   mv URI FOLDER | put LOCALFILE FOLDER NAME | replace URI LOCALFILE |
//   search TEXT                      one request of the account that
//                                    --account FILE describes, its reports
//                                    printed as zelvane repo prints them
//                                    (a search's batches "batch N items");
//   share --service ID FILE... --to ADDRESS... [--start ISO] [--end ISO]
//         [--comment TEXT]           publishes local files (paths) and
//                                    documents of the account ("remote:URI")
//                                    through the sharing service ID with the
//                                    account's credentials;
//   previews --size WxH --out DIR URI...  the documents' previews through the
//                                    server's preview queue (batches of the
//                                    service's previewer): "URI WxH" and
//                                    DIR/NAME.png, or "URI failed DOMAIN CODE".
// --server names the service (scheme://host[:port]; default the client's
// default server), --config the file of signing constants, --account a file
// (mode 0600, refused otherwise) of lines "service=ID", "login=EMAIL",
// "password=PW" (the web service's sign-in) and "cred.NAME=VALUE" (the
// storage service's credentials). No output holds a query's credentials;
// errors name method, host and path only.
#include "apps/kit/images/ImageOp.h"
#include "apps/shell/models/RegistrationManager.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVStorageServicesRequest.h"
#include "platform/network/PfJson.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVPublisherShareRequest.h"
#include "apps/storage-client/server/RVServerRequest.h"
#include "apps/storage-client/server/RVSignInRequest.h"
#include "apps/storage-client/server/StrongURLEncoding.h"
#include "platform/foundation/PlatformDate.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfImage.h"

#include "tools/zelvane/RemoteAccountFile.h"
#include "tools/zelvane/RepoReport.h"
#include "tools/zelvane/Verb.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

const char* const kRemoteUsage =
    "usage: zelvane remote [--server URL] [--config FILE] [--account FILE] (signin EMAIL --password-file F | url "
    "ACTION [NAME=VALUE...] | services | validate | root | ls URI | info URI | get URI LOCALFILE | mkdir PARENT NAME | "
    "rename URI NAME | rm URI | cp URI FOLDER | mv URI FOLDER | put LOCALFILE FOLDER NAME | replace URI LOCALFILE | "
    "search TEXT | share --service ID FILE... --to ADDRESS... [--start ISO] [--end ISO] [--comment TEXT] | "
    "previews --size WxH --out DIR URI...)";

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
    static RegistrationManager manager(RegistrationManager::Storage::MemoryOnly); // outlives the server's use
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

// Turns the main loop until the waiter's request ended (bounded).
template <class W> bool remoteWait(const W& waiter)
{
    for (int turn = 0; turn < 200000 && !waiter->ended; ++turn)
        pf::RunLoop::main().runOnce(0.05);
    return waiter->ended;
}

// The catalogue; none after printing the failure.
std::optional<std::vector<pf::Ref<RVStorageService>>> remoteServices(const pf::Ref<RVServer>& server)
{
    auto waiter = pf::make<SignInWaiter>();
    pf::Ref<RVServerRequest> request = server->requestStorageServiceList(waiter, nullptr);
    if (!remoteWait(waiter))
    {
        request->abort();
        std::printf("failed RVServerConnectErrorDomain -1 \"The request did not end\"\n");
        return std::nullopt;
    }
    auto result = std::dynamic_pointer_cast<RVStorageServicesResult>(request->response());
    if (waiter->failed || !result)
    {
        std::printf("%s\n", remoteFailureLine(waiter->error).c_str());
        return std::nullopt;
    }
    return result->storageServices;
}

// Reads the account file; false after printing why.
bool readRemoteAccount(const std::string& path, RemoteAccountFile& out)
{
    std::string why;
    if (!readRemoteAccountFile(path, out, &why))
    {
        zelvane::fail("remote: " + path + ": " + why);
        return false;
    }
    return true;
}

// An item standing for a URI of the account (a folder or file to act on).
pf::Ref<RVRemoteRepositoryItem> remoteItem(RVRemoteRepository& repository, const std::string& uri)
{
    pf::Value::Dictionary d;
    d[u"uri"] = pf::Value(remoteUtf16(uri));
    const size_t slash = uri.find_last_of('/', uri.size() > 1 ? uri.size() - 2 : 0);
    if (uri != "/" && slash != std::string::npos)
        d[u"parent"] = pf::Value(remoteUtf16(slash == 0 ? std::string("/") : uri.substr(0, slash)));
    return pf::make<RVRemoteRepositoryItem>(&repository, pf::Value(std::move(d)));
}

struct RemoteShareArguments
{
    std::string service;
    std::vector<std::string> files;
    std::vector<std::u16string> to;
    std::optional<double> start, end;
    std::u16string comment;
    bool hasComment = false;
};

// The arguments of share; false after printing why.
bool readShareArguments(const std::vector<std::string>& args, RemoteShareArguments& out)
{
    std::vector<std::string>* list = &out.files;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a == "--to")
        {
            list = nullptr;
            continue;
        }
        if (a == "--service" || a == "--start" || a == "--end" || a == "--comment")
        {
            if (i + 1 >= args.size())
                return zelvane::fail(kRemoteUsage) && false;
            const std::string& v = args[++i];
            bool ok = false;
            const std::u16string v16 = remoteUtf16(v, &ok);
            if (!ok)
                return zelvane::fail("remote: " + a + ": not UTF-8 text") && false;
            if (a == "--service")
                out.service = v;
            else if (a == "--comment")
                out.comment = v16, out.hasComment = true;
            else
            {
                const auto date = zvplatform::PlatformDate::dateFromISO8601String(zvplatform::PlatformString(v16));
                if (!date)
                    return zelvane::fail("remote: " + a + " " + v + ": not an ISO 8601 time (2011-05-20T14:30:00Z)") &&
                           false;
                (a == "--start" ? out.start : out.end) = date->timeIntervalSince1970();
            }
            list = &out.files;
            continue;
        }
        if (a.compare(0, 2, "--") == 0)
            return zelvane::fail("remote: share: unknown option " + a) && false;
        if (list)
            list->push_back(a);
        else
        {
            bool ok = false;
            out.to.push_back(remoteUtf16(a, &ok));
            if (!ok)
                return zelvane::fail("remote: " + a + ": not UTF-8 text") && false;
        }
    }
    if (out.service.empty() || out.files.empty())
        return zelvane::fail("remote: share needs --service ID and at least one file\n" + std::string(kRemoteUsage)) &&
               false;
    return true;
}

struct RemotePreviewArguments
{
    uint32_t width = 0, height = 0;
    std::string out;
    std::vector<std::string> uris;
};

bool readPreviewArguments(const std::vector<std::string>& rest, RemotePreviewArguments& out)
{
    for (size_t i = 0; i < rest.size(); ++i)
    {
        if (rest[i] == "--size" && i + 1 < rest.size())
        {
            const std::string& t = rest[++i];
            const size_t x = t.find('x');
            char* end = nullptr;
            const long w = x == std::string::npos ? 0 : std::strtol(t.c_str(), &end, 10);
            const bool wOk = x != std::string::npos && end == t.c_str() + x;
            const long h = wOk ? std::strtol(t.c_str() + x + 1, &end, 10) : 0;
            if (!wOk || *end || w < 1 || h < 1 || w > 4096 || h > 4096)
                return zelvane::fail("remote: bad size " + t + " (WxH, 1 to 4096 each)") && false;
            out.width = uint32_t(w), out.height = uint32_t(h);
        }
        else if (rest[i] == "--out" && i + 1 < rest.size())
            out.out = rest[++i];
        else if (!rest[i].empty() && rest[i][0] == '/')
            out.uris.push_back(rest[i]);
        else
            return zelvane::fail(kRemoteUsage) && false;
    }
    if (!out.width || out.out.empty() || out.uris.empty())
        return zelvane::fail("remote: previews needs --size WxH, --out DIR and at least one URI") && false;
    std::set<std::string> names;
    for (const std::string& uri : out.uris)
    {
        const std::string name = uri.substr(uri.rfind('/') + 1);
        if (name.empty() || name == "." || name == ".." || !names.insert(name).second)
            return zelvane::fail("remote: " + uri + ": no file name of its own to write the preview under") && false;
    }
    return zelvane::ensureFolder(out.out);
}

// The reports of the preview requests, by URI.
class RemotePreviewCollector : public RVRequestDelegate
{
public:
    struct Outcome
    {
        bool ended = false, ok = false, cancelled = false;
        ZVError error;
        pf::ImageRef image;
    };
    std::map<const RVRequest*, Outcome> outcomes;
    size_t ends = 0;
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        Outcome& o = end(r);
        o.ok = true;
        o.image = r.imageResponse();
    }
    void requestFailed(RVRequest& r, const ZVError& e, const pf::Ref<pf::Object>&) override { end(r).error = e; }
    void requestCancelled(RVRequest& r, const pf::Ref<pf::Object>&) override { end(r).cancelled = true; }

private:
    Outcome& end(RVRequest& r)
    {
        Outcome& o = outcomes[&r];
        if (!o.ended)
            ++ends;
        o.ended = true;
        return o;
    }
};

int remotePreviews(RVRemoteRepository& repository, const RemotePreviewArguments& args)
{
    auto collector = pf::make<RemotePreviewCollector>();
    std::vector<std::pair<std::string, pf::Ref<RVRequest>>> requests;
    ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    for (const std::string& uri : args.uris)
    {
        // The type from the name's extension, as the service would list it.
        pf::Value::Dictionary d;
        d[u"uri"] = pf::Value(remoteUtf16(uri));
        d[u"name"] = pf::Value(remoteUtf16(uri.substr(uri.rfind('/') + 1)));
        const size_t dot = uri.rfind('.');
        const std::string type = dot == std::string::npos || dot < uri.rfind('/')
                                     ? std::string()
                                     : types.preferredTypeForTag(uri.substr(dot + 1), kUTTagClassFilenameExtension);
        const std::string mime = type.empty() ? std::string() : types.preferredTagForType(type, kUTTagClassMIMEType);
        if (!mime.empty())
            d[u"type"] = pf::Value(remoteUtf16(mime));
        auto item = pf::make<RVRemoteRepositoryItem>(&repository, pf::Value(std::move(d)));
        requests.push_back({uri, repository.requestPreviewForItem(item, float(args.width), float(args.height),
                                                                  collector, nullptr)});
    }
    for (int turn = 0; turn < 200000 && collector->ends < requests.size(); ++turn)
        pf::RunLoop::main().runOnce(0.05);
    int status = 0;
    for (const auto& r : requests)
    {
        const auto it = collector->outcomes.find(r.second.get());
        if (it == collector->outcomes.end())
        {
            std::printf("%s failed RVServerConnectErrorDomain -1\n", r.first.c_str());
            status = zelvane::kExitFailure;
            continue;
        }
        const RemotePreviewCollector::Outcome& o = it->second;
        if (o.ok && o.image)
        {
            const std::string path = args.out + "/" + r.first.substr(r.first.rfind('/') + 1) + ".png";
            ORX::SaveFailure failure;
            if (!writeImagePng(o.image, path, &failure))
                return failure ? zelvane::failWrite(path, failure) : zelvane::fail("remote: " + path + ": cannot write");
            std::printf("%s %dx%d\n", r.first.c_str(), o.image->bitmap()->width(), o.image->bitmap()->height());
        }
        else if (o.ok)
        {
            std::printf("%s none\n", r.first.c_str());
            status = zelvane::kExitFailure;
        }
        else if (o.cancelled)
        {
            std::printf("%s cancelled\n", r.first.c_str());
            status = zelvane::kExitFailure;
        }
        else
        {
            std::printf("%s failed %s %lld\n", r.first.c_str(), o.error.domain.empty() ? "-" : o.error.domain.c_str(),
                        static_cast<long long>(o.error.code));
            status = zelvane::kExitFailure;
        }
    }
    return status;
}

int remoteAccountCommand(const pf::Ref<RVServer>& server, const std::string& accountFile, const std::string& command,
                         const std::vector<std::string>& rest)
{
    static const std::map<std::string, size_t> arity = {
        {"validate", 0}, {"root", 0}, {"ls", 1}, {"info", 1},    {"get", 2},     {"mkdir", 2},  {"rename", 2},
        {"rm", 1},       {"cp", 2},   {"mv", 2}, {"put", 3},     {"replace", 2}, {"search", 1}, {"share", 0},
        {"previews", 0}};
    auto known = arity.find(command);
    if (known == arity.end())
        return zelvane::fail("remote: unknown command " + command + "\n" + kRemoteUsage);
    if (command != "share" && command != "previews" && rest.size() != known->second)
        return zelvane::fail(kRemoteUsage);
    RemotePreviewArguments previewArgs;
    if (command == "previews" && !readPreviewArguments(rest, previewArgs))
        return zelvane::kExitFailure;
    RemoteShareArguments shareArgs;
    if (command == "share" && !readShareArguments(rest, shareArgs))
        return zelvane::kExitFailure;
    if (accountFile.empty())
        return zelvane::fail("remote: " + command + " needs --account FILE");
    RemoteAccountFile file;
    if (!readRemoteAccount(accountFile, file))
        return zelvane::kExitFailure;
    static RegistrationManager manager(RegistrationManager::Storage::MemoryOnly); // outlives the server's use
    manager.signInWithUserLogin(file.login, file.password);
    std::fill(file.password.begin(), file.password.end(), u'\0');
    server->setCredentialsManager(&manager);
    const auto services = remoteServices(server);
    if (!services)
        return zelvane::kExitFailure;
    pf::Ref<RVStorageService> service, sharing;
    for (const auto& s : *services)
    {
        if (s->serviceID() == file.service)
            service = s;
        if (s->serviceID() == shareArgs.service)
            sharing = s;
    }
    if (!service)
        return zelvane::fail("remote: the service list has no storage service " + file.service);
    if (command == "share" && (!sharing || !sharing->isSharingAvailable()))
        return zelvane::fail("remote: the service list has no sharing service " + shareArgs.service);
    const RVCredentials shareCredentials = file.credentials;
    RVRemoteRepositoryAccount account(RVRemoteRepositoryAccount::newAccount(file.service).repositoryID(),
                                      file.service);
    account.setCredentials(file.credentials);
    account.setDisplayName(service->name);
    RVRemoteRepository repository(server, service, account);
    for (auto& c : file.credentials)
        std::fill(c.second.begin(), c.second.end(), u'\0');

    if (command == "validate" || command == "root")
    {
        ZVError error;
        pf::Ref<RVRepositoryItem> root;
        const bool ok = command == "validate" ? repository.validateReturningError(&error)
                                              : bool(root = repository.requestRootItemSyncReturningError(&error));
        if (!ok)
        {
            std::printf("failed %s\n", repoFailureLine(error).c_str());
            return zelvane::kExitFailure;
        }
        if (root)
            std::printf("completed item %s\n", repoItemLine(*root).c_str());
        else
            std::printf("valid\n");
        return 0;
    }
    auto nameOf = [&](const std::string& name, std::u16string& out) {
        bool ok = false;
        out = remoteUtf16(name, &ok);
        if (!ok || out.empty())
            zelvane::fail("remote: " + name + ": not UTF-8 text");
        return ok && !out.empty();
    };
    auto printer = pf::make<RepoPrinter>();
    pf::Ref<RVRequest> request;
    std::u16string name;
    if (command == "ls")
        request = repository.requestContentsOfDirectory(remoteItem(repository, rest[0]), printer, nullptr);
    else if (command == "info")
        request = repository.requestItemAtURI(rest[0], printer, nullptr);
    else if (command == "get")
    {
        // The size drives the progress lines: the item's description first.
        auto info = pf::make<SignInWaiter>();
        pf::Ref<RVRequest> described = repository.requestItemAtURI(rest[0], info, nullptr);
        remoteWait(info);
        pf::Ref<RVRepositoryItem> item = described->repositoryItemResponse();
        if (info->failed || !item)
        {
            std::printf("failed %s\n", repoFailureLine(info->error).c_str());
            return zelvane::kExitFailure;
        }
        // The download names its file by URL: a relative path is taken from
        // the working folder, as the command line means it.
        std::string local = rest[1];
        if (local.empty() || local[0] != '/')
            local = std::filesystem::current_path().string() + "/" + local;
        request = repository.requestDownloadItem(item, local, printer, nullptr);
    }
    else if (command == "mkdir")
    {
        if (!nameOf(rest[1], name))
            return zelvane::kExitFailure;
        request = repository.requestCreateDirectoryNamed(name, remoteItem(repository, rest[0]), printer, nullptr);
    }
    else if (command == "rename")
    {
        if (!nameOf(rest[1], name))
            return zelvane::kExitFailure;
        request = repository.requestRenameItem(remoteItem(repository, rest[0]), name, printer, nullptr);
    }
    else if (command == "rm")
        request = repository.requestDeleteItem(remoteItem(repository, rest[0]), printer, nullptr);
    else if (command == "put" || command == "replace")
    {
        // The type from the name's extension.
        const std::string named = command == "put" ? rest[2] : rest[0].substr(rest[0].rfind('/') + 1);
        const size_t dot = named.rfind('.');
        ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
        const std::string type = dot == std::string::npos
                                     ? std::string()
                                     : types.preferredTypeForTag(named.substr(dot + 1), kUTTagClassFilenameExtension);
        if (command == "put")
        {
            if (!nameOf(rest[2], name))
                return zelvane::kExitFailure;
            request =
                repository.requestAddFileAtPath(rest[0], remoteItem(repository, rest[1]), name, type, printer, nullptr);
        }
        else
        {
            // The item's own description names the file sent.
            auto info = pf::make<SignInWaiter>();
            pf::Ref<RVRequest> described = repository.requestItemAtURI(rest[0], info, nullptr);
            remoteWait(info);
            pf::Ref<RVRepositoryItem> item = described->repositoryItemResponse();
            if (info->failed || !item)
            {
                std::printf("failed %s\n", repoFailureLine(info->error).c_str());
                return zelvane::kExitFailure;
            }
            request = repository.requestReplaceItem(item, rest[1], type, printer, nullptr);
        }
    }
    else if (command == "search")
    {
        if (!nameOf(rest[0], name))
            return zelvane::kExitFailure;
        request = repository.requestSearchForKeywordsInName(name, printer, nullptr);
    }
    else if (command == "share")
    {
        std::vector<pf::Ref<RVRepositoryItem>> items;
        std::vector<std::unique_ptr<RVLocalRepository>> folders;
        for (const std::string& f : shareArgs.files)
        {
            if (f.compare(0, 7, "remote:") == 0)
            {
                items.push_back(remoteItem(repository, f.substr(7)));
                continue;
            }
            // A local file as an item of a repository over its folder.
            const size_t slash = f.rfind('/');
            const std::string dir = slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : f.substr(0, slash);
            folders.push_back(std::make_unique<RVLocalRepository>("share-" + std::to_string(folders.size()), dir));
            ZVError why;
            pf::Ref<RVRepositoryItem> item = folders.back()->itemAtRelativePath("/" + f.substr(slash + 1), &why);
            if (!item || item->isDirectory())
                return zelvane::fail("remote: " + f + ": " + (item ? std::string("a folder") : repoFailureLine(why)));
            items.push_back(item);
        }
        auto info = pf::make<RVShareInfo>();
        info->toAddresses = shareArgs.to;
        if (shareArgs.start)
            info->inviteStart = *shareArgs.start;
        if (shareArgs.end)
            info->inviteEnd = *shareArgs.end;
        if (shareArgs.hasComment)
            info->comment = shareArgs.comment;
        request = server->requestPublisherShareForService(sharing, shareCredentials, items, info, printer, nullptr);
        if (!remoteWait(printer))
        {
            request->cancel();
            std::printf("failed RVServerConnectErrorDomain -1 \"The request did not end\"\n");
            return zelvane::kExitFailure;
        }
        return printer->failed ? zelvane::kExitFailure : 0;
    }
    else if (command == "previews")
        return remotePreviews(repository, previewArgs);
    else if (command == "cp")
        request = repository.requestCopyItem(remoteItem(repository, rest[0]), remoteItem(repository, rest[1]), printer,
                                             nullptr);
    else
        request = repository.requestMoveItem(remoteItem(repository, rest[0]), remoteItem(repository, rest[1]), printer,
                                             nullptr);
    if (!remoteWait(printer))
    {
        request->cancel();
        std::printf("failed RVServerConnectErrorDomain -1 \"The request did not end\"\n");
        return zelvane::kExitFailure;
    }
    return printer->failed ? zelvane::kExitFailure : 0;
}

int runRemote(const std::vector<std::string>& args)
{
    std::string serverURL, config, accountFile;
    size_t i = 0;
    while (i < args.size() && args[i].compare(0, 2, "--") == 0)
    {
        if (i + 1 >= args.size())
            return zelvane::fail(kRemoteUsage);
        if (args[i] == "--server")
            serverURL = args[i + 1];
        else if (args[i] == "--config")
            config = args[i + 1];
        else if (args[i] == "--account")
            accountFile = args[i + 1];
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
    if (command == "services")
    {
        if (!rest.empty())
            return zelvane::fail(kRemoteUsage);
        const auto services = remoteServices(server);
        if (!services)
            return zelvane::kExitFailure;
        for (const auto& s : *services)
            std::printf("service %s %u \"%s\" %s://%s explore=%s share=%s\n", s->serviceID().c_str(),
                        s->desiredPosition, remoteUtf8(s->name).c_str(), s->serviceScheme.c_str(),
                        s->serviceHostName.c_str(), s->isExploreAvailable() ? "yes" : "no",
                        s->isSharingAvailable() ? "yes" : "no");
        return 0;
    }
    return remoteAccountCommand(server, accountFile, command, rest);
}

zelvane::VerbRegistrar remoteVerb({"remote", "[--server URL] [--config FILE] COMMAND ARGS",
                                   "signs in to the storage web service, prints a request URL or the services, or runs a request of an "
                                   "account",
                                   runRemote});

} // namespace
