// The preview part of FileListItem: the item's preview picture, fetched
// from the preview cache and generated through the preview provider while
// views hold presentations and have enabled updates, pushed into every
// presentation the item handed out.
#include "apps/shell/models/FileListItem.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/preview/PreviewCacheManager.h"
#include "foundation/base/ChLog.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"

#include <cmath>
#include <cstring>

// The name under which setPreviewImage announces changes; observers must use the same one.
const char* const FileListItem::kPreviewImageKeyPath = "previewImage";

namespace {

// A broken contract found in a destructor is logged as an assertion but not
// thrown: an exception cannot leave a destructor.
void itemPreviewAssertInDestructor(bool condition, const char* message)
{
    if (!condition)
        ChLogFunction(message, 0, ChLogLevelAssert, __FILE__, 0);
}

// Rounds a side to a whole number by adding a half and cutting off the fraction: 99.4 becomes 99
// and 99.5 becomes 100.
double roundedSide(double side)
{
    return std::trunc(double(float(side)) + 0.5);
}

void terminateRequest(pf::Ref<RVRequest>& request)
{
    // The slot is emptied before terminate() runs, so whatever that call sets off already finds no
    // request running. An empty slot is fine and does nothing.
    if (pf::Ref<RVRequest> r = std::move(request))
        r->terminate();
}

} // namespace

FilePreviewProvider& FileListItem::provider()
{
    // The shared provider is looked up only when no provider has been set, and is then remembered.
    if (!m_previewProvider)
        m_previewProvider = &FilePreviewProvider::sharedFilePreviewProvider();
    return *m_previewProvider;
}

pf::Ref<RVRequestDelegate> FileListItem::previewRequestDelegate()
{
    // The requests reach the item without keeping it alive: its end
    // terminates them.
    pf::Ref<FileListItem> self = std::static_pointer_cast<FileListItem>(shared_from_this());
    // The inner reference shares the item's ownership count but points to its delegate base. The
    // item must therefore already be owned by a shared pointer, or shared_from_this() throws.
    return RVRequestDelegate::weakly(pf::Ref<RVRequestDelegate>(self, static_cast<RVRequestDelegate*>(self.get())));
}

void FileListItem::setPreviewImage(pf::ImageRef image)
{
    // The two calls must enclose the assignment, so that observers are told both before and after
    // the change.
    willChangeValueForKey(kPreviewImageKeyPath);
    m_previewImage = std::move(image);
    didChangeValueForKey(kPreviewImageKeyPath);
}

pf::ImageRef FileListItem::iconViewPreviewImage() const
{
    if (m_previewImage)
        return m_previewImage;
    // The default icon is only handed out, not stored: a null m_previewImage must go on meaning
    // that there is no picture.
    return UIImageExtensions::imageNamed("IconViewDefaultImage.png", gStowboxResBundle);
}

// Copies the item's state into each presentation. Methods that change the flags, the picture or a
// request slot call this last, so that the views see the final state and not a step in between.
void FileListItem::updatePreviewPresentations()
{
    const bool running = m_fetchPreviewRequest || m_generatePreviewRequest;
    // A copy: an observer told of a change may ask for another presentation.
    const std::vector<pf::Ref<PreviewPresentationImpl>> presentations = m_previewPresentations;
    for (const auto& p : presentations)
    {
        p->setSourceIsDirty(m_previewIsDirty);
        p->setSourceImage(m_previewImage);
        p->setSourceIsRunning(running);
    }
}

// Returns true when it has settled the item, and the caller must then start no request. The item
// ends up without a picture, up to date and clean, a state from which neither enablePreviewUpdate
// nor previewForSize starts anything.
bool FileListItem::settleWithoutPreviewIfImpossible()
{
    if (provider().canGeneratePreviewForItem(*m_item))
        return false;
    // No preview is possible: the views show the icon.
    setPreviewImage(nullptr);
    m_previewIsDirty = false;
    m_previewUpToDate = true;
    updatePreviewPresentations();
    return true;
}

