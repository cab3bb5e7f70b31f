// Committed fragments and parts, laid out as our writers write them, read
// through the recording builders and written back through the tree
// generators: canonically equal, well-formed, valid against the schema where
// the schema can hold them, and colours, fills, borders and cell formats read
// as openpyxl reads them.
#include "openxml/spreadsheetml/echo/SmlEcho.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace sml_round_trip_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;

TEST(SmlRoundTrip, CommittedFilesComeBackCanonicallyEqual)
{
    ZV_REQUIRE_TOOL("xmllint");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/openxml/spreadsheetml/tests/data/";
    std::vector<std::string> files;
    DIR* folder = opendir(data.c_str());
    ASSERT_NE(nullptr, folder);
    while (const dirent* e = readdir(folder))
    {
        const std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
            files.push_back(name);
    }
    closedir(folder);
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    const std::string dir = zvtest::makeTempDir("smlfrag");
    // Every file is read and written first, then one python3 call checks
    // them all (openpyxl's import is most of a check).
    std::string checks;
    std::vector<std::string> written_of, journal_of;
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const std::string xml = zvtest::readFile(data + file);
        EchoContext context;
        EchoTree root;
        std::string written;
        if (file.compare(0, 4, "sst-") == 0 || file.compare(0, 6, "styles") == 0 ||
            file.compare(0, 8, "workbook") == 0)
        {
            // Whole parts, through their roots.
            const SmlPartKind kind = file[0] == 'w'   ? SmlPartKind::Workbook
                                     : file[1] == 's' ? SmlPartKind::SharedStrings
                                                      : SmlPartKind::Styles;
            ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), kind, context, root);
            written = WriteSpreadsheetMLPart(kind, root);
            // Every run cut into batches of a child or two on other threads:
            // the same text.
            ParallelRunSettings settings;
            settings.threads = 2;
            settings.serialChildren = 1;
            settings.batchBytes = 1;
            EXPECT_EQ(written, WriteSpreadsheetMLPart(kind, root, &settings));
        }
        else
        {
            // The document element's local name chooses the type.
            const std::size_t start = xml.find('<') + 1;
            const std::string local = xml.substr(start, xml.find_first_of(" />", start) - start);
            const BindingType* type = EchoRootType(local.c_str());
            ASSERT_NE(nullptr, type) << local;
            context.captureTypes.insert("CT_Extension");
            smltest::Read(xml, *type, context, root);
            ASSERT_EQ(1u, root.Children().size());
            written = EchoWriteDocument(root.Children().at(0).Node(), local.c_str());
        }
        const std::string out = dir + "/" + file, journal = out + ".journal";
        std::ofstream(out) << written;
        std::ofstream(journal) << context.journal;
        checks += (checks.empty() ? "" : " + ") + data + file + " " + out + " " + journal;
        written_of.push_back(written);
        journal_of.push_back(context.journal);
    }
    const PythonOutput checked = runPythonScript("openxml/spreadsheetml/tests/check_fragments.py", checks);
    const std::vector<std::string> outputs = commandOutputs(checked.out);
    ASSERT_EQ(files.size(), outputs.size()) << checked.out;
    for (size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(files[i]);
        // One check alone answers with its exit status only.
        const std::string& output = outputs[i];
        const bool passed = files.size() == 1 ? checked.status == 0
                                              : output.size() >= 9 &&
                                                    output.compare(output.size() - 9, 9, "status 0\n") == 0;
        EXPECT_TRUE(passed) << output << written_of[i] << "\n" << journal_of[i];
    }
    EXPECT_EQ(0, checked.status) << checked.out;
}

// A prefix the root alone declares and that kept content names only in a
// value (a choice's Requires, mc:Ignorable, mc:MustUnderstand,
// mc:ProcessContent) is declared on the written root too; one nothing names
// is not.
TEST(SmlRoundTrip, PrefixesNamedInValuesStayDeclared)
{
    const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
    const std::string x14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
    const std::string x15 = "http://schemas.microsoft.com/office/spreadsheetml/2010/11/main";
    const std::string xr = "http://schemas.microsoft.com/office/spreadsheetml/2014/revision";
    const std::string head = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:mc=\"" +
                             mc + "\" xmlns:x14=\"" + x14 + "\" xmlns:x15=\"" + x15 + "\" xmlns:xr=\"" + xr +
                             "\" xmlns:un=\"urn:zelvane:test:unused\"><sheetData/>";
    const std::string block = "<mc:AlternateContent><mc:Choice Requires=\"x14\"><zz:a xmlns:zz=\"urn:zelvane:test:later\" "
                              "mc:MustUnderstand=\"xr\" mc:ProcessContent=\"xr:b\"/></mc:Choice><mc:Fallback/>"
                              "</mc:AlternateContent>";
    // Kept in an element of the root the binding does not know, and in a
    // known one (the block kept whole below the root).
    const std::string parts[] = {
        head + "<zz:later xmlns:zz=\"urn:zelvane:test:later\" mc:Ignorable=\"x15\">" + block + "</zz:later></worksheet>",
        head + "<oleObjects>" + block + "<mc:AlternateContent mc:Ignorable=\"x15\"><mc:Fallback/></mc:AlternateContent>"
               "</oleObjects></worksheet>",
    };
    for (const std::string& xml : parts)
    {
        SCOPED_TRACE(xml);
        EchoContext context;
        EchoTree root;
        ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), SmlPartKind::Worksheet, context, root);
        const std::string written = WriteSpreadsheetMLPart(SmlPartKind::Worksheet, root);
        const size_t start = written.find("<worksheet");
        ASSERT_NE(std::string::npos, start) << written;
        const std::string tag = written.substr(start, written.find('>', start) - start);
        for (const std::string& declaration : {" xmlns:x14=\"" + x14 + "\"", " xmlns:x15=\"" + x15 + "\"",
                                               " xmlns:xr=\"" + xr + "\""})
            EXPECT_NE(std::string::npos, tag.find(declaration)) << declaration << "\n" << written;
        EXPECT_EQ(std::string::npos, tag.find("xmlns:un=")) << written;
        EXPECT_NE(std::string::npos, written.find("Requires=\"x14\"")) << written;
        // What was written reads and writes back the same.
        EchoContext again;
        EchoTree back;
        ReadSpreadsheetMLPart(new XmlMemorySource(written.data(), written.size()), SmlPartKind::Worksheet, again, back);
        EXPECT_EQ(written, WriteSpreadsheetMLPart(SmlPartKind::Worksheet, back));
    }
}

}  // namespace sml_round_trip_test
