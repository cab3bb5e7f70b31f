#pragma once
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Image;
using ImageRef = std::shared_ptr<const Image>;
}
class RVRequest;
class RVRepositoryItem;

// What a request tells whoever sent it. Every message is optional: a
// request sends one only when the delegate says it responds to it (by the
// message's selector, one of the constants below).
class RVRequestDelegate
{
public:
    static const char* const kBegan;      // "requestBegan:info:"
    static const char* const kProgressed; // "requestProgressed:percentComplete:info:"
    static const char* const kCompleted;  // "requestCompleted:info:"
    static const char* const kFailed;     // "requestFailed:withError:info:"
    static const char* const kCancelled;  // "requestCancelled:info:"

    virtual ~RVRequestDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void requestBegan(RVRequest& request, const pf::Ref<pf::Object>& info) { (void)request, (void)info; }
    // fraction: 0.0 to 1.0.
    virtual void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info)
    {
        (void)request, (void)fraction, (void)info;
    }
    // The result is the request's response.
    virtual void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) { (void)request, (void)info; }
    virtual void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info)
    {
        (void)request, (void)error, (void)info;
    }
    virtual void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) { (void)request, (void)info; }
    // A search's batch of new items ("requestProgressed:withNewItems:info:"):
    // sent to every delegate of a search, without asking responds first.
    virtual void requestProgressedWithNewItems(RVRequest& request,
                                               const std::vector<pf::Ref<RVRepositoryItem>>& newItems,
                                               const pf::Ref<pf::Object>& info)
    {
        (void)request, (void)newItems, (void)info;
    }

    // A delegate that passes every report on to the target while it lives,
    // without keeping it alive: for a request run by an object that the
    // request must not outlive (a request of a request).
    static pf::Ref<RVRequestDelegate> weakly(const pf::Weak<RVRequestDelegate>& target);
};

// A list of items as a response (listings, searches).
class RVRepositoryItemList : public pf::Object
{
public:
    std::vector<pf::Ref<RVRepositoryItem>> items;
};

// A picture as a response (previews).
class RVImageResponse : public pf::Object
{
public:
    explicit RVImageResponse(pf::ImageRef i) : image(std::move(i)) {}
    pf::ImageRef image;
};

// A URL as a response (a local download answers its file's URL).
class RVURLResponse : public pf::Object
{
public:
    explicit RVURLResponse(std::string u) : url(std::move(u)) {}
    std::string url;
};

// One unit of asynchronous work of the storage client. It reports "began"
// at most once, any number of progress fractions, then one of completed,
// failed (the error kept as completionError first) or cancelled; each of
// those three drops the delegate and the info, so nothing after the first
// reaches anybody. The request keeps its delegate alive until then.
// cancel and abort set the cancelled flag (subclasses with work in flight
// stop it; an aborted request ends without a report); resetDelegate drops
// the delegate; terminate drops it and cancels. Main thread.
class RVRequest : public pf::Object
{
public:
    RVRequest() = default;
    RVRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
        : m_delegate(delegate), m_info(info)
    {
    }
    const pf::Ref<RVRequestDelegate>& delegate() const { return m_delegate; }
    void setDelegate(const pf::Ref<RVRequestDelegate>& d) { m_delegate = d; }
    const pf::Ref<pf::Object>& info() const { return m_info; }
    void setInfo(const pf::Ref<pf::Object>& info) { m_info = info; }
    const pf::Ref<pf::Object>& response() const { return m_response; }
    void setResponse(const pf::Ref<pf::Object>& r) { m_response = r; }
    // The error of the last failure report; none before one.
    const ZVError* completionError() const { return m_hasError ? &m_error : nullptr; }
    void setCompletionError(const ZVError& e) { m_error = e, m_hasError = true; }
    bool isCanceled() const { return m_canceled; }
    bool isAborted() const { return m_aborted; }
    // Whether a final report was made (or the request was aborted).
    bool hasEnded() const { return m_ended; }
    virtual void cancel() { m_canceled = true; }
    virtual void abort() { m_canceled = m_aborted = true; }
    void resetDelegate() { m_delegate.reset(); }
    // No report reaches the former delegate, not even "cancelled".
    virtual void terminate()
    {
        resetDelegate();
        cancel();
    }

    // Typed views of the response: an image, an item (none when the
    // response is not one), the items of a list (empty when not a list).
    pf::ImageRef imageResponse() const;
    pf::Ref<RVRepositoryItem> repositoryItemResponse() const;
    std::vector<pf::Ref<RVRepositoryItem>> repositoryItemListResponse() const;

    // For the concrete requests.
    void notifyDelegateThatRequestBegan();
    void notifyDelegateThatRequestProgressed(float fraction);
    void notifyDelegateThatRequestSucceeded();
    void notifyDelegateThatRequestFailedWithError(const ZVError& error);
    void notifyDelegateThatRequestCancelled();
    // A search's batch, before its final report.
    void notifyDelegateThatRequestFoundNewItems(const std::vector<pf::Ref<RVRepositoryItem>>& newItems);
    // An aborted request ends without a report.
    void endSilently() { finish(); }

private:
    void finish();
    pf::Ref<RVRequestDelegate> m_delegate;
    pf::Ref<pf::Object> m_info;
    pf::Ref<pf::Object> m_response;
    ZVError m_error;
    bool m_hasError = false;
    bool m_canceled = false;
    bool m_aborted = false;
    bool m_began = false;
    bool m_ended = false;
};
