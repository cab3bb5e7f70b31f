#pragma once
// A phone filmstrip item: its delete button is a picture for the strip's
// direction, and while the slide can be deleted a mask hides the corner of
// the thumbnail that lies under the button.
#include "apps/presentation/gui/filmstrip/FilmstripItemView.h"
#include "platform/ui/PfImage.h"

class rOza_FilmstripItemView : public FilmstripItemView
{
public:
    const char* className() const override { return "rOza_FilmstripItemView"; }
    void initWithFrame(const pg::Rect& frame, int itemIndex, const pf::Weak<FilmstripProtocol>& delegate) override;
    void setCanBeDeleted(bool canBeDeleted) override;
    void setDefaultState() override;
    // Null while the item cannot be deleted.
    const pf::ImageRef& imageMask() const { return m_imageMask; }
    void updateImageMask();
    // The thumbnail's mask: white where it shows, the mask picture's dark
    // shape under the button; nothing for a thumbnail without a size yet.
    void createImageMask();

protected:
    pf::Ref<pf::Button> createDeleteButton() override;
    void layoutDeleteButton() override;

private:
    pf::ImageRef m_imageMask;
};
