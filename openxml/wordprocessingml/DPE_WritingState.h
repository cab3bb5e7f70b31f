#pragma once
// The base of the writers of the extended document properties
// (docProps/app.xml): elements without a prefix, in the extended-properties
// namespace, declared as the default namespace on the part's document
// element.
#include "foundation/xml/BindingTableWriter.h"

namespace OOXml { namespace DocPropsEx {

class DPE_WritingState : public ::ORX::OfficeOpenXML::BindingTableWriter
{
protected:
    DPE_WritingState();
};

} } // namespace OOXml::DocPropsEx
