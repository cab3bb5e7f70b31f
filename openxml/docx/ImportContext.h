#pragma once
// What every builder of the .docx import is given: the document being
// built, the story that receives text and runs, the progress of the part
// being read, and (for the builders of the main document) the relationships.
#include "engines/wordprocessing/model/Scribent_DOM.h"

namespace ORX {
struct ProgressDivisor;
namespace OfficeOpenXML { class MsoxRelationshipList; }
namespace ZavOFilter {

struct TopLevelParameter
{
    SCEngine::Scribent_DOM* document;
    SCEngine::SC_Story* story;
    // Advanced by the number of characters appended; null for parts read
    // without progress (numbering, styles).
    ORX::ProgressDivisor* progress;
};

// The top-level parameter and one more reference every builder below it
// carries.
template <class Extra>
struct CommonParameter : TopLevelParameter
{
    CommonParameter(const TopLevelParameter& top, Extra& extra) : TopLevelParameter(top), more(&extra) {}
    Extra* more;
};

typedef CommonParameter<const OfficeOpenXML::MsoxRelationshipList> BodyParameter;

} // namespace ZavOFilter
} // namespace ORX
