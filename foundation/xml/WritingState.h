#pragma once
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/zvstring.h"

#include <set>
#include <string>
#include <utility>

namespace ORX { namespace OfficeOpenXML {

class ExtendedSyOutputHandler;
class GeneratorBase;
class XmlName;
class XmlNode;
// An element kept whole, with its name (XmlNode::Child).
typedef std::pair<XmlName, XmlNode> NamedNode;

// An extra namespace declaration: zero-terminated prefix and URI.
typedef std::pair<const unsigned short*, const unsigned short*> NamespaceDecl;

// The base of every element writer. A writer writes one element: its start tag
// only once the element has something to write (an attribute, text, a started
// child) or is forced, the namespace declarations that are not yet in force,
// its content, and its end tag. Missing ancestors are started first through
// the parent links. Writers are local objects of their exact type: there is
// no virtual destructor, and deleting one through this base is not allowed.
class WritingState
{
public:
    // Writes the element's attributes and content.
    virtual void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                         bool declareNamespaces) = 0;
    // The next extra declaration, or nothing; the base gives nothing.
    virtual ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl();
    // Writes the start tag with its declarations (once), after every ancestor
    // that is still missing.
    virtual void StartElement(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                              bool declareNamespaces);
    // True starts the element even when it has nothing to write.
    virtual bool ForceStart();
    // A recorded element to write instead of the writer's own content.
    virtual const XmlNode* GetOpaqueOverride();

    void SetParent(WritingState* parent, const ORX::zvstring* parentName, bool parentDeclare);
    void SetOverride(WritingState* writer);

    // Writes one element under the given name.
    void Write(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces);
    // Writes a whole document with this writer as the top-level container:
    // the declaration, the root element (written by DoWrite), the end.
    void Write(ExtendedSyOutputHandler& handler);
    // The recorded node when there is one, else DoWrite.
    void TryDoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces);

    static void WriteChild(ExtendedSyOutputHandler& handler, WritingState* parent,
                           const ORX::zvstring& parentName, bool parentDeclare, WritingState& child,
                           const ORX::zvstring& childName, bool childDeclare);

    // Writes a recorded element under its own name as a child of this
    // writer's element (named name), declaring its prefix where needed.
    void WriteRecordedChild(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces,
                            const NamedNode& child);

    // Starts the parent writer (and its missing ancestors) when it has not
    // started yet, for content written without a start tag of its own.
    void StartParent(ExtendedSyOutputHandler& handler);

    bool IsStarted() const { return m_started; }
    bool HasPrefix() const { return m_hasPrefix; }
    unsigned int GetPrefixCode() const { return m_prefixCode; }
    unsigned int GetNamespaceCode() const { return m_namespaceCode; }

protected:
    WritingState(bool hasPrefix, unsigned int prefixCode, unsigned int namespaceCode);
    // Declares the prefix with the namespace on the open start tag when the
    // output does not know the prefix yet ("xml" is bound by XML itself); the
    // declaration ends with this element.
    void DeclarePrefix(ExtendedSyOutputHandler& handler, const ORX::zvstring& prefix, const ORX::zvstring& uri);
    ~WritingState();
    // Writes the element from the generator's own markup when the generator
    // gives it (GeneratorBase::AppendMarkup) and the element would be
    // written without a prefix or a declaration; false, with nothing
    // written, otherwise.
    bool WriteMarkupOf(ExtendedSyOutputHandler& handler, GeneratorBase& generator);
    WritingState(const WritingState&) = default;
    WritingState& operator=(const WritingState&) = default;

private:
    void WriteRecorded(ExtendedSyOutputHandler& handler, const XmlNode& node,
                       const ORX::zvstring& name, bool declareNamespaces);

    bool m_hasPrefix;
    unsigned int m_prefixCode;
    unsigned int m_namespaceCode;
    bool m_started;
    WritingState* m_override;
    WritingState* m_parent;
    const ORX::zvstring* m_parentName;
    bool m_parentDeclare;
    std::set<ORX::zvstring> m_declaredPrefixes;
    unsigned int m_defaultNamespaceCode;
};

// The base of the generated choice classes: remembers the writer under which
// the chosen member is written, so that it can start that writer.
class ChoiceBase
{
public:
    ChoiceBase() : m_parent(nullptr), m_parentName(nullptr), m_parentDeclare(false) {}

    void SetParent(WritingState* parent, const ORX::zvstring* parentName, bool parentDeclare)
    {
        m_parent = parent;
        m_parentName = parentName;
        m_parentDeclare = parentDeclare;
    }

    // Writes the chosen member under the remembered writer; with start, its
    // element is written even with nothing inside, where the choice itself
    // is the content (<fill><patternFill/></fill>).
    void WriteChild(ExtendedSyOutputHandler& handler, WritingState& child,
                    const ORX::zvstring& childName, bool childDeclare, bool start = false) const;
    // Writes an element kept whole (name and recorded content) as the chosen
    // member, in its own namespace.
    void WriteRecorded(ExtendedSyOutputHandler& handler, const NamedNode& element) const;

private:
    WritingState* m_parent;
    const ORX::zvstring* m_parentName;
    bool m_parentDeclare;
};

// The base of every data-source interface that the filters implement.
class GeneratorBase
{
public:
    virtual const XmlNode* GetOpaqueOverride() { return nullptr; }
    virtual ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl()
    {
        return ORX::ObjectOrNothing<NamespaceDecl>();
    }
    virtual bool ForceStart() { return false; }
    // The whole element as the writer would write it from this generator
    // (the line feed, start tag, content and end tag, as markup that is not
    // escaped again), appended to `out` in its UTF-8 form: true when the
    // generator gives it that way, false (the default, `out` as it was) to
    // have it written attribute by attribute and child by child. Asked only
    // for an element without a prefix in the default namespace of its
    // started parent; the markup declares no namespace. Many small elements
    // (the cells of a sheet) are written much faster so, their bytes going
    // to the output as they are.
    virtual bool AppendMarkup(std::string& /*out*/) { return false; }
    // For a generator of recorded unknown elements (Get_unknown_Node by
    // row): the first row from `row` on that may have one, or kNoUnknownRow
    // when none is left; the writer asks for none of the rows before it.
    // The default, `row` itself, has every row asked.
    static const int kNoUnknownRow = 0x7fffffff;
    virtual int NextUnknownRow(int row) { return row; }
    virtual ~GeneratorBase() {}
};

} } // namespace ORX::OfficeOpenXML
