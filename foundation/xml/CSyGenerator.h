#pragma once
#include "foundation/engine/zvstring.h"

#include <vector>

namespace ORX {

// Receives the XML text a generator produces, one finished chunk at a time.
// `isCharacterData` is true for escaped element text and false for markup.
// A handler may throw; the exception passes through the generator unchanged.
class MSyOutputHandler
{
public:
    virtual ~MSyOutputHandler() {}
    virtual void WriteL(const zvstring& chunk, bool isCharacterData);
};

// Turns start/attribute/text/end calls into XML text. A start tag is held in
// the buffer until the next call shows whether the element is empty, so that
// namespace declarations and attributes can still be added to it. No
// indentation; one line feed before every start tag and before a doctype.
class CSyGeneratorBase
{
public:
    // One open element; an entry with an empty name marks an element started
    // with EmptyElementL, popped again when its start tag is completed.
    struct TXMLElement
    {
        zvstring prefix;
        zvstring name;
    };

    virtual ~CSyGeneratorBase();

    // The declaration, and the doctype when `doctypeName` is not empty, as one
    // chunk. Encoding, doctype name and system identifier are not escaped.
    void StartDocumentL(const zvstring& encoding, bool standalone,
                        const zvstring& doctypeName, const zvstring& systemId);
    void StartDocumentL(bool standalone);

    void StartElement2L(const zvstring& prefix, const zvstring& name, bool empty);
    void StartElementL(const zvstring& prefix, const zvstring& name);
    void StartElementL(const zvstring& name);
    void EmptyElementL(const zvstring& prefix, const zvstring& name);
    void EmptyElementL(const zvstring& name);

    // Append to the pending start tag; given while none is pending they are
    // never written. Attribute values are escaped, namespace URIs are not.
    void SetAttributeL(const zvstring& prefix, const zvstring& name, const zvstring& value);
    void SetAttributeL(const zvstring& name, const zvstring& value);
    void SetNamespaceL(const zvstring& prefix, const zvstring& uri);
    void SetNamespaceL(const zvstring& uri);

    void FinishElementDeclarationIfNeeded();
    void CharactersL(const zvstring& text);

    // Ends the innermost open element. With none open (after any pending empty
    // element was closed) it throws CsException 1004 and pops nothing.
    void EndElementL();
    void EndFragmentL();
    void EndDocumentL();

    // Clears the text buffer and returns it, first raising its capacity to
    // `minimumCapacity` when that is positive and larger (joined chunks are
    // handed over first).
    zvstring& GetBufferL(int minimumCapacity);

    // With `units` above zero, finished chunks are joined and handed to the
    // handler as one once they hold at least that many code units, at
    // FlushJoinedL() or at EndDocumentL(), for a handler that gains nothing
    // from seeing each tag on its own; zero (the default) hands over every
    // chunk when it is finished. Joined chunks go as markup.
    void JoinChunks(std::size_t units);
    // Hands the joined chunks to the handler (none while a start tag is
    // still open for attributes).
    void FlushJoinedL();

    std::size_t OpenElementCount() const { return m_open; }
    // How many elements were begun since the generator was made.
    std::size_t BegunElementCount() const { return m_begun; }

protected:
    explicit CSyGeneratorBase(MSyOutputHandler& handler);
    void BaseConstructL(int bufferSize);

private:
    CSyGeneratorBase(const CSyGeneratorBase&) = delete;
    CSyGeneratorBase& operator=(const CSyGeneratorBase&) = delete;

    // A chunk is finished: handed over, or joined to those before it.
    void Flush(bool isCharacterData);
    // The buffer to build the next chunk in: emptied unless chunks are joined.
    zvstring& Begin();

    MSyOutputHandler& m_handler;
    zvstring m_buffer;
    bool m_pendingDeclaration;
    // The open elements are the first m_open entries.
    std::vector<TXMLElement> m_elements;
    std::size_t m_open;
    std::size_t m_join;  // the joined units that are handed over; 0 hands over each chunk
    std::size_t m_tagStart;  // where the start tag still open for attributes begins in the buffer
    std::size_t m_begun = 0;
};

class CSyGenerator : public CSyGeneratorBase
{
public:
    // A generator on the handler (which must outlive it) with `bufferSize`
    // code units reserved; the caller owns the result.
    static CSyGenerator* NewL(MSyOutputHandler& handler, int bufferSize);
    ~CSyGenerator() override;

private:
    explicit CSyGenerator(MSyOutputHandler& handler) : CSyGeneratorBase(handler) {}
    void ConstructL(int bufferSize);
};

// Appends the text with the five markup characters escaped (&quot; &amp;
// &apos; &lt; &gt;) and every code unit that XML 1.0 does not allow (controls
// other than TAB, LF and CR, U+FFFE, U+FFFF, unpaired surrogates) replaced
// by U+FFFD, so that the output always parses. CR is written "&#13;", and in
// an attribute value (attribute true) TAB and LF as "&#9;" and "&#10;", since
// a reader normalises them when they stand raw.
void AppendEscapedXmlText(zvstring& out, const zvstring& text, bool attribute = false);

} // namespace ORX
