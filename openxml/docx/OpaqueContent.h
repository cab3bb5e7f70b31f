#pragma once
// Content of a .docx the engine keeps without modelling it, at its place in
// the text: the payloads of opaque runs that hold a captured element, the
// builders that capture an element and stand it on a placeholder character
// (U+8709) with an opaque run, the guard that keeps an opaque run only when
// its content was read to its end, and the generator that writes a stored
// element back in place of the element's own content.
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "foundation/engine/Smart_ptr.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/WritingState.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/ImportContext.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/wordprocessingml/WmlBuilders.h"

#include <memory>

namespace ZavO { namespace WML {

// The placeholder character of content stored as XML.
const unsigned short KUnsupported = 0x8709;

// A captured element (objects, drawings), owned.
class ZavoXMLNodeData : public ::ORX::SCEngine::SC_OpaqueData
{
public:
    explicit ZavoXMLNodeData(::ORX::OfficeOpenXML::XmlNode* node) : m_node(node) {}
    const ::ORX::OfficeOpenXML::XmlNode& Node() const { return *m_node; }

private:
    std::unique_ptr<::ORX::OfficeOpenXML::XmlNode> m_node;
};

// A captured note or comment reference and its id; numbered as
// NumberedNote tells (1 a footnote, 2 an endnote the document numbers, 0
// a comment or a note whose mark follows as text).
class ZavoReferenceData : public ZavoXMLNodeData
{
public:
    ZavoReferenceData(const ::ORX::zvstring& id, ::ORX::OfficeOpenXML::XmlNode* node, int numbered = 0)
        : ZavoXMLNodeData(node), m_id(id), m_numbered(numbered) {}
    const ::ORX::zvstring& Id() const { return m_id; }
    int NumberedNote() const override { return m_numbered; }
    const std::basic_string<unsigned short>* FootnoteText() const override
    {
        return m_textRead && !m_endnote ? &m_text : nullptr;
    }
    const std::basic_string<unsigned short>* EndnoteText() const override
    {
        return m_textRead && m_endnote ? &m_text : nullptr;
    }
    bool FootnoteNumberRaised() const override { return true; }
    // The text of the footnote or endnote the reference stands for, as
    // shown (set by the load from the package's footnotes or endnotes part).
    void SetNoteText(const std::basic_string<unsigned short>& text, bool endnote)
    {
        m_text = text;
        m_textRead = true;
        m_endnote = endnote;
    }
    ::ORX::SCEngine::SC_NoteTextRange FootnoteTextRange() const override { return m_range; }
    // Where the note's paragraphs lie in the document's notes story (set by
    // the load).
    void SetFootnoteTextRange(const ::ORX::SCEngine::SC_NoteTextRange& range) { m_range = range; }
    // A comment reference's comment (set by the load from the package's
    // comments part).
    void SetCommentText(const ::ORX::SCEngine::SC_CommentText& comment)
    {
        m_comment = comment;
        m_commentRead = true;
    }
    void ForgetCommentText() { m_commentRead = false; }
    const ::ORX::SCEngine::SC_CommentText* CommentText() const override
    {
        return m_commentRead ? &m_comment : nullptr;
    }

private:
    ::ORX::zvstring m_id;
    int m_numbered;
    std::basic_string<unsigned short> m_text;
    bool m_textRead = false;
    bool m_endnote = false;
    ::ORX::SCEngine::SC_NoteTextRange m_range;
    ::ORX::SCEngine::SC_CommentText m_comment;
    bool m_commentRead = false;
};

// A builder of interface I (through its do-nothing variant) that has its
// element captured whole into a node of its own.
template <class I>
class OpaqueOverrider : public I
{
public:
    OpaqueOverrider() : m_node(new ::ORX::OfficeOpenXML::XmlNode) {}
    ::ORX::OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return m_node.get(); }

protected:
    std::unique_ptr<::ORX::OfficeOpenXML::XmlNode> m_node;
};

// Stands the captured element on a placeholder character: at its end the
// story gets U+8709 and an opaque run of type T over it holding the
// payload; the enclosing run's properties say it holds a special character
// and its attribute run stops growing. An element cut short (its end never
// read) leaves nothing.
template <class I, int T>
class BlindXMLBuilder : public OpaqueOverrider<I>
{
public:
    BlindXMLBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                    const ::ORX::Smart_ptr<::ORX::SCEngine::SC_CharacterProperties>& properties,
                    const ::ORX::Smart_ptr<::ORX::SCEngine::SC_AttributeRun>& run)
        : m_parameter(parameter), m_properties(properties), m_run(run) {}

