#include "apps/presentation/gui/filmstrip/FilmstripItemDataCache.h"

#include "apps/presentation/gui/filmstrip/FilmstripProtocol.h"
#include "apps/presentation/gui/filmstrip/FilmstripScrollView.h"

FilmstripItemDataCache::FilmstripItemDataCache(const pf::Weak<FilmstripProtocol>& delegate,
                                               const pf::Weak<FilmstripScrollView>& scrollView)
    : m_delegate(delegate), m_scrollView(scrollView)
{
}

FilmstripItemDataCache::~FilmstripItemDataCache()
{
    clearCache();
}

pf::ImageRef FilmstripItemDataCache::getItemDataByID(int slideId)
{
    auto it = m_itemDataCache.find(slideId);
    if (it != m_itemDataCache.end())
        return it->second;
    pf::Ref<FilmstripProtocol> d = m_delegate.lock();
    pf::Ref<FilmstripScrollView> strip = m_scrollView.lock();
    if (!d || !strip)
        return nullptr;
    pf::ImageRef image = d->createPreviewForSlideIdWithSize(slideId, strip->calcPreviewDataSize());
    if (image)
        m_itemDataCache[slideId] = image;
    return image;
}

void FilmstripItemDataCache::removeItemDataByID(int slideId)
{
    m_itemDataCache.erase(slideId);
}

void FilmstripItemDataCache::clearCache()
{
    m_itemDataCache.clear();
}
