/*
 * Keeps the headers and the footers in two separate maps, each view held through a counted holder.
 * The getters share one lookup and hand out plain pointers that keep nothing alive, so such a
 * pointer must not outlast its entry's replacement or Clear.
 */
#include "engines/richtext/HeaderFooterManager.h"

#include "engines/richtext/FooterTextView.h"
#include "engines/richtext/HeaderTextView.h"

namespace ORX {
namespace RTEngine {

void HeaderFooterManager::AddHeaderView(unsigned section, int pageType, HeaderTextView* view)
{
    m_headers[Key(section, static_cast<unsigned>(pageType))] =
        ORX::Smart_ptr<HeaderFooterHolder>(new HeaderFooterHolder(view));
}

void HeaderFooterManager::AddFooterView(unsigned section, int pageType, FooterTextView* view)
{
    m_footers[Key(section, static_cast<unsigned>(pageType))] =
        ORX::Smart_ptr<HeaderFooterHolder>(new HeaderFooterHolder(view));
}

HeaderFooterView* HeaderFooterManager::find(const Views& views, unsigned section, int pageType)
{
    Views::const_iterator it = views.find(Key(section, static_cast<unsigned>(pageType)));
    // Null both for a key never added and for one added with a null view; no other page type or
    // section is tried instead.
    return it == views.end() || !it->second ? nullptr : it->second->view();
}

HeaderFooterView* HeaderFooterManager::GetHeaderView(unsigned section, int pageType) const
{
    return find(m_headers, section, pageType);
}

HeaderFooterView* HeaderFooterManager::GetFooterView(unsigned section, int pageType) const
{
    return find(m_footers, section, pageType);
}

void HeaderFooterManager::LayoutHeaders()
{
    // The holder is there for each entry, as AddHeaderView makes one; only the view inside it can
    // be null.
    for (Views::value_type& v : m_headers)
        if (HeaderFooterView* view = v.second->view())
            view->LayoutPageHeaderFooter();
}

void HeaderFooterManager::LayoutFooters()
{
    for (Views::value_type& v : m_footers)
        if (HeaderFooterView* view = v.second->view())
            view->LayoutPageHeaderFooter();
}

void HeaderFooterManager::Clear()
{
    m_headers.clear();
    m_footers.clear();
}

} // namespace RTEngine
} // namespace ORX
