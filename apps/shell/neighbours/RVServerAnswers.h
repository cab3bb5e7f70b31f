#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/storage-client/model/RVRequest.h"

class RVServer;
class RVStorageService;

// The storage service's scripted answers (app-run and the tests; no socket
// is opened). While a set is installed, the catalogue's list and image
// requests and the sign-in's requests go to it in place of the server.
// A list or sign-in request takes the next answer given for its kind (or
// the next failure); without one it waits until one is given. An image
// request takes the picture given for its path, else fails. Every answer
// is reported on a later turn of the main run loop. Main thread.
class RVServerAnswers
{
public:
    static constexpr size_t kMaxScriptedServices = 100000;
    // The entry function of the scripted services list: a property list
    // (XML or binary, at most 16 MiB) holding an array of dictionaries, one
    // per service, keyed as the service's fields: "serviceID" (required, a
    // string), "name", "desiredPosition", "serviceScheme",
    // "serviceHostName", "messageSetup", "maxItemsOnUpload",
    // "maxShareMessageLength", "bannerInfo", "iconInfo", "learnMoreInfo",
    // "acceptableUTIsAndSizes" (dictionaries), "serviceActions",
    // "guestActions", "requiredCredentials" (arrays of strings),
    // "metaDataOnUpload" (array), "sharingOptions" and
    // "guestSharingOptions" (dictionaries of the options' fields). A member
    // of another kind is left unset; none, with the reason, for data that is
    // no such list or holds more than kMaxScriptedServices entries.
    static std::optional<std::vector<pf::Ref<RVStorageService>>> servicesFromPropertyList(const uint8_t* data,
                                                                                           size_t size,
                                                                                           std::string* why);

    static RVServerAnswers* installed();
    static void install(const std::shared_ptr<RVServerAnswers>& answers);
    static void uninstall();

    void answerServices(std::vector<pf::Ref<RVStorageService>> services);
    void answerSignIn(const std::u16string& token, const std::u16string& message = std::u16string());
    void answerFailure(const std::string& domain, int64_t code);
    void answerImage(const std::string& path, pf::ImageRef image);
    // The check of an account's credentials, at once on the calling thread
    // (a worker's, while the main thread waits for it): the next sign-in
    // answer validates, the next failure is the error; with none given the
    // account is not valid ("RVServerAnswers" -1). Asked as "validate
    // SERVICE".
    bool validateSync(const std::string& serviceID, ZVError* error);
    // Requests waiting for an answer.
    size_t waitingRequests() const { return m_waiting.size(); }
    // What the requests asked for, in order ("services", "signin LOGIN",
    // "create LOGIN", "image PATH"); never a password.
    const std::vector<std::string>& asked() const { return m_asked; }

    pf::Ref<RVRequest> requestStorageServiceList(const pf::Ref<RVRequestDelegate>& delegate,
                                                 const pf::Ref<pf::Object>& info);
    pf::Ref<RVRequest> requestSignIn(const std::u16string& login, bool createAccount,
                                     const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info);
    pf::Ref<RVRequest> requestImageAtPath(const std::string& path, const pf::Ref<RVRequestDelegate>& delegate,
                                          const pf::Ref<pf::Object>& info);

    class Request;

private:
    struct Answer
    {
        enum Kind
        {
            Services,
            SignIn,
            Failure,
        } kind;
        std::vector<pf::Ref<RVStorageService>> services;
        std::u16string token;
        std::u16string message;
        ZVError error;
    };
    void match();
    void deliver(const pf::Ref<Request>& request, const Answer& answer);
    std::deque<Answer> m_answers;
    std::deque<pf::Ref<Request>> m_waiting;
    std::map<std::string, pf::ImageRef> m_images;
    std::vector<std::string> m_asked;
};

// The response of a scripted sign-in: the token and the message.
class RVSignInAnswer : public pf::Object
{
public:
    RVSignInAnswer(std::u16string t, std::u16string m) : token(std::move(t)), message(std::move(m)) {}
    ~RVSignInAnswer() override;
    std::u16string token;
    std::u16string message;
};

// What the shell's models ask of the storage service: the installed
// answers when there are, else the server.
namespace RVServerAccess {
bool isReachable(RVServer& server);
pf::Ref<RVRequest> requestStorageServiceList(RVServer& server, const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info);
// password: the digest the service expects.
pf::Ref<RVRequest> requestSignIn(RVServer& server, const std::u16string& login, const std::u16string& password,
                                 bool createAccount, const pf::Ref<RVRequestDelegate>& delegate,
                                 const pf::Ref<pf::Object>& info);
pf::Ref<RVRequest> requestImageAtPath(RVServer& server, const std::string& path,
                                      const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info);
// The token and message of a completed sign-in's response (either form).
bool signInResponse(const RVRequest& request, std::u16string& token, std::u16string& message);
} // namespace RVServerAccess
