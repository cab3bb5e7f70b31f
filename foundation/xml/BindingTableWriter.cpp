/*
 * Writes one XML element by walking rows of a constant descriptor and asking the generator, slot
 * by slot, what to put there. DoWrite drives it: attributes go out first, then child rows in
 * order, with recorded unknown elements between them. A child row leads to a leaf, a run of
 * characters, choice items or a nested writer run through BindingWriteStep, which comes back to
 * NextChild for the next repeated generator. Asking a slot can move the generator on, so the order
 * and number of calls matter. The writer owns its generator and deletes it.
 */
#include "foundation/xml/BindingTableWriter.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/LeafWriter.h"
#include "foundation/xml/ParallelRun.h"

#include "foundation/base/ChAutoPtr.h"

#include <cstring>
#include <utility>

namespace ORX { namespace OfficeOpenXML {

namespace {

// Null gives an empty string, so a row without a prefix or name can be passed in unchecked.
ORX::zvstring Ascii(const char* text)
{
    return text ? ORX::zvstring(text, text + std::char_traits<char>::length(text)) : ORX::zvstring();
}

} // namespace

// False leaves text as it was, so callers must go by the result and not by text. A value that is
// present but empty still counts as there and returns true.
bool BindingSlot::Value(const ORX::ObjectOrNothing<ORX::zvstring>& v)
{
    if (!v.hasValue())
        return false;
    text = *v.get();
    return true;
}

bool BindingSlot::Value(ORX::ObjectOrNothing<ORX::zvstring>&& v)
{
    if (!v.hasValue())
        return false;
    text = std::move(*v.get());
    return true;
}

bool BindingSlot::Value(const ORX::ObjectOrNothing<int>& v)
{
    if (!v.hasValue())
        return false;
    text = DescriptorConverter<int>::convertToDescriptor(*v.get());
    return true;
}

bool BindingSlot::Value(const ORX::ObjectOrNothing<unsigned int>& v)
{
    if (!v.hasValue())
        return false;
    text = DescriptorConverter<unsigned int>::convertToDescriptor(*v.get());
    return true;
}

bool BindingSlot::Value(const ORX::ObjectOrNothing<bool>& v)
{
    if (!v.hasValue())
        return false;
    text = DescriptorConverter<bool>::convertToDescriptor(*v.get());
    return true;
}

bool BindingSlot::Value(const ORX::ObjectOrNothing<double>& v)
{
    if (!v.hasValue())
        return false;
    text = DescriptorConverter<double>::convertToDescriptor(*v.get());
    return true;
}

bool BindingSlot::Hex(const ORX::ObjectOrNothing<unsigned int>& v)
{
    if (!v.hasValue())
        return false;
    text = HexDescriptorConverter<unsigned int>::convertToDescriptor(*v.get());
    return true;
}

bool BindingSlot::Hex(const ORX::ObjectOrNothing<unsigned int>& v, unsigned int width)
{
    if (!v.hasValue())
        return false;
    text = HexDescriptorConverter<unsigned int>::convertToDescriptorWithPadding(*v.get(), width);
    return true;
}

// The item must have had SetParent called before this runs, because WriteChild takes the parent
// from the item. DoWrite does that before it lets the visitor accept the item.
void WriteLeafChoice(const ChoiceBase& item, const WritingState& like, ExtendedSyOutputHandler& handler,
                     const ORX::zvstring& name, bool declare, const ORX::zvstring& text, bool qualified)
{
    LeafWriter leaf(like, text, false, false, qualified);
    item.WriteChild(handler, leaf, name, declare);
}

// The names are held by reference, so the strings passed in must outlive the step. DoWrite keeps
// them as locals declared ahead of it.
BindingWriteStep::BindingWriteStep(ExtendedSyOutputHandler& handler, BindingTableWriter& parent,
                                   const ORX::zvstring& parentName, bool parentDeclare,
                                   const ORX::zvstring& childName, bool childDeclare, bool repeat,
                                   unsigned int slot, bool force)
    : m_handler(handler), m_parent(parent), m_parentName(parentName), m_parentDeclare(parentDeclare),
      m_childName(childName), m_childDeclare(childDeclare), m_repeat(repeat), m_slot(slot), m_force(force)
{
}

// The result steers the loop in DoWrite: null ends it, which is why a step that does not repeat
// runs once.
GeneratorBase* BindingWriteStep::Run(WritingState& child)
{
    if (m_force)
    {
        // Starting the child here makes its tag appear even if its writer then finds nothing to
        // write. The parent is set first, so that the child is already linked to it when it
        // starts.
        child.SetParent(&m_parent, &m_parentName, m_parentDeclare);
        child.StartElement(m_handler, m_childName, m_childDeclare);
    }
    WritingState::WriteChild(m_handler, &m_parent, m_parentName, m_parentDeclare, child, m_childName,
                             m_childDeclare);
    return m_repeat ? m_parent.NextChild(m_slot) : nullptr;
}

BindingTableWriter::~BindingTableWriter()
{
    delete m_generator;
}

// The descriptor is kept by address and must outlive the writer. Setting the same generator again
// does not delete it; a different one replaces and deletes the old.
void BindingTableWriter::SetTable(const BindingWriterType& type, GeneratorBase* generator)
{
    m_type = &type;
    if (generator != m_generator)
        delete m_generator;
    m_generator = generator;
}

ORX::ObjectOrNothing<NamespaceDecl> BindingTableWriter::getNamespaceDecl()
{
    return m_generator ? m_generator->getNamespaceDecl() : ORX::ObjectOrNothing<NamespaceDecl>();
}

bool BindingTableWriter::ForceStart()
{
    return m_generator ? m_generator->ForceStart() : false;
}

const XmlNode* BindingTableWriter::GetOpaqueOverride()
{
    return m_generator ? m_generator->GetOpaqueOverride() : nullptr;
}

// The call's result can be ignored: the slot starts with a null generator, and null is what tells
// the caller to stop. It needs a table to be set, which DoWrite has checked before any step runs.
GeneratorBase* BindingTableWriter::NextChild(unsigned int slot)
{
    BindingSlot next;
    m_type->call(m_generator, slot, next);
    return next.generator;
}

void BindingTableWriter::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                                 bool declareNamespaces)
{
    if (!m_generator || !m_type)
        return;
    if (WriteMarkupOf(handler, *m_generator))
        return;
    // The descriptors from the base-most one: their attributes, then their
    // children, in that order.
    const BindingWriterType* chain[kMaxBindingBases + 1];
    // chain[0] is the type itself and higher entries are its bases, so the loops below count down.
    // A type with one base gives depth 2 and is visited as 1, then 0. The limit stops at index 3,
    // the last of the four entries.
    int depth = 0;
    for (const BindingWriterType* t = m_type; t && depth <= kMaxBindingBases; t = t->base)
        chain[depth++] = t;
    // Remembers an xml:space written as an ordinary attribute, since a second one on the same tag
    // would not be well-formed.
    bool spaceGiven = false;
    for (int d = depth - 1; d >= 0; --d)
    for (uint16_t i = 0; i < chain[d]->attributeCount; ++i)
    {
        const BindingWriterAttribute& a = chain[d]->attributes[i];
        BindingSlot value;
        // The slot function of the type itself is asked for base rows too, as it knows the same
        // slots.
        if (!m_type->call(m_generator, a.slot, value))
            continue;
        // Started only once a value is found, so absent attributes alone never bring out the
        // element. It must come before the attribute, which the generator drops when no start tag
        // is open.
        StartElement(handler, name, declareNamespaces);
        const ORX::zvstring local = Ascii(a.name);
        if (a.prefix)
        {
            const ORX::zvstring prefix = Ascii(a.prefix);
            DeclarePrefix(handler, prefix, Ascii(a.prefixUri));
            handler.Generator().SetAttributeL(prefix, local, value.text);
            spaceGiven = spaceGiven || (std::strcmp(a.prefix, "xml") == 0 && std::strcmp(a.name, "space") == 0);
        }
        else
            handler.Generator().SetAttributeL(local, value.text);
    }
    // Counts through the whole chain and is not reset for each type. With two base rows and three
    // of its own, the type's first row is 2 and the count ends at 5.
    unsigned int row = 0;
    // The recorded elements before child row r are the generator's row
    // r - 1 (-1: before the first); rows it says hold none are not asked.
    int unknownFrom = m_type->unknown ? m_generator->NextUnknownRow(-1) : GeneratorBase::kNoUnknownRow;
    // If NextUnknownRow gives 2, calls for r = 1 and r = 2 return at once, and r = 3 writes slot
    // kBindingUnknownSlots + 3. The generator is then asked from row 3 on.
    const auto unknownAt = [&](unsigned int r) {
        if (static_cast<int>(r) - 1 < unknownFrom)
            return;
        WriteUnknown(handler, name, declareNamespaces, kBindingUnknownSlots + r);
        unknownFrom = m_generator->NextUnknownRow(static_cast<int>(r));
    };
    for (int d = depth - 1; d >= 0; --d)
    for (uint16_t i = 0; i < chain[d]->childCount; ++i, ++row)
    {
        unknownAt(row);
        const BindingWriterChild& c = chain[d]->children[i];
        BindingSlot first;
        // Asked once for all kinds of row, and the answer is carried into the branches. Asking
        // again there would lose the first item of a repeating slot.
        const bool present = m_type->call(m_generator, c.slot, first);
        if (c.kind == kWriteChoice || c.kind == kWriteChoices)
        {
            // A group that must hold an element (a cell its paragraph): this
            // element is started, and when no item began an element inside
            // it, the member named by the row is written empty.
            std::size_t begun = 0;
            if (c.name)
            {
                StartElement(handler, name, declareNamespaces);
                // Counted after this element has started, or its own start would pass for that of
                // an item.
                begun = handler.Generator().BegunElementCount();
            }
            ChAutoPtr<BindingChoice> item(first.choice);
            while (item.getValue())
            {
                // The member's parent is this element, started or not: the
                // member inherits its default namespace from it.
                item->SetParent(this, &name, declareNamespaces);
                c.accept(*item, handler);
                item = nullptr;
                if (c.kind == kWriteChoice)
                    break;
                BindingSlot next;
                m_type->call(m_generator, c.slot, next);
                item = next.choice;
            }
            if (c.name && handler.Generator().BegunElementCount() == begun)
            {
                const ORX::zvstring fill = Ascii(c.name);
                // Force is set whatever the row says: the writer gets a null generator and has no
                // content, so the forced start is what produces the empty member.
                BindingWriteStep step(handler, *this, name, declareNamespaces, fill, c.declare, false, c.slot, true);
                c.write(step, nullptr);
            }
            continue;
        }
        if (c.kind == kWriteCharData || c.kind == kWriteSpacePreservedData)
        {
            // Present text, the empty text too, starts the element.
            if (present)
            {
                StartElement(handler, name, declareNamespaces);
                // The attribute has to go in before the characters, which close the start tag.
                if (c.kind == kWriteSpacePreservedData && !spaceGiven && NeedsSpacePreserve(first.text))
                {
                    static const ORX::zvstring kXml(L"xml"), kSpace(L"space"), kPreserve(L"preserve");
                    handler.Generator().SetAttributeL(kXml, kSpace, kPreserve);
                }
                handler.Generator().CharactersL(first.text);
            }
            continue;
        }
        // The name is made only for a child that is there: most rows of a
        // type are absent from most elements.
        if (!present && !first.generator)
            continue;
        const ORX::zvstring childName = Ascii(c.name);
        if (c.kind == kWritePlainTextLeaf || c.kind == kWritePlainTextLeaves)
        {
            BindingSlot value = first;
            // With a limit of 3, the third leaf breaks out before the slot is asked a fourth time.
            for (unsigned int n = 0; present && n < kMaxTextLeaves; ++n)
            {
                LeafWriter leaf(*this, value.text, true, true);
                WriteChild(handler, this, name, declareNamespaces, leaf, childName, c.declare);
                if (c.kind == kWritePlainTextLeaf || n + 1 == kMaxTextLeaves)
                    break;
                value = BindingSlot();
                if (!m_type->call(m_generator, c.slot, value))
                    break;
            }
            continue;
        }
        if (c.kind == kWriteLeaf || c.kind == kWriteTextLeaf || c.kind == kWriteQualifiedLeaf)
        {
            if (present)
            {
                LeafWriter leaf(*this, first.text, c.kind == kWriteTextLeaf, false, c.kind == kWriteQualifiedLeaf);
                WriteChild(handler, this, name, declareNamespaces, leaf, childName, c.declare);
            }
            continue;
        }
        // A null onlyChild lets any repeated row take this path; otherwise the row's name must
        // match. The generator already fetched is handed over as the first of the run.
        if (c.kind == kWriteRepeated && handler.ParallelRuns() &&
            (!handler.ParallelRuns()->onlyChild || std::strcmp(handler.ParallelRuns()->onlyChild, c.name) == 0))
        {
            WriteRepeatedRun(handler, *this, name, declareNamespaces, childName, c.declare, c.slot, c.force, c.write,
                             first.generator);
            continue;
        }
        BindingWriteStep step(handler, *this, name, declareNamespaces, childName, c.declare,
                              c.kind == kWriteRepeated, c.slot, c.force);
        GeneratorBase* generator = first.generator;
        // The write function takes over the generator it is given, so only the returned one may be
        // used afterwards.
        while (generator)
            generator = c.write(step, generator);
    }
    // Here row equals the total number of child rows, which covers recorded elements after the
    // last one.
    unknownAt(row);
}

void BindingTableWriter::WriteUnknown(ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                                      bool declareNamespaces, unsigned int slot)
{
    BindingSlot first;
    m_type->call(m_generator, slot, first);
    // Each node is written before the next is asked for, and a null node ends the list.
    for (const NamedNode* node = first.node; node;)
    {
        WriteRecordedChild(handler, name, declareNamespaces, *node);
        BindingSlot next;
        m_type->call(m_generator, slot, next);
        node = next.node;
    }
}

} } // namespace ORX::OfficeOpenXML
