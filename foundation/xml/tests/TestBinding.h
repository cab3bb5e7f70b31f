#pragma once
// A small hand-written binding that follows the contract of generated states
// and builders, with builders that write every call into a journal:
//   doc root state -> <list> (children: <item>, nested <list>)
//   <item> attributes: name, r:id (prefix r, local id); text goes to Contents.
// Every other element is skipped. Item builders can ask for their element to
// be recorded into a node.
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlNode.h"

#include <string>
#include <vector>

namespace zvtest {

using namespace ORX::OfficeOpenXML;

unsigned int CodeOf(const char* ascii);
std::string Narrow(const ORX::zvstring& s);

struct Journal
{
    std::vector<std::string> calls;
    int liveBuilders = 0;
    int liveStates = 0;
    // When set, item builders ask for their element to be recorded here.
    XmlNode* recordItemsInto = nullptr;
    // When set, the item builder of an item named so throws CsException(4321).
    std::string failOnName;
    // When set, list builders refuse items (GetItemBuilder returns null).
    bool refuseItems = false;
    std::string Joined() const;
};

class iItem_Builder : public Builder
{
public:
    virtual void set_name_Attribute(const ORX::zvstring& v) = 0;
    virtual void set_id_Attribute(const ORX::zvstring& v) = 0;
};

class iList_Builder : public Builder
{
public:
    virtual iItem_Builder* GetItemBuilder() = 0;
    virtual iList_Builder* GetListBuilder() = 0;
};

class iDoc_Builder : public Builder
{
public:
    virtual iList_Builder* GetListBuilder() = 0;
};

// Helpers of the XML tests.
std::string DataPath(const std::string& name); // foundation/xml/tests/data/<name>
// Joins consecutive text lines of an event dump: the parser may split a run
// of text anywhere, comparisons are over the joined text.
std::string JoinText(const std::string& dump);
// The dump of Python's own Expat binding (expat_dump.py) of a file, or of a
// member of a zip archive.
std::string PythonExpatDump(const std::string& path, const std::string& member = std::string());

// The root state of the test binding, with the builder of the whole part.
ParsingState* NewDocState(Journal& journal);

} // namespace zvtest
