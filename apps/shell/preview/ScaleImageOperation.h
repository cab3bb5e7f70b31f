#pragma once
#include <memory>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Image;
using ImageRef = std::shared_ptr<const Image>;
class OperationQueue;
} // namespace pf
namespace pg {
class Context;
class Image;
} // namespace pg

class ScaleImageOperation;

// Told on the main thread when an operation's picture is ready.
class ScaleImageOperationDelegate
{
public:
    virtual ~ScaleImageOperationDelegate() = default;
    virtual void imageScalingFinished(ScaleImageOperation& operation) = 0;
};

// Scales a preview down to a cell's size, fitted inside it (resizing other
// than 1) or filling it with the overflow cut off (1), optionally framed by
// the file manager's mask, a stretchable frame with a shadow whose content
// sits 4 pixels from the left and 7 from the bottom of an 8-pixel margin.
// The operation runs once on the preview queue and hands its result to its
// delegate on the main thread, waiting until the delegate has taken it.
class ScaleImageOperation : public pf::Object
{
public:
    static constexpr int kResizingFill = 1;
    static constexpr int kResizingFit = 0;
    static constexpr int kMaskMargin = 8;

    // Sides rounded to whole pixels; the mask is loaded on the first one
    // made (main thread).
    ScaleImageOperation(pf::ImageRef image, float width, float height, bool mask, int resizing,
                        pf::Ref<ScaleImageOperationDelegate> delegate);

    void main();
    // Queues main on the queue.
    void enqueue(pf::OperationQueue& queue);

    const pf::ImageRef& image() const { return m_image; }
    void setImage(pf::ImageRef image) { m_image = std::move(image); }
    const pf::ImageRef& newImage() const { return m_newImage; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    bool hasMask() const { return m_hasMask; }
    int resizingOption() const { return m_resizing; }

    // Null when no bitmap can be made (a side of no pixels).
    static pf::ImageRef scaleImage(const pf::ImageRef& image, float width, float height, bool applyMask,
                                   int resizing);
    // The mask as a stretchable frame over the rectangle's size, placed
    // from the context's origin (the rectangle's own origin is not used).
    static void drawStretchImage(const pg::Image& mask, pg::Context& context, const pg::Rect& rect);
    static void drawStretchImage3x3(const pg::Image& mask, pg::Context& context, const pg::Rect& rect);
    static void drawStretchImage2x2(const pg::Image& mask, pg::Context& context, const pg::Rect& rect);
    static void drawStretchImage3x2(const pg::Image& mask, pg::Context& context, const pg::Rect& rect);
    static void drawStretchImage2x3(const pg::Image& mask, pg::Context& context, const pg::Rect& rect);

    // One band of a stretch: a run of the mask's pixels drawn over a run of
    // the target's.
    struct Band
    {
        int source = 0, sourceLength = 0;
        int target = 0, targetLength = 0;
    };
    // The three bands (caps and the stretched middle pixel) or the two
    // halves of one dimension, mask size m over target size t.
    static std::vector<Band> threeBands(int m, int t);
    static std::vector<Band> twoBands(int m, int t);

    // The mask every operation frames with (null until the first operation).
    static const pf::ImageRef& maskImage();
    static void setMaskImage(pf::ImageRef mask);

private:
    pf::ImageRef m_image;
    pf::ImageRef m_newImage;
    float m_width, m_height;
    bool m_hasMask;
    int m_resizing;
    pf::Ref<ScaleImageOperationDelegate> m_delegate;
};
