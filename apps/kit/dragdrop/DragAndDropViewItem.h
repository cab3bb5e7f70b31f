#pragma once
#include <cstdint>

#include "platform/controls/PfImageView.h"

// The kit's random numbers for drag tilts: the C library's random() contract
// (31-bit values) from a generator of the kit's own, so that drawing them
// takes nothing from other users of random(). Seeded from the clock by the
// program, by the tests with a number.
class KitRandom
{
public:
    static void seed(uint64_t seed);
    // 0 to 2^31 - 1.
    static uint32_t next();
    // a + (b - a) x next() / 2^31.
    static double between(double a, double b);
};

extern const char* const DragAndDropViewItemAllAnimationsEndedNotification;

// The floating picture of a dragged object: it flies in from the source
// with a slight tilt, follows the finger (a master item jumps, the others
// trail with their delay) and flies out to a frame or back to the source.
class DragAndDropViewItem : public pf::ImageView
{
public:
    static constexpr const char* kIncomingKey = "DragAndDropViewItemIncomingAnimationKey";
    static constexpr const char* kMoveKey = "DragAndDropViewItemMoveAnimationKey";
    static constexpr const char* kOutgoingKey = "DragAndDropViewItemOutgoingAnimationKey";

    // sourceFrame in window coordinates.
    static pf::Ref<DragAndDropViewItem> create(const pf::ImageRef& image, const pg::Rect& sourceFrame,
                                               pf::View* parentView);
    ~DragAndDropViewItem() override;
    // What create does, for subclasses made with pf::make.
    void initWithSourceImage(const pf::ImageRef& image, const pg::Rect& sourceFrame, pf::View* parentView);
    const char* className() const override { return "DragAndDropViewItem"; }

    // The view's picture in a frame: (w + 4) x (h + 4) pixels, the frame at
    // (2.5, 2.5) filled white and stroked light blue (alpha 0.8), the
    // picture at alpha 0.3 over it. Null when the view gives no picture.
    static pf::ImageRef imageForDragAndDrop(pf::View& view);

    void startIncomingAnimation();
    void setViewPosition(pg::Point point, double time);
    void startMovementAnimationTo(pg::Point point, double duration);
    void setMasterView(bool master);
    bool masterView() const { return m_master; }
    virtual void startOutgoingAnimationFromPointToPoint(pg::Point from, pg::Point to);
    // To the frame's centre (window coordinates), or back to the source's
    // centre for the zero rectangle.
    void startOutgoingAnimationFromPointToFrame(pg::Point from, const pg::Rect& frame);
    void launchAnimation(const pf::Ref<pf::Animation>& animation, const std::string& key);
    // An animation launched under key started or stopped (an item whose
    // outgoing animation stopped leaves the screen).
    virtual void animationStarted(const std::string& key) { (void)key; }
    virtual void animationStopped(const std::string& key, bool finished);

    double delay() const { return m_delay; }
    void setDelay(double d) { m_delay = d; }
    pg::Point initialCenter() const { return m_initialCenter; }
    void setInitialCenter(pg::Point p) { m_initialCenter = p; }
    double oldTime() const { return m_oldTime; }

    // Items on screen.
    static int instanceCount();
    static void increaseInstanceCount();
    static void decreaseInstanceCount();

    void willMoveToSuperview(pf::View* newSuperview) override;

private:
    pg::Point m_initialCenter;
    double m_oldTime = 0;
    double m_delay = 0;
    bool m_master = false;
};
