#pragma once
// The filmstrip beside the slide: the scrolling strip of thumbnails and,
// at its end, the toolbar with "New Slide" (hidden while the strip is
// read-only). The strip is a column in landscape and a band in portrait.
#include "platform/ui/PfView.h"

class FilmstripProtocol;
class FilmstripScrollView;
class FilmstripToolbar;

class FilmstripView : public pf::View
{
public:
    FilmstripView() = default;
    ~FilmstripView() override;
    const char* className() const override { return "FilmstripView"; }
    void initWithFrame(const pg::Rect& frame, const pf::Weak<FilmstripProtocol>& delegate);

    FilmstripScrollView* filmstripScrollView() const { return m_filmstripScrollView.get(); }
    FilmstripToolbar* toolbar() const { return m_toolbar.get(); }
    pf::Ref<FilmstripProtocol> filmstripDelegate() const;
    void setFilmstripDelegate(const pf::Weak<FilmstripProtocol>& delegate);
    bool filmstripHidden() const { return m_filmstripHidden; }
    void setFilmstripHidden(bool hidden) { m_filmstripHidden = hidden; }
    float backgroundAlpha() const;
    void setBackgroundAlpha(float alpha);

    void cancelDragging();
    void updateFilmstrip(bool needsLayout);
    void reloadDocument();
    void deviceOrientationChanged();
    void scrollToItem(int index, bool animated);
    void setItemHasChanged(int index);
    void setReadOnlyMode(bool readOnly);
    bool readOnlyMode() const;
    // The strip's thickness; 0 without a strip.
    float calcFilmstripViewSize() const;

    void layoutSubviews() override;

protected:
    virtual pf::Ref<FilmstripScrollView> createFilmstripScrollView();

private:
    pf::Weak<FilmstripProtocol> m_filmstripDelegate;
    pf::Ref<FilmstripScrollView> m_filmstripScrollView;
    pf::Ref<FilmstripToolbar> m_toolbar;
    bool m_filmstripHidden = false;
};
