/*
 * Shows one item's picture at one size: a source picture comes in, a scaling operation is queued
 * for it, and the result returns through a weak forwarder to replace the shown image. Dirty and
 * running are derived, each being a source flag or a scaling in flight, so their will and did
 * announcements are sent just when the derived value flips. The facade observes the
 * implementation, repeats the announcements as its own, and tells its parent when it is destroyed.
 */
#include "apps/shell/preview/PreviewPresentation.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "foundation/base/ChLog.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImage.h"

#include <cstring>

const char* const PreviewPresentationImageKeyPath = "image";
const char* const PreviewPresentationDirtyKeyPath = "dirty";
const char* const PreviewPresentationRunningKeyPath = "running";

namespace {

// The scaling operation keeps its delegate alive; this one reaches the
// presentation without keeping it, so that a presentation dropped while it
// scales goes at once and its result is ignored.
class PresentationScaleForwarder : public pf::Object, public ScaleImageOperationDelegate
{
public:
    explicit PresentationScaleForwarder(pf::Weak<PreviewPresentationImpl> target) : m_target(std::move(target)) {}
    void imageScalingFinished(ScaleImageOperation& operation) override
    {
        // The locked reference also keeps the presentation alive for the length of the call.
        if (pf::Ref<PreviewPresentationImpl> target = m_target.lock())
            target->imageScalingFinished(operation);
    }

private:
    pf::Weak<PreviewPresentationImpl> m_target;
};

// A broken contract found in a destructor is logged as an assertion but not
// thrown: an exception cannot leave a destructor.
void presentationAssertInDestructor(bool condition, const char* message)
{
    if (!condition)
        ChLogFunction(message, 0, ChLogLevelAssert, __FILE__, 0);
}

} // namespace

// The sides are narrowed to float precision, the precision in which the scaling operation later
// receives them.
PreviewPresentationImpl::PreviewPresentationImpl(std::shared_ptr<pf::OperationQueue> queue, pf::Size size,
                                                 int resizingOption, bool hasMask)
    : m_queue(std::move(queue)), m_size{double(float(size.w)), double(float(size.h))}, m_hasMask(hasMask),
      m_resizing(resizingOption)
{
}

PreviewPresentationImpl::~PreviewPresentationImpl()
{
    // A facade holds a strong reference to its implementation, so none should still be recorded
    // once the last reference is gone.
    presentationAssertInDestructor(m_facade == nullptr, "Presentation impl should not be deallocated while having facade");
    m_operation.reset();
    m_image.reset();
}

bool PreviewPresentationImpl::isEqual(const PreviewPresentationImpl& other) const
{
    if (&other == this)
        return true;
    // Truncation makes sides of 100.2 and 100.9 equal, while 99.9 and 100.1 differ. The queue, the
    // pictures and the source flags take no part.
    return int64_t(m_size.w) == int64_t(other.m_size.w) && int64_t(m_size.h) == int64_t(other.m_size.h) &&
           m_hasMask == other.m_hasMask && m_resizing == other.m_resizing;
}

// Announces on each call, even when the new image is the one already shown or null.
void PreviewPresentationImpl::setImage(pf::ImageRef image)
{
    willChangeValueForKey(PreviewPresentationImageKeyPath);
    m_image = std::move(image);
    didChangeValueForKey(PreviewPresentationImageKeyPath);
}

// While a scaling runs the flag is stored silently, and imageScalingFinished reads it later to
// decide what to announce. A flag cleared during the scaling therefore surfaces as a dirty change
// when the result arrives.
void PreviewPresentationImpl::setSourceIsDirty(bool dirty)
{
    if (dirty == m_sourceDirty)
        return;
    // With a scaling in flight the presentation stays dirty: nothing to tell.
    const bool tell = m_operation == nullptr;
    if (tell)
        willChangeValueForKey(PreviewPresentationDirtyKeyPath);
    m_sourceDirty = dirty;
    if (tell)
        didChangeValueForKey(PreviewPresentationDirtyKeyPath);
}

void PreviewPresentationImpl::setSourceIsRunning(bool running)
{
    if (running == m_sourceRunning)
        return;
    const bool tell = m_operation == nullptr;
    if (tell)
        willChangeValueForKey(PreviewPresentationRunningKeyPath);
    m_sourceRunning = running;
    if (tell)
        didChangeValueForKey(PreviewPresentationRunningKeyPath);
}

