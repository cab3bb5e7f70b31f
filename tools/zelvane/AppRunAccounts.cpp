#include "tools/zelvane/AppRunAccounts.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/models/CachedStorageService.h"
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/models/RegistrationManager.h"
#include "apps/shell/models/RemoteRepositoriesManager.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "foundation/base/CsException.h"
#include "platform/store/PfPropertyList.h"
#include "platform/ui/PfImage.h"
#include "tools/zelvane/UiScriptLine.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

namespace zelvane {

namespace {

std::string accountsKind(const pf::Value& v)
{
    switch (v.kind())
    {
    case pf::Value::Kind::Dictionary:
    {
        std::string keys;
        for (const auto& e : v.dictionary())
            keys += (keys.empty() ? "" : " ") + shell_text::utf8(e.first);
        return "dictionary {" + keys + "}";
    }
    case pf::Value::Kind::Array: return "array of " + std::to_string(v.array().size());
    case pf::Value::Kind::String: return "string";
    case pf::Value::Kind::Data: return "data";
    case pf::Value::Kind::Null: return "none";
    default: return "value";
    }
}

} // namespace

struct AppRunAccounts::Impl : ZVKeyValueObserver,
                              RVStorageServicesUpdateObserver,
                              RegistrationManagerDelegate,
                              RepositoriesArrayObserver
{
    std::string home;
    std::function<void(const std::string&)> say;
    std::shared_ptr<RVServerAnswers> answers = std::make_shared<RVServerAnswers>();
    RVStorageServicesCatalogue* watched = nullptr;
    RepositoriesManager* watchedRepositories = nullptr;

    void repositoriesArrayAddedRepository(RepositoriesArray&, RVRepository& r, size_t index) override
    {
        say("repo added " + std::to_string(index) + " " + r.repositoryID());
    }
    void repositoriesArrayRemovedRepository(RepositoriesArray&, RVRepository& r, size_t index) override
    {
        say("repo removed " + std::to_string(index) + " " + r.repositoryID());
    }
    void repositoriesArrayMovedRepository(RepositoriesArray&, RVRepository&, size_t from, size_t to) override
    {
        say("repo moved " + std::to_string(from) + " " + std::to_string(to));
    }

    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        if (prior)
            return;
        say(std::string(keyPath) == RVStorageServicesCatalogueStorageServicesKeyPath ? "catalogue changed"
                                                                                     : "catalogue sharing changed");
    }
    void storageServicesUpdateStarted() override { say("catalogue update started"); }
    void storageServicesUpdateSucceeded() override { say("catalogue update succeeded"); }
    void storageServicesUpdateFailed(const ZVError& e) override
    {
        say("catalogue update failed " + e.domain + " " + std::to_string(e.code));
    }
    void storageServicesUpdateCancelled() override { say("catalogue update cancelled"); }
    void registrationRequestCompleteWithMessage(const std::optional<std::u16string>&) override { say("signin ok"); }
    void registrationRequestFailedWithError(const ZVError& e) override
    {
        say("signin failed " + e.domain + " " + std::to_string(e.code));
    }

    // The catalogue of the running process, watched from the first use.
    void watch()
    {
        RVStorageServicesCatalogue* c = RVStorageServicesCatalogue::sharedIfMade();
        if (c == watched)
            return;
        unwatch();
        if (c)
        {
            c->addKeyValueObserver(this);
            c->addUpdateObserver(this);
        }
        watched = c;
        RepositoriesManager* r = RepositoriesManager::sharedIfMade();
        if (r != watchedRepositories)
        {
            if (watchedRepositories)
                watchedRepositories->removeRepositoryObserver(this);
            if (r)
                r->addRepositoryObserver(this);
            watchedRepositories = r;
        }
    }
    void unwatch()
    {
        if (watchedRepositories && watchedRepositories == RepositoriesManager::sharedIfMade())
            watchedRepositories->removeRepositoryObserver(this);
        watchedRepositories = nullptr;
        if (watched && watched == RVStorageServicesCatalogue::sharedIfMade())
        {
            watched->removeKeyValueObserver(this);
            watched->removeUpdateObserver(this);
        }
        watched = nullptr;
    }

    std::string homeFile(ScriptLine& line, const std::string& relative)
    {
        std::stringstream parts(relative);
        std::string part;
        bool bad = relative.empty() || relative[0] == '/';
        while (std::getline(parts, part, '/'))
            bad = bad || part == "..";
        if (bad)
            line.error("'" + relative + "': give a path inside the application root");
        return home + "/" + relative;
    }

