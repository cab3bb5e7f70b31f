#pragma once
#include <map>
#include <utility>

#include "engines/richtext/HeaderFooterHolder.h"

namespace ORX {
namespace RTEngine {

class HeaderTextView;
class FooterTextView;

// The header and footer views of a document by (section index, page type),
// in that order.
class HeaderFooterManager
{
public:
    typedef std::pair<unsigned, unsigned> Key;

    // A view under a key already used replaces (and releases) the old one.
    void AddHeaderView(unsigned section, int pageType, HeaderTextView* view);
    void AddFooterView(unsigned section, int pageType, FooterTextView* view);
    HeaderFooterView* GetHeaderView(unsigned section, int pageType) const;
    HeaderFooterView* GetFooterView(unsigned section, int pageType) const;
    // Each view, in key order, lays its story part out.
    void LayoutHeaders();
    void LayoutFooters();
    void Clear();
    size_t headerCount() const { return m_headers.size(); }
    size_t footerCount() const { return m_footers.size(); }

private:
    typedef std::map<Key, ORX::Smart_ptr<HeaderFooterHolder>> Views;
    static HeaderFooterView* find(const Views& views, unsigned section, int pageType);
    Views m_headers;
    Views m_footers;
};

} // namespace RTEngine
} // namespace ORX