void PreviewPresentationImpl::setSourceImage(const pf::ImageRef& image)
{
    // Identity is compared, not content: pushing the same picture object twice starts no second
    // scaling.
    if (image == m_source)
        return;
    m_source = image;
    // Whether a scaling is in flight afterwards differs from now.
    const bool toggle = (!image && m_operation) || (image && !m_operation);
    // A source flag that is already true hides the scaling, so nothing is told then. With both
    // flags false, a first picture flips dirty and running to true; a second one pushed during
    // that scaling toggles nothing.
    const bool tellDirty = toggle && !m_sourceDirty;
    const bool tellRunning = toggle && !m_sourceRunning;
    if (tellDirty)
        willChangeValueForKey(PreviewPresentationDirtyKeyPath);
    if (tellRunning)
        willChangeValueForKey(PreviewPresentationRunningKeyPath);
    if (!image)
    {
        // The dropped operation may still finish, but it no longer matches m_operation, so its
        // result is discarded.
        m_operation.reset();
        setImage(nullptr);
    }
    else
    {
        // An earlier operation runs on, but only the latest one's result
        // is taken.
        auto forwarder = pf::make<PresentationScaleForwarder>(
            std::static_pointer_cast<PreviewPresentationImpl>(shared_from_this()));
        // m_image is left alone here, so the previous picture stays visible until the new result
        // arrives.
        m_operation = pf::make<ScaleImageOperation>(image, float(m_size.w), float(m_size.h), m_hasMask, m_resizing,
                                                    forwarder);
        if (m_queue)
            m_operation->enqueue(*m_queue);
    }
    if (tellRunning)
        didChangeValueForKey(PreviewPresentationRunningKeyPath);
    if (tellDirty)
        didChangeValueForKey(PreviewPresentationDirtyKeyPath);
}

void PreviewPresentationImpl::imageScalingFinished(ScaleImageOperation& operation)
{
    // If picture B replaced picture A during A's scaling, A's call ends here and B's goes on.
    if (&operation != m_operation.get())
        return;
    // An observer told below may drop the last other reference to this object; this one keeps it
    // valid until the method ends.
    pf::Ref<pf::Object> keep = shared_from_this();
    const bool tellDirty = !m_sourceDirty;
    const bool tellRunning = !m_sourceRunning;
    if (tellDirty)
        willChangeValueForKey(PreviewPresentationDirtyKeyPath);
    if (tellRunning)
        willChangeValueForKey(PreviewPresentationRunningKeyPath);
    // Moving the operation out empties m_operation before the image is announced, so an observer
    // reading isDirty or isRunning then sees the source flags alone. The local reference keeps the
    // operation alive for newImage, which is null when the scaling failed.
    pf::Ref<ScaleImageOperation> finished = std::move(m_operation);
    setImage(finished->newImage());
    if (tellRunning)
        didChangeValueForKey(PreviewPresentationRunningKeyPath);
    if (tellDirty)
        didChangeValueForKey(PreviewPresentationDirtyKeyPath);
}

PreviewPresentation::PreviewPresentation(pf::Ref<pf::Object> parentObject, PreviewPresentationParent* parent,
                                         pf::Ref<PreviewPresentationImpl> impl)
    : m_parentObject(std::move(parentObject)), m_parent(parent), m_impl(std::move(impl))
{
    ZV_ASSERT(m_impl != nullptr, "A preview presentation needs its implementation");
    m_impl->addKeyValueObserver(this);
}

PreviewPresentation::~PreviewPresentation()
{
    // The parent is told first, while the implementation still exists and m_parentObject still
    // holds what m_parent points to.
    if (m_parent)
        m_parent->previewWasReleased(*m_impl);
    // The parent normally clears the facade; a facade still recorded here
    // would dangle.
    if (m_impl->facade() == this)
        m_impl->setFacade(nullptr);
    // Others may keep the implementation alive after this object, so the registration made in the
    // constructor has to be taken back before the reference is given up.
    m_impl->removeKeyValueObserver(this);
    m_impl.reset();
    m_parentObject.reset();
}

bool PreviewPresentation::isForwardedProperty(const char* keyPath)
{
    static const char* const kForwarded[] = {PreviewPresentationImageKeyPath, PreviewPresentationDirtyKeyPath,
                                             PreviewPresentationRunningKeyPath};
    for (const char* k : kForwarded)
        if (keyPath && std::strcmp(k, keyPath) == 0)
            return true;
    return false;
}

void PreviewPresentation::observeValueForKeyPath(const char* keyPath, const void* object, bool prior)
{
    // The cast matters: the implementation has several bases, so its ZVKeyValueSubject part may
    // lie at another address than the object itself, and here bare addresses are compared.
    if (object != static_cast<const ZVKeyValueSubject*>(m_impl.get()) || !isForwardedProperty(keyPath))
        return;
    if (prior)
        willChangeValueForKey(keyPath);
    else
        didChangeValueForKey(keyPath);
}
