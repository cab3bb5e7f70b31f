#pragma once
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_PresentationViewProps.h"

namespace ORX {
namespace PZX_Engine {

// The presentation as read from a .pptx package. So far it holds the view
// settings of the package's view-properties part.
class PZX_Presentation : public PZX_Base
{
public:
    PZX_PresentationViewProps& GetViewProps() { return m_viewProps; }
    const PZX_PresentationViewProps& GetViewProps() const { return m_viewProps; }

private:
    PZX_PresentationViewProps m_viewProps;
};

} // namespace PZX_Engine
} // namespace ORX
