/*
 * Turns the tests' plain C strings into library strings, echoes a main document through the reader
 * and writers, and checks a written part against the schema. EchoDocument folds refusals and
 * CsExceptions into its returned text, so a test compares one string. ValidDocument passes the
 * part to a Python helper through a temporary directory and reads the complaint back from a log
 * there.
 */
#include "openxml/wordprocessingml/tests/WmlWriting.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include <fstream>

namespace wml_test {

ORX::zvstring Z(const char* ascii)
{
    // Needs a non-null pointer, because the length is found by walking to the terminator; Maybe
    // handles null.
    return ORX::zvstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

ORX::ObjectOrNothing<ORX::zvstring> Maybe(const char* ascii)
{
    return ascii ? ORX::ObjectOrNothing<ORX::zvstring>(Z(ascii)) : ORX::ObjectOrNothing<ORX::zvstring>();
}

std::string EchoDocument(const std::string& xml)
{
    std::string written;
    try
    {
        if (!ZavO::WML::EchoWordprocessingMLDocument(new ORX::OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()),
                                                     written))
            return "not a document";
    }
    catch (const CsException& e)
    {
        return "throws " + std::to_string(e.m_code);
    }
    return written;
}

bool ValidDocument(const std::string& part, std::string& complaint)
{
    if (!zvtest::haveTool("xmllint"))
    {
        complaint = zvtest::missingToolMessage("xmllint");
        // Without the tool the check passes outside CI, with the complaint still filled in.
        return !zvtest::underCi();
    }
    const std::string dir = zvtest::makeTempDir("wmlxsd");
    std::ofstream(dir + "/part.xml", std::ios::binary) << part;
    // echo_check.validate supplies the schema of xml:space that wml.xsd imports.
    const std::string tests = std::string(ZV_SOURCE_DIR) + "/openxml/wordprocessingml/tests";
    // The helper exits with 1 and prints its complaint when there is one.
    const int status = zvtest::runCommand(
        {ZV_PYTHON, "-c",
         "import sys; sys.path.insert(0, sys.argv[1]); import echo_check\n"
         "c = echo_check.validate(open(sys.argv[2], 'rb').read(), sys.argv[3])\n"
         "print(c or ''); sys.exit(1 if c else 0)",
         tests, dir + "/part.xml", dir},
        dir + "/xmllint.log");
    complaint = zvtest::readFile(dir + "/xmllint.log");
    return status == 0;
}

} // namespace wml_test
