#pragma once
// The writing side of the recording builders: generated tree generators (one
// per written type of a binding) answer their generator's questions from an
// EchoTree node through an EchoSource, so that what was read can be written
// back.
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/WritingState.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

class EchoSource
{
public:
    explicit EchoSource(const EchoTree& node) : m_node(node) {}

    // The recorded element when the node was captured, else null.
    const XmlNode* Captured() const { return m_node.Captured(); }
    // The element's text, every piece given to Contents joined.
    ORX::ObjectOrNothing<ORX::zvstring> Contents() const { return m_node.Contents(); }
    // The value the setter of a reading slot received, or null.
    const EchoValue* Value(unsigned int slot) const;
    // The next child made by one of the reading slots, after the one the
    // previous call with the same cursor gave; null after the last.
    const EchoTree* Next(unsigned int cursor, std::initializer_list<unsigned int> slots);
    // The same over nodes and values: the next child or leaf made by one of
    // the reading slots (a choice group with leaf items).
    const EchoItem* NextItem(unsigned int cursor, std::initializer_list<unsigned int> slots);
    // The last child made by a reading slot, or null: an element written
    // once is the last one read, as a reader keeps the last value it is
    // given twice.
    const EchoTree* Last(unsigned int slot) const;
    // The same for the value of a leaf setter.
    const EchoValue* LastLeaf(unsigned int slot) const;
    // The value of the next leaf read by the leaf setter of a reading slot.
    const EchoValue* Leaf(unsigned int cursor, unsigned int slot);
    // The next unknown child recorded after the known child of child row
    // after (-1: before every known child); a child's place is the last known
    // child read before it, whose reading slot less firstChildSlot is its row.
    const NamedNode* Unknown(int after, unsigned int firstChildSlot);
    // The next declaration of a prefix used in the unknown children recorded
    // here (element and attribute names at every depth, each prefix once,
    // "xml" never), for a document element that declares them all, so that
    // prefixes named in attribute values (mc:Choice Requires) stay in scope;
    // then those that elements kept whole anywhere below name only in such
    // values, as the document element read declared them (AddEchoNamespaces).
    ORX::ObjectOrNothing<NamespaceDecl> NextUnknownDeclaration();
    // The same over every element kept whole at any depth below the node
    // (captured and unknown ones), for a document element under which such
    // elements are written; a prefix met with two namespaces is left to the
    // elements that use it.
    // A prefix used by none of them but named by a markup-compatibility
    // choice's Requires below or in the element's mc:Ignorable list (the
    // value, or null) is declared as the document element read declared it
    // (AddEchoNamespaces).
    ORX::ObjectOrNothing<NamespaceDecl> NextTreeDeclaration(const EchoValue* ignorable = nullptr);
    // A markup-compatibility list of prefixes (mc:Ignorable) with only the
    // prefixes the document element declares: those of NextTreeDeclaration
    // and the fixed ones. Nothing when none is left.
    ORX::ObjectOrNothing<ORX::zvstring> DeclaredOnly(const EchoValue* list,
                                                     std::initializer_list<const wchar_t*> fixed);

private:
    // The item a cursor looks at next (null at the start or past the end:
    // started tells them apart).
    struct Cursor
    {
        unsigned int key;
        bool started;
        const EchoItem* at;
    };
    Cursor& CursorOf(unsigned int key);
    // The cursor of a reading slot, put on the first child at its first use.
    Cursor& ReadingCursor(unsigned int key);

    const EchoTree& m_node;
    // A generator asks through a few cursors: kept in place, more in the vector.
    Cursor m_near[6];
    unsigned int m_nearCount = 0;
    std::vector<Cursor> m_far;
    std::vector<const EchoItem*> m_children;  // made on first use by Unknown
    std::vector<int> m_places;  // per child: the row of the unknown ones, made on first use
    std::vector<ORX::zvstring> m_declarations;  // prefix, namespace, ...; made on first use
    std::size_t m_declared = 0;
    bool m_collected = false;
    void CollectTree(const EchoValue* ignorable);
    // Adds the prefixes of named that no name kept here uses (not among
    // prefixes) and no declaration made yet holds, as the document element
    // read declared them (AddEchoNamespaces).
    void DeclareNamed(const std::vector<std::pair<unsigned int, unsigned int>>& prefixes,
                      const std::vector<ORX::zvstring>& named);
};

class WritingState;
class ExtendedSyOutputHandler;
struct ParallelRunSettings;

