/*
 * Answers two questions about captured reference elements from their attributes, and guards an
 * opaque run while its content is read. The guard lists its run at once and takes it out again on
 * destruction unless Close came first, so a read that stops early leaves no trace in the list.
 */
#include "openxml/docx/OpaqueContent.h"

#include "foundation/xml/XmlName.h"

namespace ZavO { namespace WML {

::ORX::zvstring CapturedId(const ::ORX::OfficeOpenXML::XmlNode& node)
{
    static const unsigned short kId[] = {'i', 'd'};
    static const unsigned short kMain[] = {'h', 't', 't', 'p', ':', '/', '/', 's', 'c', 'h', 'e', 'm', 'a', 's', '.',
                                           'o', 'p', 'e', 'n', 'x', 'm', 'l', 'f', 'o', 'r', 'm', 'a', 't', 's', '.',
                                           'o', 'r', 'g', '/', 'w', 'o', 'r', 'd', 'p', 'r', 'o', 'c', 'e', 's', 's',
                                           'i', 'n', 'g', 'm', 'l', '/', '2', '0', '0', '6', '/', 'm', 'a', 'i', 'n'};
    // Worked out once, on the first call; after that names match by number, whatever prefix the
    // element used.
    static const unsigned int id = ::ORX::OfficeOpenXML::NameCode(kId, 2);
    static const unsigned int main = ::ORX::OfficeOpenXML::NameCode(kMain, sizeof kMain / sizeof kMain[0]);
    for (const ::ORX::OfficeOpenXML::Attribute& a : node.Attributes())
        if (a.first.GetLocalName() == id && a.first.GetNamespace() == main)
            return a.second;
    return ::ORX::zvstring();
}

bool CapturedCustomMark(const ::ORX::OfficeOpenXML::XmlNode& node)
{
    static const unsigned int custom = ::ORX::ZavOFilter::LocalNameCode("customMarkFollows");
    const ::ORX::zvstring* value = ::ORX::ZavOFilter::WmlAttribute(node, custom);
    if (!value)
        return false;
    // An absent attribute counts as off, and so does a value outside these three.
    for (const char* on : {"1", "true", "on"})
        if (::ORX::ZavOFilter::TextIs(*value, on))
            return true;
    return false;
}

} } // namespace ZavO::WML

namespace ORX { namespace ZavOFilter {

OpaqueRunHolder::OpaqueRunHolder(SCEngine::SC_OpaqueRunList& list, const ORX::Smart_ptr<SCEngine::SC_OpaqueRun>& run)
    : m_list(list), m_run(run)
{
    // A null run is accepted: nothing is listed and release has nothing to undo.
    if (m_run)
        m_list.AppendRun(m_run);
}

OpaqueRunHolder::~OpaqueRunHolder()
{
    release();
}

void OpaqueRunHolder::Close()
{
    // Letting go of the reference disarms the destructor; the list itself is not touched.
    m_run = ORX::Smart_ptr<SCEngine::SC_OpaqueRun>();
}

void OpaqueRunHolder::release()
{
    if (!m_run)
        return;
    // Looked up by pointer, since the run need not be the last one and may already be gone.
    SCEngine::SC_BaseRunList::iterator it = m_list.GetRunIterForRun(m_run.get());
    if (it != m_list.end())
        m_list.erase(it);
    m_run = ORX::Smart_ptr<SCEngine::SC_OpaqueRun>();
}

} } // namespace ORX::ZavOFilter
