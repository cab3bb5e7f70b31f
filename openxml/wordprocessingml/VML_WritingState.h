#pragma once
// The base of the writers of the VML namespace: the shapes of a document's
// background, pictures and objects, with the prefix "v".
#include "foundation/xml/BindingTableWriter.h"

namespace ZavO { namespace VML {

class VML_WritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
protected:
    VML_WritingState();
};

} } // namespace ZavO::VML
