#pragma once
#include <memory>

#include "apps/shell/models/ZVKeyValueObserving.h"
#include "apps/shell/preview/ScaleImageOperation.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfGeometry.h"

namespace pf {
class Image;
using ImageRef = std::shared_ptr<const Image>;
class OperationQueue;
} // namespace pf

class PreviewPresentation;
class PreviewPresentationImpl;

// The key paths a presentation announces (prior and after each change).
extern const char* const PreviewPresentationImageKeyPath;   // "image"
extern const char* const PreviewPresentationDirtyKeyPath;   // "dirty"
extern const char* const PreviewPresentationRunningKeyPath; // "running"

// The owner of presentations (a file-list item): told when the facade of
// one of its implementations goes away.
class PreviewPresentationParent
{
public:
    virtual ~PreviewPresentationParent() = default;
    virtual void previewWasReleased(PreviewPresentationImpl& impl) = 0;
};

// One item's preview at one display size: the source pushed by the item,
// scaled on the preview queue to the size (fitted, or filled with option
// 1), with or without the frame mask, and two flags: dirty (not the final
// picture) and running (work still under way). A scaling in flight makes
// both true. Changes of "image", "dirty" and "running" are announced to
// key-value observers. Main thread; only the scaling runs on the queue.
class PreviewPresentationImpl : public pf::Object, public ZVKeyValueSubject, public ScaleImageOperationDelegate
{
public:
    PreviewPresentationImpl(std::shared_ptr<pf::OperationQueue> queue, pf::Size size, int resizingOption,
                            bool hasMask);
    ~PreviewPresentationImpl() override;

    void setSourceImage(const pf::ImageRef& image);
    void setSourceIsDirty(bool dirty);
    void setSourceIsRunning(bool running);
    void imageScalingFinished(ScaleImageOperation& operation) override;

    // Same class and either the same object or the same whole-number size
    // (each side truncated), mask and option.
    bool isEqual(const PreviewPresentationImpl& other) const;

    PreviewPresentation* facade() const { return m_facade; }
    void setFacade(PreviewPresentation* facade) { m_facade = facade; }
    const std::shared_ptr<pf::OperationQueue>& operationQueue() const { return m_queue; }
    pf::Size size() const { return m_size; }
    bool hasMask() const { return m_hasMask; }
    int resizingOption() const { return m_resizing; }
    const pf::ImageRef& image() const { return m_image; }
    const pf::ImageRef& sourceImage() const { return m_source; }
    const pf::Ref<ScaleImageOperation>& scaleOperation() const { return m_operation; }
    bool sourceIsDirty() const { return m_sourceDirty; }
    bool sourceIsRunning() const { return m_sourceRunning; }
    bool isDirty() const { return m_sourceDirty || m_operation != nullptr; }
    bool isRunning() const { return m_sourceRunning || m_operation != nullptr; }

private:
    void setImage(pf::ImageRef image);

    PreviewPresentation* m_facade = nullptr;
    std::shared_ptr<pf::OperationQueue> m_queue;
    pf::Size m_size;
    bool m_hasMask;
    int m_resizing;
    pf::ImageRef m_image;
    pf::ImageRef m_source;
    pf::Ref<ScaleImageOperation> m_operation;
    bool m_sourceDirty = true;
    bool m_sourceRunning = false;
};

// What a view holds: forwards the implementation's properties and
// re-announces its changes of the three key paths to its own observers.
// It keeps its parent alive and tells it when it goes.
class PreviewPresentation : public pf::Object, public ZVKeyValueSubject, private ZVKeyValueObserver
{
public:
    // parentObject is what keeps the parent alive (the parent itself).
    PreviewPresentation(pf::Ref<pf::Object> parentObject, PreviewPresentationParent* parent,
                        pf::Ref<PreviewPresentationImpl> impl);
    ~PreviewPresentation() override;

    PreviewPresentationParent* parent() const { return m_parent; }
    const pf::Ref<PreviewPresentationImpl>& impl() const { return m_impl; }
    pf::Size size() const { return m_impl->size(); }
    bool hasMask() const { return m_impl->hasMask(); }
    int resizingOption() const { return m_impl->resizingOption(); }
    const pf::ImageRef& image() const { return m_impl->image(); }
    bool isDirty() const { return m_impl->isDirty(); }
    bool isRunning() const { return m_impl->isRunning(); }

    // The key paths forwarded from the implementation.
    static bool isForwardedProperty(const char* keyPath);

private:
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;

    pf::Ref<pf::Object> m_parentObject;
    PreviewPresentationParent* m_parent;
    pf::Ref<PreviewPresentationImpl> m_impl;
};
