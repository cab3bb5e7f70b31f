/*
 * Feeds one document to both the main-text provider base and the header/footer selector, so the
 * two read the same model.
 */
#include "engines/richtext/SC_DomAdapter.h"

#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

namespace ORX {
namespace RTEngine {

SC_DomAdapter::SC_DomAdapter(ORX::SCEngine::Scribent_DOM& document)
    : SC_RichTextMainTextProvider(document), m_selector(document)
{
}

int SC_DomAdapter::GetDefaultTabWidth() const
{
    ORX::Smart_ptr<ORX::SCEngine::SC_DocProperties> properties = Document().GetDocumentProperties();
    // A document without properties gets a tab width of 720.
    return properties ? properties->getDefaultTabWidth() : 720;
}

} // namespace RTEngine
} // namespace ORX