    std::vector<uint8_t> readFile(ScriptLine& line, const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            line.error("cannot read " + path.substr(home.size() + 1));
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() > pf::PropertyList::kMaxBinarySize)
            line.error(path.substr(home.size() + 1) + " is larger than 16 MiB");
        return bytes;
    }

    std::u16string word(ScriptLine& line, const char* what)
    {
        if (line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
            return line.text();
        return shell_text::utf16(line.next(what));
    }

    void keychain(ScriptLine& line)
    {
        const int what = line.choice("keychain command", {"set", "get", "del", "keys"});
        const std::u16string service = word(line, "service");
        if (what == 3)
        {
            const auto keys = KeychainUtils::allKeysForService(service);
            std::string out;
            for (const std::u16string& k : keys ? *keys : std::vector<std::u16string>())
                out += " " + shell_text::utf8(k);
            say("keychain keys " + shell_text::utf8(service) + ":" + (keys ? (out.empty() ? " (none)" : out) : " none"));
            return;
        }
        const std::u16string key = word(line, "key");
        ZVError error;
        if (what == 0)
        {
            const std::vector<uint8_t> bytes = readFile(line, homeFile(line, line.next("property list file")));
            pf::Value record;
            std::string why;
            try
            {
                record = pf::PropertyList::looksLikeBinaryPropertyList(bytes.data(), bytes.size())
                             ? pf::PropertyList::readBinary(bytes.data(), bytes.size(), &why)
                             : pf::PropertyList::read(bytes.data(), bytes.size(), &why);
            }
            catch (const CsException&)
            {
                line.error("not a property list: " + why);
            }
            const bool ok = KeychainUtils::storeKey(key, record, service, true, &error);
            say("keychain set " + shell_text::utf8(key) + (ok ? " ok" : " failed " + std::to_string(error.code)));
        }
        else if (what == 1)
        {
            const pf::Value record = KeychainUtils::propertiesForKey(key, service, &error);
            say("keychain get " + shell_text::utf8(key) + ": " + accountsKind(record) +
                (error.code ? " error " + std::to_string(error.code) : ""));
        }
        else
        {
            const bool ok = KeychainUtils::deleteItemForKey(key, service, &error);
            say("keychain del " + shell_text::utf8(key) + (ok ? " ok" : " failed " + std::to_string(error.code)));
        }
    }

    void server(ScriptLine& line)
    {
        if (!line.accept("answer"))
            line.error("server answer services FILE.plist|signin TOKEN|fail DOMAIN CODE|image PATH FILE.png");
        const int what = line.choice("answer", {"services", "signin", "fail", "image"});
        if (what == 0)
        {
            const std::string file = line.next("services file");
            const std::vector<uint8_t> bytes = readFile(line, homeFile(line, file));
            std::string why;
            auto services = RVServerAnswers::servicesFromPropertyList(bytes.data(), bytes.size(), &why);
            if (!services)
                line.error(file + ": " + why);
            say("server answer: " + std::to_string(services->size()) + " services");
            answers->answerServices(std::move(*services));
        }
        else if (what == 1)
        {
            std::u16string token = word(line, "token");
            answers->answerSignIn(token);
            shell_text::wipe(token);
            say("server answer: signin");
        }
        else if (what == 2)
        {
            const std::string domain = line.next("domain");
            const int code = line.integer("code", -100000, 100000);
            answers->answerFailure(domain, code);
            say("server answer: fail " + domain + " " + std::to_string(code));
        }
        else
        {
            const std::string path = line.next("server path");
            const std::string file = line.next("picture file");
            pf::ImageRef image = pf::Image::fromFile(homeFile(line, file));
            if (!image)
                line.error(file + ": not a picture");
            answers->answerImage(path, image);
            say("server answer: image " + path);
        }
    }

    // The account at an index of the repositories array (1 is the first).
    RVRemoteRepository& accountAt(ScriptLine& line, RepositoriesManager& repositories)
    {
        RemoteRepositoriesManager& remote = repositories.remoteRepositoriesManager();
        if (remote.repositoryCount() == 0)
            line.error("there is no account");
        const int index = line.integer("account index", 1, int(remote.repositoryCount()));
        return remote.repositoryAtIndex(size_t(index - 1));
    }

    // KEY=VALUE words: credentials, and "name" for the account's name.
    void readSettings(ScriptLine& line, RVCredentials& credentials, std::optional<std::u16string>& name)
    {
        while (line.more())
        {
            std::string word = line.next("KEY=VALUE");
            const size_t at = word.find('=');
            if (at == std::string::npos || at == 0)
                line.error("'" + word.substr(0, at) + "': give KEY=VALUE");
            const std::string key = word.substr(0, at);
            std::string value = word.substr(at + 1);
            // KEY="TEXT" comes as KEY= and the quoted text.
            if (value.empty() && line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
            {
                std::u16string text = line.text();
                value = shell_text::utf8(text);
                shell_text::wipe(text);
            }
            std::fill(word.begin(), word.end(), '\0');
            if (key == "RVAccountOrderingIndexKey" || key == "RVAccountStorageServiceKey" ||
                key == "RVAccountDescriptionKey")
                line.error("'" + key + "' is no credential");
            if (key == "name")
                name = shell_text::utf16(value);
            else
            {
                std::u16string& slot = credentials[key];
                shell_text::wipe(slot);
                slot = shell_text::utf16(value);
            }
            std::fill(value.begin(), value.end(), '\0');
        }
    }

    static std::string shown(const RVCredentials& credentials)
    {
        std::string out;
        for (const auto& c : credentials)
            out += " " + c.first + "=" +
                   (RemoteRepositoriesManager::credentialsKeyIsSecure(c.first) ? std::string("***")
                                                                               : shell_text::utf8(c.second));
        return out;
    }

    static void wipeAll(RVCredentials& credentials)
    {
        for (auto& c : credentials)
            shell_text::wipe(c.second);
        credentials.clear();
    }

    void account(ScriptLine& line)
    {
        RepositoriesManager& repositories = RepositoriesManager::sharedRepositoriesManager();
        watch();
        RemoteRepositoriesManager& remote = repositories.remoteRepositoriesManager();
        const int what = line.choice("account command", {"add", "edit", "move", "delete", "validate"});
        if (what == 0)
        {
            const std::string service = line.next("storage service");
            RVStorageServicesCatalogue* c = RVStorageServicesCatalogue::sharedIfMade();
            if (!c || !c->storageServiceForID(service))
                line.error("no service '" + service + "' in the catalogue");
            const std::u16string name = word(line, "account name");
            RVCredentials credentials;
            std::optional<std::u16string> renamed;
            readSettings(line, credentials, renamed);
            std::unique_ptr<RVRemoteRepositoryAccount> account = remote.createAccountForStorageService(service);
            if (!account)
                line.error("no random bytes for the account's ID");
            account->setDisplayName(renamed ? *renamed : name);
            account->setCredentials(credentials);
            const std::string listed = shown(credentials);
            wipeAll(credentials);
            RVRemoteRepository& added = remote.createRepositoryForAccount(*account);
            RVCredentials copy = *account->credentials();
            account->setCredentials(std::nullopt);
            wipeAll(copy);
            say("account " + std::to_string(remote.indexOfRepository(&added) + 1) + " " + added.repositoryID() + " " +
                service + listed);
        }
        else if (what == 1)
        {
            RVRemoteRepository& r = accountAt(line, repositories);
            RVCredentials credentials = r.credentials();
            std::optional<std::u16string> name;
            readSettings(line, credentials, name);
            if (name)
                r.setDisplayName(*name);
            r.setCredentials(credentials);
            say("account " + std::to_string(remote.indexOfRepository(&r) + 1) + " " + r.repositoryID() + " \"" +
                shell_text::utf8(r.displayName()) + "\"" + shown(credentials));
            wipeAll(credentials);
        }
        else if (what == 2)
        {
            const int count = int(remote.repositoryCount());
            if (count == 0)
                line.error("there is no account");
            const int from = line.integer("from index", 1, count);
            const int to = line.integer("to index", 1, count);
            remote.moveRepositoryFromIndex(size_t(from - 1), size_t(to - 1));
        }
        else if (what == 3)
            remote.removeRepository(&accountAt(line, repositories));
        else
        {
            RVRemoteRepository& r = accountAt(line, repositories);
            RVRemoteRepositoryAccount account = r.account();
            // As the account editor does: on a thread of its own.
            ZVError error;
            bool valid = false;
            std::thread worker([&] { valid = remote.validateAccount(account, &error); });
            worker.join();
            if (account.credentials())
            {
                RVCredentials copy = *account.credentials();
                account.setCredentials(std::nullopt);
                wipeAll(copy);
            }
            say(valid ? "account valid " + r.repositoryID()
                      : "account invalid " + r.repositoryID() + " " + error.domain + " " + std::to_string(error.code));
        }
    }

    void listRepositories(ScriptLine& line, bool byID)
    {
        RepositoriesManager& repositories = RepositoriesManager::sharedRepositoriesManager();
        watch();
        if (byID)
        {
            const std::string id = line.next("repository ID");
            RVRepository* r = repositories.repositoryForID(id);
            if (!r)
            {
                say("repo-id " + id + ": none");
                return;
            }
            const size_t index = repositories.indexOfRepository(r);
            say("repo-id " + id + ": " + (index == RepositoriesArray::kNotFound ? std::string("-") : std::to_string(index)) +
                " \"" + shell_text::utf8(r->displayName()) + "\"");
            return;
        }
        const std::vector<RVRepository*> all = repositories.allRepositories();
        say("repos " + std::to_string(all.size()));
        for (size_t i = 0; i < all.size(); ++i)
            say("  " + std::to_string(i) + " " + RepositoriesManager::shortNameOf(*all[i]) + " \"" +
                shell_text::utf8(all[i]->displayName()) + "\"");
    }

    void catalogue(ScriptLine& line)
    {
        RVStorageServicesCatalogue& c = RVStorageServicesCatalogue::sharedStorageServices();
        const int what = line.choice("catalogue command", {"list", "refresh", "retain", "release"});
        if (what == 0)
        {
            std::string ids;
            const auto list = c.storageServices();
            for (const auto& s : list)
                ids += " " + s->serviceID();
            say("services" + ids);
            for (const auto& s : list)
            {
                const CachedStorageService* r =
                    c.managedObjectContext()
                        ? c.managedObjectContext()->cachedStorageServiceForServiceID(shell_text::utf16(s->serviceID()))
                        : nullptr;
                say("  " + s->serviceID() + " position " + std::to_string(s->desiredPosition) +
                    (r ? " valid " + std::to_string(int(r->isValid)) + " uses " +
                             std::to_string(r->persistentRetainCount) + " icon " +
                             (r->cachedIconFilename ? *r->cachedIconFilename : std::string("-"))
                       : std::string(" uncached")));
            }
        }
        else if (what == 1)
        {
            if (c.asyncUpdateIsRunning())
                say("catalogue refresh running");
            else
                say(c.updateStorageServicesAsync() ? "catalogue refresh started" : "catalogue refresh not started");
        }
        else
        {
            const std::string id = line.next("service ID");
            const pf::Ref<RVStorageService> s = c.storageServiceForID(id);
            if (!s || !c.managedObjectContext() || !c.managedObjectContext()->cachedStorageServiceForServiceID(
                                                       shell_text::utf16(id)))
                line.error("no service '" + id + "' in the catalogue");
            if (what == 2)
                c.persistentRetain(*s);
            else
                c.persistentRelease(*s);
            say(std::string(what == 2 ? "retained " : "released ") + id);
        }
    }
};

AppRunAccounts::AppRunAccounts(std::string home, std::function<void(const std::string&)> say)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->home = std::move(home);
    m_impl->say = std::move(say);
    RVServerAnswers::install(m_impl->answers);
}