// Two flags steer the work. Not up to date means that the cache has not answered yet, and this
// request is the way out of that state. Up to date but dirty means that the picture is lacking or
// stale and must be generated. Up to date and clean means that nothing is left to do. The
// assertions hold callers to the first state, with a view waiting and updates enabled.
void FileListItem::startFetchPreviewRequest()
{
    ZV_ASSERT(!m_previewUpToDate,
              "Preview should not be fetched from cache when preview informartion is already up-to-date");
    ZV_ASSERT(!m_previewImage, "Preview image should be set to nil when preview information is not up-to-date");
    ZV_ASSERT(m_previewIsDirty, "Preview should marked as dirty when preview information is not up-to-date");
    ZV_ASSERT(m_enablePreviewUpdateCounter > 0, "Preview should not be fetched from cache when preview update is disabled");
    ZV_ASSERT(!m_previewPresentations.empty(),
              "Preview should not be fetched from cache when no preview presentations exist");
    ZV_ASSERT(!m_fetchPreviewRequest,
              "Preview should not be fetched from cache when another fetch request is already running");
    ZV_ASSERT(!m_generatePreviewRequest,
              "Preview generation request should be terminated when need in fetching preview from cache appears");
    if (settleWithoutPreviewIfImpossible())
        return;
    // The handlers recognise a request by comparing it with this slot, so the provider must not
    // report before this assignment is done.
    m_fetchPreviewRequest = provider().requestCachedPreviewForItem(m_item, previewRequestDelegate(), nullptr);
}

// The second step, allowed only after the cache has answered or has been passed over. An old
// picture may stay on show while it runs.
void FileListItem::startGeneratePreviewRequest()
{
    ZV_ASSERT(m_previewUpToDate, "Preview should not be generated when preview informartion is not up-to-date");
    ZV_ASSERT(m_enablePreviewUpdateCounter > 0, "Preview should not be generated when preview update is disabled");
    ZV_ASSERT(!m_previewPresentations.empty(), "Preview should not be generated when no preview presentations exist");
    ZV_ASSERT(!m_fetchPreviewRequest, "Preview should not be generated from cache when fetch request is running");
    ZV_ASSERT(!m_generatePreviewRequest,
              "Preview should not be generated when preview generation request is already running");
    if (settleWithoutPreviewIfImpossible())
        return;
    m_generatePreviewRequest = provider().requestPreviewForItem(m_item, previewRequestDelegate(), nullptr);
}

// Expects m_item to be the new item already; the one it replaced comes in as old.
void FileListItem::previewStepForReplacedItem(const RVRepositoryItem& old)
{
    const bool samePlace = old.repositoryID() == m_item->repositoryID() && old.itemURI() == m_item->itemURI();
    if (samePlace && old.versionInfo().isEqualToVersionInfo(m_item->versionInfo()))
        return; // the same version: running requests go on
    // Running requests were made for the old item, so their results must not reach the new one.
    terminateRequest(m_fetchPreviewRequest);
    terminateRequest(m_generatePreviewRequest);
    const bool active = m_enablePreviewUpdateCounter > 0 && !m_previewPresentations.empty();
    if (samePlace)
    {
        // The same file changed: the old picture stays as a stale preview.
        m_previewIsDirty = true;
        // Marked up to date although the cache was not asked: this skips the fetch and goes
        // straight to generating, whose assertion needs the flag.
        m_previewUpToDate = true;
        if (active)
            startGeneratePreviewRequest();
    }
    else
    {
        // The picture belongs to another file and must go before the fetch, which asserts that
        // there is none. The check spares observers a change from null to null.
        if (m_previewImage)
            setPreviewImage(nullptr);
        m_previewIsDirty = true;
        m_previewUpToDate = false;
        if (active)
            startFetchPreviewRequest();
    }
    updatePreviewPresentations();
}

void FileListItem::enablePreviewUpdate()
{
    ++m_enablePreviewUpdateCounter;
    // Only the step from 0 to 1 starts work; further enables are just counted. Without
    // presentations nothing starts here, and previewForSize does it later.
    if (m_enablePreviewUpdateCounter != 1 || m_previewPresentations.empty())
        return;
    // After a quick disable and enable, the cancelled request may still be in its slot. Nothing is
    // started then: requestCancelled finds the counter above 0 and starts the request again.
    if (!m_previewUpToDate && !m_fetchPreviewRequest)
        startFetchPreviewRequest();
    // Checked after the fetch step, which may have settled the item as clean; this condition is
    // then false.
    if (m_previewUpToDate && m_previewIsDirty && !m_generatePreviewRequest)
        startGeneratePreviewRequest();
    updatePreviewPresentations();
}

void FileListItem::disablePreviewUpdate()
{
    ZV_ASSERT(m_enablePreviewUpdateCounter > 0, "Number of preview enables and disables should be balanced");
    if (--m_enablePreviewUpdateCounter != 0)
        return;
    // Their cancellation reports come later and, with the counter at 0,
    // start nothing.
    if (pf::Ref<RVRequest> r = m_generatePreviewRequest)
        r->cancel();
    // The slot keeps its request, because requestCancelled compares the report with it. The local
    // copy holds the request alive should the slot be emptied during cancel().
    if (pf::Ref<RVRequest> r = m_fetchPreviewRequest)
        r->cancel();
}

