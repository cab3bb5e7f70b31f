#pragma once
#include <atomic>
#include <memory>

#include "apps/shell/viewers/FullScreenDocumentViewer.h"
#include "platform/controls/PfScrollView.h"

namespace pf {
class ImageView;
class Image;
class Thread;
class Timer;
} // namespace pf

// Shows one picture file at a time, fitted to the screen and never enlarged,
// zoomable to 1.5 times its pixels, with Previous, Next and a slide show of
// the pictures of its folder (one every 3.5 seconds). Pictures above 1024
// pixels on a side are scaled down on a worker thread first; a scaling that
// a newer reload overtook is dropped.
class ImageViewerController : public FullScreenDocumentViewer, public pf::ScrollViewDelegate
{
public:
    static constexpr int kMaxShownSide = 1024;
    static constexpr double kSlideShowInterval = 3.5;
    static constexpr double kMaxZoomFactor = 1.5;

    ImageViewerController();
    ~ImageViewerController() override;
    const char* className() const override { return "ImageViewerController"; }
    const char* layoutName() const override { return "ImageViewer"; }
    // Defines the class in the viewer registry (over the placeholder).
    static void defineViewerClass();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;

    bool reload() override;
    void teardownViewer() override;
    bool requestForNewFileFailed() override;

    void navigateToPrevImage();
    void navigateToNextImage();
    void startStopSlideShow();
    void updateToolbar();
    void changeImageView();
    void centerImageInScrollViewIfNecessary(pf::ScrollView& scrollView);

    pf::View* viewForZoomingInScrollView(pf::ScrollView& v) override;
    void scrollViewDidScroll(pf::ScrollView& v) override;
    bool touchInViewShouldToggleFullScreen(pf::View& view) override;
    void enterFullScreenMode() override;
    void leaveFullScreenMode() override;

    pf::ScrollView* scrollView() const { return m_scrollView.get(); }
    pf::ImageView* imageView() const { return m_imageView.get(); }
    const std::shared_ptr<const pf::Image>& image() const { return m_image; }
    bool isResampling() const { return m_isResampling; }
    bool isSlideShow() const { return m_isSlideShow; }
    pf::BarButtonItem* prevButton() const { return m_prev.get(); }
    pf::BarButtonItem* nextButton() const { return m_next.get(); }
    pf::BarButtonItem* slideShowButton() const { return m_slideShow.get(); }
    // Waits for a running scaling-down to hand its picture to the main
    // loop (the host's scripts, which step a virtual clock).
    void finishResampling();

private:
    void resampleImage(const std::shared_ptr<const pf::Image>& picture, unsigned generation);
    void updateSlideShowTimer();
    void stopSlideShowIfRunning();
    void showPicture(const std::shared_ptr<const pf::Image>& picture);

    pf::Ref<pf::ScrollView> m_scrollView;
    pf::Ref<pf::ImageView> m_imageView;
    pf::Ref<pf::BarButtonItem> m_prev, m_slideShow, m_next;
    std::shared_ptr<const pf::Image> m_image;
    bool m_isResampling = false;
    bool m_isSlideShow = false;
    pf::Ref<pf::Timer> m_slideShowTimer;
    pf::Ref<pf::Thread> m_resampler;
    // Counts the reloads: a scaling-down for an older one is dropped.
    unsigned m_generation = 0;
};
