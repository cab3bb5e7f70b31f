#pragma once
#include "engines/richtext/HeaderFooterView.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

// Shares one header or footer view; the view goes with the last reference.
class HeaderFooterHolder : public ORX::RefCount
{
public:
    explicit HeaderFooterHolder(HeaderFooterView* view) : m_view(view) {}
    HeaderFooterView* view() const { return m_view.get(); }

private:
    ORX::Smart_ptr<HeaderFooterView> m_view;
};

} // namespace RTEngine
} // namespace ORX
