#pragma once
// The base of every DrawingML writer: elements with the prefix "a" in the
// DrawingML main namespace.
#include "foundation/xml/BindingTableWriter.h"

namespace DML { namespace DrawMain {

class DML_WritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
public:
    // The texts of the prefixes and namespaces the DrawingML writers write
    // (a, pic, wp, r), recorded once so that their name codes can be spelled.
    static void RecordNames();

protected:
    DML_WritingState();
};

} } // namespace DML::DrawMain
