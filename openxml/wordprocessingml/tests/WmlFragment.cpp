/*
 * Splices namespace declarations into the first tag of a fragment, runs the WordprocessingML
 * reader over it with recording builders, and returns the recorded calls as one line of text that
 * a test can compare with a literal.
 */
#include "openxml/wordprocessingml/tests/WmlFragment.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include <gtest/gtest.h>

namespace wml_test {

using namespace ORX::OfficeOpenXML;

std::string ReadFragment(const std::string& fragment, const std::string& ns, int32_t& code, EchoContext* shared,
                         std::size_t* lines)
{
    // The declarations go right behind the element name, before any attribute, slash or '>'. A
    // fragment with none of those three characters makes the second substr throw.
    const std::size_t space = fragment.find_first_of(" />");
    const std::string xml = fragment.substr(0, space) + " " + ns + fragment.substr(space);
    EchoContext own;
    EchoContext& context = shared ? *shared : own;
    EchoTree root;
    code = 0;
    try
    {
        if (!ZavO::WML::ReadWordprocessingMLAny(new XmlMemorySource(xml.data(), xml.size()), context, root))
            code = -1;
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    EXPECT_EQ(0, context.liveBuilders);
    std::string j = context.journal;
    if (lines)
    {
        *lines = 0;
        for (char c : j)
            *lines += c == '\n';
        return std::string();
    }
    const std::string head = "InitializeElement\n";
    if (j.compare(0, head.size(), head) == 0)
        j.erase(0, head.size());
    const std::string tail = "FinishChildren\n";
    // The closing line is cut only on success; after a failure the journal stays as it stood when
    // the reader stopped.
    if (code == 0 && j.size() >= tail.size() && j.compare(j.size() - tail.size(), tail.size(), tail) == 0)
        j.erase(j.size() - tail.size());
    for (char& c : j)
        if (c == '\n')
            c = '|';
    return j;
}

} // namespace wml_test
