/*
 * Pairs scripted answers with the shell's service requests, and routes those requests to the
 * installed set or, without one, to the real server. Requests and answers wait in two queues;
 * match() runs whenever either grows and hands each pair to deliver(), which reports on a later
 * run loop turn. Image requests bypass the queues and look up a picture by path, while
 * validateSync() takes an answer directly and returns at once. A property list reader builds the
 * service objects that such a script can offer.
 */
#include "apps/shell/neighbours/RVServerAnswers.h"

#include "apps/shell/app/ShellText.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVSignInRequest.h"
#include "apps/storage-client/server/RVStorageServicesRequest.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfPropertyList.h"

#include <algorithm>

// A request the answers hold until one is given; cancelling it takes it
// out of the queue and reports on the next turn.
class RVServerAnswers::Request : public RVRequest
{
public:
    Request(Answer::Kind k, const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
        : RVRequest(delegate, info), kind(k)
    {
    }
    void cancel() override
    {
        // A second cancel, or one after the end, must not post another report.
        if (isCanceled() || hasEnded())
            return;
        RVRequest::cancel();
        // Leaving the queue keeps match() from spending an answer on a cancelled request. A
        // request already matched is no longer in the queue; there the check in deliver() discards
        // the answer instead.
        if (RVServerAnswers* answers = RVServerAnswers::installed())
        {
            auto& w = answers->m_waiting;
            w.erase(std::remove_if(w.begin(), w.end(), [this](const pf::Ref<Request>& r) { return r.get() == this; }),
                    w.end());
        }
        // The captured reference keeps the request alive until the report has been made, even if
        // the caller lets go of it now.
        pf::Ref<RVRequest> self = std::static_pointer_cast<RVRequest>(shared_from_this());
        pf::RunLoop::main().perform([self] { self->notifyDelegateThatRequestCancelled(); });
    }
    Answer::Kind kind;
};

namespace {

using ValueKind = pf::Value::Kind;

std::optional<pf::Value::Dictionary> answersDictionary(const pf::Value& v)
{
    return v.kind() == ValueKind::Dictionary ? std::optional<pf::Value::Dictionary>(v.dictionary()) : std::nullopt;
}

// All or nothing: one element that is not a string voids the whole list. An empty array gives an
// empty list, which is distinct from none.
std::optional<std::vector<std::string>> answersStrings(const pf::Value& v)
{
    if (v.kind() != ValueKind::Array)
        return std::nullopt;
    std::vector<std::string> out;
    for (const pf::Value& e : v.array())
    {
        if (e.kind() != ValueKind::String)
            return std::nullopt;
        out.push_back(shell_text::utf8(e.string()));
    }
    return out;
}

// Clamps to the unsigned 32-bit range: 5000000000 becomes 4294967295, while -3 or a value that is
// not an integer becomes 0.
uint32_t answersNumber(const pf::Value& v)
{
    if (v.kind() != ValueKind::Integer || v.toInt() < 0)
        return 0;
    return v.toInt() > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(v.toInt());
}

std::u16string answersText(const pf::Value& v)
{
    return v.kind() == ValueKind::String ? v.string() : std::u16string();
}

pf::Ref<RVStorageServiceSharingOptions> answersOptions(const pf::Value& v)
{
    if (v.kind() != ValueKind::Dictionary)
        return nullptr;
    auto o = pf::make<RVStorageServiceSharingOptions>();
    // Levels run from 0 to 2. Anything else, such as 3, -1 or a string, falls back to 0 so that
    // the cast yields a level in that range.
    auto level = [&v](const char16_t* key) {
        const int64_t n = v[key].kind() == ValueKind::Integer ? v[key].toInt() : 0;
        return RVSharingOptionLevel(n >= 0 && n <= 2 ? n : 0);
    };
    o->sender = level(u"sender");
    o->recipientsMessage = level(u"recipientsMessage");
    o->recipientsInvite = level(u"recipientsInvite");
    // Only the integer 1 selects the automatic password; a boolean true does not.
    o->password = v[u"password"].kind() == ValueKind::Integer && v[u"password"].toInt() == 1 ? RVSharingPasswordAuto
                                                                                               : RVSharingPasswordNone;
    o->recipientsRequired = v[u"recipientsRequired"].toBool();
    o->canShareFolders = v[u"canShareFolders"].toBool();
    o->recipientsCondition = answersDictionary(v[u"recipientsCondition"]);
    if (v[u"privacy"].kind() == ValueKind::Array)
        o->privacy = v[u"privacy"].array();
    return o;
}

// The shared pointer is created on first use and keeps the installed set alive between requests.
std::shared_ptr<RVServerAnswers>& answersSlot()
{
    static std::shared_ptr<RVServerAnswers> slot;
    return slot;
}

} // namespace

std::optional<std::vector<pf::Ref<RVStorageService>>> RVServerAnswers::servicesFromPropertyList(const uint8_t* data,
                                                                                                 size_t size,
                                                                                                 std::string* why)
{
    pf::Value list;
    try
    {
        // Checked before either reader runs, so an oversized list is refused without being parsed.
        if (size > pf::PropertyList::kMaxBinarySize)
        {
            if (why)
                *why = "the list is larger than 16 MiB";
            return std::nullopt;
        }
        list = pf::PropertyList::looksLikeBinaryPropertyList(data, size) ? pf::PropertyList::readBinary(data, size, why)
                                                                         : pf::PropertyList::read(data, size, why);
    }
    catch (const CsException&)
    {
        return std::nullopt;
    }
    if (list.kind() != ValueKind::Array || list.array().size() > kMaxScriptedServices)
    {
        if (why)
            *why = list.kind() != ValueKind::Array ? "not an array of services" : "too many services";
        return std::nullopt;
    }
    std::vector<pf::Ref<RVStorageService>> out;
    for (const pf::Value& entry : list.array())
    {
        // One bad entry rejects the whole list, and the services built so far are dropped. The
        // other members are optional and fall back to empty, zero or unset.
        if (entry.kind() != ValueKind::Dictionary || entry[u"serviceID"].kind() != ValueKind::String)
        {
            if (why)
                *why = "a service without a serviceID";
            return std::nullopt;
        }
        auto s = pf::make<RVStorageService>(shell_text::utf8(entry[u"serviceID"].string()));
        s->name = answersText(entry[u"name"]);
        s->desiredPosition = answersNumber(entry[u"desiredPosition"]);
        s->serviceScheme = shell_text::utf8(answersText(entry[u"serviceScheme"]));
        s->serviceHostName = shell_text::utf8(answersText(entry[u"serviceHostName"]));
        s->messageSetup = answersText(entry[u"messageSetup"]);
        s->maxItemsOnUpload = answersNumber(entry[u"maxItemsOnUpload"]);
        s->maxShareMessageLength = answersNumber(entry[u"maxShareMessageLength"]);
        s->bannerInfo = answersDictionary(entry[u"bannerInfo"]);
        s->iconInfo = answersDictionary(entry[u"iconInfo"]);
        s->learnMoreInfo = answersDictionary(entry[u"learnMoreInfo"]);
        // The keys are converted to UTF-8 for the service's map while the values are kept as read.
        // Without a dictionary the member is not assigned at all.
        if (const auto d = answersDictionary(entry[u"acceptableUTIsAndSizes"]))
        {
            std::map<std::string, pf::Value> m;
            for (const auto& e : *d)
                m[shell_text::utf8(e.first)] = e.second;
            s->acceptableUTIsAndSizes = std::move(m);
        }
        s->serviceActions = answersStrings(entry[u"serviceActions"]);
        s->guestActions = answersStrings(entry[u"guestActions"]);
        s->setRequiredCredentials(answersStrings(entry[u"requiredCredentials"]));
        if (entry[u"metaDataOnUpload"].kind() == ValueKind::Array)
            s->metaDataOnUpload = entry[u"metaDataOnUpload"].array();
        s->sharingOptions = answersOptions(entry[u"sharingOptions"]);
        s->guestSharingOptions = answersOptions(entry[u"guestSharingOptions"]);
        out.push_back(std::move(s));
    }
    return out;
}

// The token is wiped when the last holder lets go of the response, so a reader has to copy it out
// before then.
RVSignInAnswer::~RVSignInAnswer()
{
    shell_text::wipe(token);
}

// The plain pointer is valid only while the set stays installed or another owner holds it; null
// means that requests go to the server.
RVServerAnswers* RVServerAnswers::installed()
{
    return answersSlot().get();
}

// Replaces any earlier set; a null pointer has the same effect as uninstall().
void RVServerAnswers::install(const std::shared_ptr<RVServerAnswers>& answers)
{
    answersSlot() = answers;
}

void RVServerAnswers::uninstall()
{
    answersSlot().reset();
}

// An answer may be given before or after its request: match() hands it to a request already
// waiting, otherwise it stays queued for a later one.
void RVServerAnswers::answerServices(std::vector<pf::Ref<RVStorageService>> services)
{
    Answer a{Answer::Services, std::move(services), {}, {}, {}};
    m_answers.push_back(std::move(a));
    match();
}

void RVServerAnswers::answerSignIn(const std::u16string& token, const std::u16string& message)
{
    m_answers.push_back(Answer{Answer::SignIn, {}, token, message, {}});
    match();
}

// A failure fits either kind, so the oldest waiting request takes it, whether it asked for
// services or a sign-in.
void RVServerAnswers::answerFailure(const std::string& domain, int64_t code)
{
    m_answers.push_back(Answer{Answer::Failure, {}, {}, {}, ZVError{domain, code, std::nullopt}});
    match();
}

// Takes the first answer that is not a services list and uses it up. With Services, SignIn and
// Failure queued, the first call returns true, the second returns false with the scripted error,
// and the third finds only Services and returns false with -1.
bool RVServerAnswers::validateSync(const std::string& serviceID, ZVError* error)
{
    m_asked.push_back("validate " + serviceID);
    auto a = std::find_if(m_answers.begin(), m_answers.end(),
                          [](const Answer& answer) { return answer.kind != Answer::Services; });
    if (a == m_answers.end())
    {
        if (error)
            *error = ZVError{"RVServerAnswers", -1, std::nullopt};
        return false;
    }
    // Copied first, because erasing the element ends the one the iterator refers to.
    const Answer answer = *a;
    m_answers.erase(a);
    if (answer.kind == Answer::Failure)
    {
        if (error)
            *error = answer.error;
        return false;
    }
    return true;
}

void RVServerAnswers::answerImage(const std::string& path, pf::ImageRef image)
{
    // Paths are stored with a leading slash, as requestImageAtPath() looks them up, so "a.png" and
    // "/a.png" are one key and an empty path becomes "/". A later picture for the same path
    // replaces the earlier one.
    m_images[path.empty() || path[0] != '/' ? "/" + path : path] = std::move(image);
}

// Gives each waiting request, oldest first, the first answer of its kind
// (or a failure).
void RVServerAnswers::match()
{
    for (auto r = m_waiting.begin(); r != m_waiting.end();)
    {
        // The order of the answers counts only among those that fit. With SignIn then Failure
        // queued, a services request skips the first and takes the Failure, leaving the SignIn for
        // a later sign-in.
        auto a = std::find_if(m_answers.begin(), m_answers.end(), [&](const Answer& answer) {
            return answer.kind == Answer::Failure || answer.kind == (*r)->kind;
        });
        if (a == m_answers.end())
        {
            // No answer fits this request, but one of the other kind further back may still be
            // served.
            ++r;
            continue;
        }
        const Answer answer = *a;
        m_answers.erase(a);
        // This reference keeps the request alive once the queue's own is erased. The erase also
        // returns the next position, so the loop does not advance here.
        const pf::Ref<Request> request = *r;
        r = m_waiting.erase(r);
        deliver(request, answer);
    }
}

void RVServerAnswers::deliver(const pf::Ref<Request>& request, const Answer& answer)
{
    // The request and answer are captured by value because both have left their queues by the time
    // this runs.
    pf::RunLoop::main().perform([request, answer] {
        // The request can be cancelled between matching and this turn; its answer is then used up
        // without being reported.
        if (request->isCanceled() || request->hasEnded())
            return;
        if (answer.kind == Answer::Failure)
            request->notifyDelegateThatRequestFailedWithError(answer.error);
        else
        {
            // The response is set before success is reported, so that the delegate can read it
            // during the call.
            if (answer.kind == Answer::Services)
                request->setResponse(pf::make<RVStorageServicesResult>(answer.services));
            else
                request->setResponse(pf::make<RVSignInAnswer>(answer.token, answer.message));
            request->notifyDelegateThatRequestSucceeded();
        }
    });
}

pf::Ref<RVRequest> RVServerAnswers::requestStorageServiceList(const pf::Ref<RVRequestDelegate>& delegate,
                                                              const pf::Ref<pf::Object>& info)
{
    auto request = pf::make<Request>(Answer::Services, delegate, info);
    m_asked.push_back("services");
    // The delegate hears of the beginning before this method returns, so it cannot yet rely on
    // having the returned request.
    request->notifyDelegateThatRequestBegan();
    m_waiting.push_back(request);
    match();
    return request;
}

pf::Ref<RVRequest> RVServerAnswers::requestSignIn(const std::u16string& login, bool createAccount,
                                                  const pf::Ref<RVRequestDelegate>& delegate,
                                                  const pf::Ref<pf::Object>& info)
{
    auto request = pf::make<Request>(Answer::SignIn, delegate, info);
    // Creating an account and signing in differ only in this record; both wait for the same kind
    // of answer.
    m_asked.push_back(std::string(createAccount ? "create " : "signin ") + shell_text::utf8(login));
    request->notifyDelegateThatRequestBegan();
    // Queued before match() runs, so an answer given earlier is taken straight away, though still
    // reported on a later turn.
    m_waiting.push_back(request);
    match();
    return request;
}

pf::Ref<RVRequest> RVServerAnswers::requestImageAtPath(const std::string& path,
                                                       const pf::Ref<RVRequestDelegate>& delegate,
                                                       const pf::Ref<pf::Object>& info)
{
    const std::string key = path.empty() || path[0] != '/' ? "/" + path : path;
    // The kind is needed only to construct the request. It never enters the waiting queue, so it
    // uses up neither a services answer nor a scripted failure.
    auto request = pf::make<Request>(Answer::Services, delegate, info);
    m_asked.push_back("image " + key);
    request->notifyDelegateThatRequestBegan();
    auto it = m_images.find(key);
    // The picture is chosen now, not on the later turn: one given after this call does not serve
    // this request. A null picture stored for the path fails just like a missing one.
    const pf::ImageRef image = it == m_images.end() ? nullptr : it->second;
    pf::RunLoop::main().perform([request, image] {
        if (request->isCanceled() || request->hasEnded())
            return;
        if (!image)
        {
            request->notifyDelegateThatRequestFailedWithError(
                ZVError::errorWithDomain(kRVServerConnectErrorDomain, 404, u"Server Error", std::nullopt));
            return;
        }
        request->setResponse(pf::make<RVImageResponse>(image));
        request->notifyDelegateThatRequestSucceeded();
    });
    return request;
}

namespace RVServerAccess {

// Asks the server even while scripted answers are installed.
bool isReachable(RVServer& server)
{
    return server.isReachable();
}

pf::Ref<RVRequest> requestStorageServiceList(RVServer& server, const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info)
{
    if (RVServerAnswers* answers = RVServerAnswers::installed())
        return answers->requestStorageServiceList(delegate, info);
    return server.requestStorageServiceList(delegate, info);
}

pf::Ref<RVRequest> requestSignIn(RVServer& server, const std::u16string& login, const std::u16string& password,
                                 bool createAccount, const pf::Ref<RVRequestDelegate>& delegate,
                                 const pf::Ref<pf::Object>& info)
{
    // The scripted path does not receive the password, so the answer cannot depend on it.
    if (RVServerAnswers* answers = RVServerAnswers::installed())
        return answers->requestSignIn(login, createAccount, delegate, info);
    return createAccount ? server.requestCreateAccountForEmail(login, password, delegate, info)
                         : server.requestSignInWithEmail(login, password, delegate, info);
}

pf::Ref<RVRequest> requestImageAtPath(RVServer& server, const std::string& path,
                                      const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
{
    if (RVServerAnswers* answers = RVServerAnswers::installed())
        return answers->requestImageAtPath(path, delegate, info);
    return server.requestImageAtPath(path, delegate, info);
}

// A scripted sign-in and a server one carry different response types, so each is tried in turn.
// With no response, or one of another type, it returns false and leaves both outputs as they were.
bool signInResponse(const RVRequest& request, std::u16string& token, std::u16string& message)
{
    if (auto* scripted = dynamic_cast<const RVSignInAnswer*>(request.response().get()))
    {
        token = scripted->token;
        message = scripted->message;
        return true;
    }
    if (auto* reply = dynamic_cast<const RVServerSignInAccountResponse*>(request.response().get()))
    {
        token = reply->token();
        message = reply->message();
        return true;
    }
    return false;
}

} // namespace RVServerAccess
