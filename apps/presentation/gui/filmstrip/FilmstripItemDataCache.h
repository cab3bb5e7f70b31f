#pragma once
// The filmstrip's thumbnails by slide id: made by the screen the first time
// an item shows a slide, kept until the slide is marked changed or deleted
// (ids stay with their slides, so a reorder keeps them). A thumbnail the
// screen cannot make now is not kept and is asked for again next time.
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfImage.h"

#include <map>

class FilmstripProtocol;
class FilmstripScrollView;

class FilmstripItemDataCache : public pf::Object
{
public:
    FilmstripItemDataCache(const pf::Weak<FilmstripProtocol>& delegate, const pf::Weak<FilmstripScrollView>& scrollView);
    ~FilmstripItemDataCache() override;

    pf::Ref<FilmstripProtocol> delegate() const { return m_delegate.lock(); }
    void setDelegate(const pf::Weak<FilmstripProtocol>& d) { m_delegate = d; }

    // The cached thumbnail, else the screen's at the strip's thumbnail size
    // (kept when there is one); null when none can be had.
    pf::ImageRef getItemDataByID(int slideId);
    void removeItemDataByID(int slideId);
    void clearCache();
    bool hasItemData(int slideId) const { return m_itemDataCache.count(slideId) != 0; }
    size_t count() const { return m_itemDataCache.size(); }

private:
    pf::Weak<FilmstripProtocol> m_delegate;
    pf::Weak<FilmstripScrollView> m_scrollView;
    std::map<int, pf::ImageRef> m_itemDataCache;
};