pf::Ref<PreviewPresentation> FileListItem::previewForSize(pf::Size size, bool addMask, int resizingFlag)
{
    // The item registers for memory warnings once, on the first call, so items that never show a
    // preview do not register.
    if (!m_watchingMemoryWarnings)
    {
        m_watchingMemoryWarnings = true;
        // A strong reference in the observer would keep the item alive, and the observer is
        // removed only by the item's teardown.
        pf::Weak<pf::Object> weak = weak_from_this();
        pf::NotificationCenter::defaultCenter().addObserver(
            pf::ApplicationDidReceiveMemoryWarningNotification, nullptr,
            [weak](const pf::Notification&) {
                if (pf::Ref<pf::Object> self = weak.lock())
                    static_cast<FileListItem&>(*self).cleanUnusedPreviews();
            },
            this);
    }
    // Whole sides let nearly equal sizes share a presentation: widths of 99.6 and 100 both become
    // 100.
    const pf::Size rounded{roundedSide(size.w), roundedSide(size.h)};
    // This one is built first so that isEqual can compare it with those in the list; it is dropped
    // when an equal one is found.
    pf::Ref<PreviewPresentationImpl> impl =
        pf::make<PreviewPresentationImpl>(provider().operationQueue(), rounded, resizingFlag, addMask);
    bool found = false;
    for (const auto& existing : m_previewPresentations)
        if (existing->isEqual(*impl))
        {
            impl = existing;
            found = true;
            break;
        }
    if (!found)
        m_previewPresentations.push_back(impl);
    if (m_previewUpToDate)
    {
        impl->setSourceIsDirty(m_previewIsDirty);
        impl->setSourceImage(m_previewImage);
        // Covers updates that were enabled before the first presentation existed, when
        // enablePreviewUpdate had nothing to start.
        if (m_previewIsDirty && m_enablePreviewUpdateCounter > 0 && !m_generatePreviewRequest)
            startGeneratePreviewRequest();
    }
    else if (m_enablePreviewUpdateCounter > 0 && !m_fetchPreviewRequest)
        startFetchPreviewRequest();
    updatePreviewPresentations();
    // While a caller still holds the facade for this presentation, the same one is handed out
    // again.
    if (PreviewPresentation* facade = impl->facade())
        return std::static_pointer_cast<PreviewPresentation>(facade->shared_from_this());
    pf::Ref<FileListItem> self = std::static_pointer_cast<FileListItem>(shared_from_this());
    pf::Ref<PreviewPresentation> facade = pf::make<PreviewPresentation>(self, this, impl);
    // The implementation gets a plain pointer that keeps nothing alive, so previewWasReleased must
    // clear it when the facade goes.
    impl->setFacade(facade.get());
    return facade;
}

// The implementation stays in the list for a later request of the same size, until one of the two
// clean-up methods below drops it.
void FileListItem::previewWasReleased(PreviewPresentationImpl& impl)
{
    impl.setFacade(nullptr);
}

// Run on a memory warning. It drops the presentations nobody holds, but leaves the item's own
// picture and its requests alone.
void FileListItem::cleanUnusedPreviews()
{
    std::vector<pf::Ref<PreviewPresentationImpl>> kept;
    for (const auto& p : m_previewPresentations)
        if (p->facade())
            kept.push_back(p);
    m_previewPresentations = std::move(kept);
}

void FileListItem::releaseUnusedPreview()
{
    // Acts only when updates are disabled and no facade is left. It then returns the item to the
    // state in which the cache has to be asked again.
    if (m_enablePreviewUpdateCounter > 0)
        return;
    for (const auto& p : m_previewPresentations)
        if (p->facade())
            return;
    m_previewPresentations.clear();
    terminateRequest(m_fetchPreviewRequest);
    terminateRequest(m_generatePreviewRequest);
    // Settled without a picture: there is nothing to free, and keeping the answer avoids asking
    // for the same preview again.
    if (!m_previewImage && m_previewUpToDate && !m_previewIsDirty)
        return;
    if (m_previewImage)
        setPreviewImage(nullptr);
    m_previewIsDirty = true;
    m_previewUpToDate = false;
}

