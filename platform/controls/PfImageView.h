#pragma once
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

namespace pf {

// Shows an image stretched to its bounds (a stretchable image by its caps);
// the highlighted image, when there is one, while highlighted.
class ImageView : public View
{
public:
    ImageView();
    explicit ImageView(const ImageRef& image);
    static Ref<ImageView> createWithImage(const ImageRef& image);
    const char* className() const override { return "ImageView"; }

    const ImageRef& image() const { return m_image; }
    void setImage(const ImageRef& image);
    const ImageRef& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const ImageRef& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h);
    // The image drawn now.
    const ImageRef& shownImage() const;

    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;

private:
    ImageRef m_image;
    ImageRef m_highlightedImage;
    bool m_highlighted = false;
};

} // namespace pf