    // The payload, taking over the captured node.
    virtual ::ORX::SCEngine::SC_OpaqueData* buildOpaqueData() = 0;

    void FinishChildren(const ::ORX::OfficeOpenXML::XmlName&) override
    {
        using namespace ::ORX::SCEngine;
        SC_Story& story = *m_parameter.story;
        const uint32_t p = story.GetDocText().GetNumChars();
        ::ORX::Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(static_cast<ORX_DATATYPE>(T)));
        run->SetData(buildOpaqueData());
        story.GetDocText().AppendText(&KUnsupported, 1);
        run->SetTextOffsets2(p, 1);
        run->SetExpandable(false);
        ::ORX::ZavOFilter::AddOpaqueRunInOrder(story.OpaqueList(), run);
        if (m_properties)
            m_properties->SetSpecialChar(KUnsupported);
        if (m_run)
            m_run->SetExpandable(false);
    }

protected:
    ::ORX::ZavOFilter::TopLevelParameter m_parameter;
    ::ORX::Smart_ptr<::ORX::SCEngine::SC_CharacterProperties> m_properties;
    ::ORX::Smart_ptr<::ORX::SCEngine::SC_AttributeRun> m_run;
};

// The id attribute (WordprocessingML namespace) of a captured node; empty
// when it has none.
::ORX::zvstring CapturedId(const ::ORX::OfficeOpenXML::XmlNode& node);
// Whether a captured note reference says its mark follows as text
// (w:customMarkFollows on).
bool CapturedCustomMark(const ::ORX::OfficeOpenXML::XmlNode& node);

// Footnote, endnote (type 13, 14) and comment (type 12) references.
template <class I, int T>
class CT_FtnEdnRef_Builder : public BlindXMLBuilder<I, T>
{
public:
    using BlindXMLBuilder<I, T>::BlindXMLBuilder;

    // The id given, else the captured node's, kept from then on.
    const ::ORX::zvstring& id()
    {
        if (m_id.empty() && this->m_node)
            m_id = CapturedId(*this->m_node);
        return m_id;
    }
    ::ORX::SCEngine::SC_OpaqueData* buildOpaqueData() override
    {
        const ::ORX::zvstring reference = id();
        const int kind = T == 13 ? 1 : T == 14 ? 2 : 0;
        const int numbered = this->m_node && CapturedCustomMark(*this->m_node) ? 0 : kind;
        return new ZavoReferenceData(reference, this->m_node.release(), numbered);
    }

private:
    ::ORX::zvstring m_id;
};

// An embedded object (type 6), captured whole.
class CT_Object_Builder : public BlindXMLBuilder<iCT_Object_Builder_Default, 6>
{
public:
    using BlindXMLBuilder<iCT_Object_Builder_Default, 6>::BlindXMLBuilder;
    ::ORX::SCEngine::SC_OpaqueData* buildOpaqueData() override { return new ZavoXMLNodeData(m_node.release()); }
};

// A generator of interface I that has the stored node written in place of
// the element's own content (not owned; it must outlive the writing).
template <class I>
class OpaqueOverriden_Generator : public I
{
public:
    explicit OpaqueOverriden_Generator(const ::ORX::OfficeOpenXML::XmlNode& node) : m_node(node) {}
    const ::ORX::OfficeOpenXML::XmlNode* GetOpaqueOverride() override { return &m_node; }
    bool ForceStart() override { return true; }

private:
    const ::ORX::OfficeOpenXML::XmlNode& m_node;
};

} } // namespace ZavO::WML

namespace ORX { namespace ZavOFilter {

// Keeps an opaque run in its list only once its content has been read to
// the end: made, it appends the run; Close lets go of it and leaves it
// there; release (and the destructor, unless closed) takes a run still
// held out of the list again.
class OpaqueRunHolder : public ORX::RefCount
{
public:
    OpaqueRunHolder(SCEngine::SC_OpaqueRunList& list, const ORX::Smart_ptr<SCEngine::SC_OpaqueRun>& run);
    ~OpaqueRunHolder();
    OpaqueRunHolder(const OpaqueRunHolder&) = delete;
    OpaqueRunHolder& operator=(const OpaqueRunHolder&) = delete;

    void Close();
    void release();
    SCEngine::SC_OpaqueRun* Run() const { return m_run.get(); }

private:
    SCEngine::SC_OpaqueRunList& m_list;
    ORX::Smart_ptr<SCEngine::SC_OpaqueRun> m_run;
};

} } // namespace ORX::ZavOFilter
