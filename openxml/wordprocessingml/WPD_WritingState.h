#pragma once
// The base of the writers of the WordprocessingML drawing namespace: elements
// with the prefix "wp" (the inline drawing of a document and the DrawingML
// elements it holds under that prefix).
#include "foundation/xml/BindingTableWriter.h"

namespace ZavO { namespace WPD {

class WPD_WritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
protected:
    WPD_WritingState();
};

} } // namespace ZavO::WPD
