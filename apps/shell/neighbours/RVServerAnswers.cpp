#include "apps/shell/neighbours/RVServerAnswers.h"

#include "apps/shell/app/ShellText.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVSignInRequest.h"
#include "apps/storage-client/server/RVStorageServicesRequest.h"
#include "platform/runtime/PfRunLoop.h"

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
        if (isCanceled() || hasEnded())
            return;
        RVRequest::cancel();
        if (RVServerAnswers* answers = RVServerAnswers::installed())
        {
            auto& w = answers->m_waiting;
            w.erase(std::remove_if(w.begin(), w.end(), [this](const pf::Ref<Request>& r) { return r.get() == this; }),
                    w.end());
        }
        pf::Ref<RVRequest> self = std::static_pointer_cast<RVRequest>(shared_from_this());
        pf::RunLoop::main().perform([self] { self->notifyDelegateThatRequestCancelled(); });
    }
    Answer::Kind kind;
};

namespace {

std::shared_ptr<RVServerAnswers>& answersSlot()
{
    static std::shared_ptr<RVServerAnswers> slot;
    return slot;
}

} // namespace

RVSignInAnswer::~RVSignInAnswer()
{
    shell_text::wipe(token);
}

RVServerAnswers* RVServerAnswers::installed()
{
    return answersSlot().get();
}

void RVServerAnswers::install(const std::shared_ptr<RVServerAnswers>& answers)
{
    answersSlot() = answers;
}

void RVServerAnswers::uninstall()
{
    answersSlot().reset();
}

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

void RVServerAnswers::answerFailure(const std::string& domain, int64_t code)
{
    m_answers.push_back(Answer{Answer::Failure, {}, {}, {}, ZVError{domain, code, std::nullopt}});
    match();
}

void RVServerAnswers::answerImage(const std::string& path, pf::ImageRef image)
{
    m_images[path.empty() || path[0] != '/' ? "/" + path : path] = std::move(image);
}

// Gives each waiting request, oldest first, the first answer of its kind
// (or a failure).
void RVServerAnswers::match()
{
    for (auto r = m_waiting.begin(); r != m_waiting.end();)
    {
        auto a = std::find_if(m_answers.begin(), m_answers.end(), [&](const Answer& answer) {
            return answer.kind == Answer::Failure || answer.kind == (*r)->kind;
        });
        if (a == m_answers.end())
        {
            ++r;
            continue;
        }
        const Answer answer = *a;
        m_answers.erase(a);
        const pf::Ref<Request> request = *r;
        r = m_waiting.erase(r);
        deliver(request, answer);
    }
}

void RVServerAnswers::deliver(const pf::Ref<Request>& request, const Answer& answer)
{
    pf::RunLoop::main().perform([request, answer] {
        if (request->isCanceled() || request->hasEnded())
            return;
        if (answer.kind == Answer::Failure)
            request->notifyDelegateThatRequestFailedWithError(answer.error);
        else
        {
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
    m_asked.push_back(std::string(createAccount ? "create " : "signin ") + shell_text::utf8(login));
    request->notifyDelegateThatRequestBegan();
    m_waiting.push_back(request);
    match();
    return request;
}

pf::Ref<RVRequest> RVServerAnswers::requestImageAtPath(const std::string& path,
                                                       const pf::Ref<RVRequestDelegate>& delegate,
                                                       const pf::Ref<pf::Object>& info)
{
    const std::string key = path.empty() || path[0] != '/' ? "/" + path : path;
    auto request = pf::make<Request>(Answer::Services, delegate, info);
    m_asked.push_back("image " + key);
    request->notifyDelegateThatRequestBegan();
    auto it = m_images.find(key);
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
