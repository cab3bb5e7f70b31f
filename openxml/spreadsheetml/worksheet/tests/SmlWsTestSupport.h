#pragma once
// Reading worksheet fragments and whole worksheet parts through the recording
// builders, for the worksheet binding's tests.
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/echo/SmlWsEcho.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace smltest {

const char* const kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The fragment's document element read as the worksheet type; the journal,
// also when reading stops with an exception (then rethrown).
inline std::string Journal(const std::string& xml, const ::ORX::OfficeOpenXML::BindingType& type,
                           std::string* partial = nullptr)
{
    using namespace ::ORX::OfficeOpenXML;
    EchoContext context;
    EchoTree tree;
    try
    {
        ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()),
                    new EchoRootState(context, tree, type, ::XlsX::SML::Worksheet::NewEchoBuilder));
    }
    catch (...)
    {
        if (partial)
            *partial = context.journal;
        throw;
    }
    EXPECT_EQ(0, context.liveBuilders);
    return context.journal;
}

// A whole worksheet part read through the recording builders and written back.
inline std::string RoundTrip(const std::string& xml)
{
    using namespace ::ORX::OfficeOpenXML;
    using namespace ::XlsX::SML;
    EchoContext context;
    EchoTree root;
    ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), SmlPartKind::Worksheet, context, root);
    return WriteSpreadsheetMLPart(SmlPartKind::Worksheet, root);
}

} // namespace smltest