AppRunAccounts::~AppRunAccounts()
{
    m_impl->unwatch();
    RVServerAnswers::uninstall();
}

void AppRunAccounts::processEnded()
{
    m_impl->unwatch();
}

bool AppRunAccounts::command(const std::string& cmd, ScriptLine& line, bool running)
{
    static const char* const kCommands[] = {"keychain", "signin",  "signout", "guest",
                                            "server",   "catalogue", "account", "repos", "repo-id"};
    if (std::find(std::begin(kCommands), std::end(kCommands), cmd) == std::end(kCommands))
        return false;
    if (cmd != "server" && !running)
        line.error(cmd + " needs a running application (launch first)");
    m_impl->watch();
    if (cmd == "keychain")
        m_impl->keychain(line);
    else if (cmd == "server")
        m_impl->server(line);
    else if (cmd == "catalogue")
        m_impl->catalogue(line);
    else if (cmd == "account")
        m_impl->account(line);
    else if (cmd == "repos" || cmd == "repo-id")
        m_impl->listRepositories(line, cmd == "repo-id");
    else if (cmd == "signin")
    {
        const std::u16string login = m_impl->word(line, "login");
        std::u16string password = m_impl->word(line, "password");
        RegistrationManager& manager = RegistrationManager::sharedRegistrationManager();
        manager.signInWithUserLogin(login, password);
        shell_text::wipe(password);
        m_impl->say("password set");
        m_impl->say(manager.signInWithDelegate(m_impl.get()) ? "signin started" : "signin not started");
    }
    else
    {
        RegistrationManager& manager = RegistrationManager::sharedRegistrationManager();
        if (cmd == "signout")
            manager.signOut();
        else
            manager.signInAsGuest();
        m_impl->say(cmd == "signout" ? "signed out" : "guest");
    }
    return true;
}

} // namespace zelvane