// Writes a captured element (or a recorded unknown child or
// markup-compatibility block) as the chosen member of a choice group, under
// the parent that the choice remembers.
void WriteRecordedChoice(const ChoiceBase& choice, ExtendedSyOutputHandler& handler, const EchoTree& node);

// The choice item of a group whose members have no writers (Base, with its
// Visitor), answered by a tree generator for a member captured whole.
template <class Base, class Visitor>
class EchoRecordedChoice final : public Base
{
public:
    explicit EchoRecordedChoice(const EchoTree& node) : m_node(node) {}
    void accept(Visitor& v) override { WriteRecordedChoice(*this, v.Handler(), m_node); }

private:
    const EchoTree& m_node;
};

// What every generated tree generator answers from the node it is built on,
// over the generator interface I it implements: an element kept whole in
// place of its own content.
template <class I>
class EchoGeneratorBase : public I
{
public:
    const XmlNode* GetOpaqueOverride() override { return m_source.Captured(); }

protected:
    explicit EchoGeneratorBase(const EchoTree& n) : m_source(n) {}
    EchoSource m_source;
};

// The head of the generated tree generator EchoGen<T> of the interface
// i<T>_Generator on the class BASE (an EchoGeneratorBase, or the accessors of
// the type T extends), started when FORCE; its own accessors and
// ZV_ECHO_GENERATOR_END(T) follow.
#define ZV_ECHO_GENERATOR_FROM(T, BASE, FORCE)                                                          \
    class EchoGen##T final : public BASE                                                                \
    {                                                                                                   \
    public:                                                                                             \
        explicit EchoGen##T(const ::ORX::OfficeOpenXML::EchoTree& n) : BASE(n) {}                       \
        bool ForceStart() override { return FORCE; }
#define ZV_ECHO_GENERATOR_CLASS(T, FORCE) \
    ZV_ECHO_GENERATOR_FROM(T, ::ORX::OfficeOpenXML::EchoGeneratorBase<i##T##_Generator>, FORCE)

// The head of EchoGenOps<T>, the accessors of the rows T adds to BASE, for
// any interface I that extends i<T>_Generator, shared as ZV_ECHO_OPS_CLASS's
// operations are. They use this->m_source; "};" follows.
#define ZV_ECHO_GENERATOR_OPS_CLASS(T, BASE)                                                            \
    template <class I>                                                                                  \
    class EchoGenOps##T : public BASE                                                                   \
    {                                                                                                   \
    protected:                                                                                          \
        explicit EchoGenOps##T(const ::ORX::OfficeOpenXML::EchoTree& n) : BASE(n) {}                    \
                                                                                                        \
    public:

// Ends the class EchoGen<T> and defines the binding's EchoGenerator<T> beside
// it, as ZV_ECHO_BUILDER_END does for EchoNew<T>.
#define ZV_ECHO_GENERATOR_END(T)                                                                        \
    };                                                                                                  \
    }                                                                                                   \
    i##T##_Generator* EchoGenerator##T(const ::ORX::OfficeOpenXML::EchoTree& n) { return new EchoGen##T(n); } \
    namespace {

// A whole document (declaration and one element) whose element the writer
// writes under the name, with its namespaces declared, as the writers of a
// part's root do; the text in UTF-8. Any type read through EchoRootState can
// be written back this way through its tree generator.
std::string WriteEchoDocument(WritingState& writer, const ORX::zvstring& name);
// A whole part written by a root writer (which writes its document element
// itself), in UTF-8; with `parallel`, long runs of repeated children on
// several threads (the same text).
std::string WriteEchoDocument(WritingState& rootWriter, const ParallelRunSettings* parallel = nullptr);

ORX::ObjectOrNothing<ORX::zvstring> EchoText(const EchoValue* v);
ORX::ObjectOrNothing<int> EchoInt(const EchoValue* v);
ORX::ObjectOrNothing<unsigned int> EchoUnsigned(const EchoValue* v);
ORX::ObjectOrNothing<bool> EchoBool(const EchoValue* v);
ORX::ObjectOrNothing<double> EchoDouble(const EchoValue* v);
template <class E>
ORX::ObjectOrNothing<E> EchoEnum(const EchoValue* v)
{
    return v ? ORX::ObjectOrNothing<E>(static_cast<E>(v->number)) : ORX::ObjectOrNothing<E>();
}

} } // namespace ORX::OfficeOpenXML