// Names the three reports this item handles.
bool FileListItem::responds(const char* selector) const
{
    return std::strcmp(selector, kCompleted) == 0 || std::strcmp(selector, kFailed) == 0 ||
           std::strcmp(selector, kCancelled) == 0;
}

void FileListItem::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    // Holds the item through the handler, since an observer told of the new picture may let go of
    // the last other reference.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_fetchPreviewRequest && &request == m_fetchPreviewRequest.get())
    {
        // Emptied first, because startGeneratePreviewRequest asserts that no fetch is running.
        m_fetchPreviewRequest.reset();
        auto response = std::dynamic_pointer_cast<PreviewResponse>(request.response());
        ZV_ASSERT(response != nullptr, "PreviewResponse is expected");
        ZV_ASSERT(!m_previewUpToDate, "No preview fetch request is expected for up-to-date preview data");
        setPreviewImage(response->image());
        // A stale picture from the cache is shown at once, and its replacement is generated behind
        // it.
        m_previewIsDirty = response->isDirty();
        m_previewUpToDate = true;
        if (m_enablePreviewUpdateCounter > 0 && m_previewIsDirty && !m_previewPresentations.empty())
            startGeneratePreviewRequest();
        updatePreviewPresentations();
        return;
    }
    if (m_generatePreviewRequest && &request == m_generatePreviewRequest.get())
    {
        m_generatePreviewRequest.reset();
        pf::ImageRef image = request.imageResponse();
        ZV_ASSERT(image != nullptr, "UIImage is expected");
        ZV_ASSERT(m_previewIsDirty, "No preview generation request is expected for clean preview");
        setPreviewImage(image);
        m_previewIsDirty = false;
        updatePreviewPresentations();
        return;
    }
    ZV_ASSERT(false, "No other request is expected");
}

void FileListItem::requestFailed(RVRequest& request, const ZVError&, const pf::Ref<pf::Object>&)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_fetchPreviewRequest && &request == m_fetchPreviewRequest.get())
    {
        m_fetchPreviewRequest.reset();
        ZV_ASSERT(!m_previewImage, "Preview image cannot be changed while preview fetch request is running");
        ZV_ASSERT(m_previewIsDirty, "Preview dirty flag cannot be changed while preview fetch request is running");
        m_previewIsDirty = true;
        // A failed fetch counts as an answer: the cache has nothing, so the preview is generated.
        // With updates disabled the item stays dirty, and the next enablePreviewUpdate starts the
        // generation.
        m_previewUpToDate = true;
        if (m_enablePreviewUpdateCounter > 0 && !m_previewPresentations.empty())
            startGeneratePreviewRequest();
        updatePreviewPresentations();
        return;
    }
    if (m_generatePreviewRequest && &request == m_generatePreviewRequest.get())
    {
        m_generatePreviewRequest.reset();
        // The item shows its icon from now on.
        if (m_previewImage)
            setPreviewImage(nullptr);
        // Clean despite the failure, so nothing here tries again until the item is replaced.
        m_previewIsDirty = false;
        updatePreviewPresentations();
        return;
    }
    ZV_ASSERT(false, "No other request is expected");
}

void FileListItem::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>&)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // True when updates were enabled again before the cancellation was reported; the same step is
    // then restarted. Otherwise the flags stay as they are, and a later enable resumes from them.
    const bool again = m_enablePreviewUpdateCounter > 0 && !m_previewPresentations.empty();
    if (m_fetchPreviewRequest && &request == m_fetchPreviewRequest.get())
    {
        m_fetchPreviewRequest.reset();
        if (again)
            startFetchPreviewRequest();
        updatePreviewPresentations();
        return;
    }
    if (m_generatePreviewRequest && &request == m_generatePreviewRequest.get())
    {
        m_generatePreviewRequest.reset();
        if (again)
            startGeneratePreviewRequest();
        updatePreviewPresentations();
        return;
    }
    ZV_ASSERT(false, "No other request is expected");
}

// The end of the item's preview work. It avoids shared_from_this() and resets the picture without
// announcing a change, and its check on the enable counter only logs.
void FileListItem::tearDownPreviews()
{
    itemPreviewAssertInDestructor(m_enablePreviewUpdateCounter == 0,
                                  "Number of preview enables and disables should be balanced");
    m_previewPresentations.clear();
    m_previewImage.reset();
    terminateRequest(m_generatePreviewRequest);
    terminateRequest(m_fetchPreviewRequest);
    // The observer was registered with this address as its key, so the same address takes it out.
    if (m_watchingMemoryWarnings)
        pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}
