#pragma once
#include "foundation/engine/zvstring.h"
#include "foundation/xml/ParsingState.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace ORX { namespace minizip { class ZipInputStream; } }

namespace ORX { namespace OfficeOpenXML {

class ParsingHandler;
class ParsingState;
class SpareWorkers;

// Where the bytes of an XML part come from (a zip member, memory).
class XmlByteSource
{
public:
    virtual ~XmlByteSource() {}
    // Reads up to count bytes into the buffer; returns how many, 0 at the end.
    // A read error throws.
    virtual int32_t ReadBytes(unsigned char* buffer, unsigned int count) = 0;
};

// Bytes held in memory by the caller, who keeps them alive while they are read.
class XmlMemorySource : public XmlByteSource
{
public:
    XmlMemorySource(const void* data, std::size_t size)
        : m_data(static_cast<const unsigned char*>(data)), m_size(data ? size : 0), m_position(0) {}
    int32_t ReadBytes(unsigned char* buffer, unsigned int count) override;

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_position;
};

// The decompressed bytes of a zip member; owns the member stream. Past the
// first reads of a large member, a thread of its own inflates the next reads
// while the parser works on the ones before: each read gives the bytes, the
// count and the failure that reading the stream at that point gives.
class XmlZipMemberSource : public XmlByteSource
{
public:
    explicit XmlZipMemberSource(ORX::minizip::ZipInputStream* stream);
    ~XmlZipMemberSource() override;
    int32_t ReadBytes(unsigned char* buffer, unsigned int count) override;

private:
    XmlZipMemberSource(const XmlZipMemberSource&) = delete;
    XmlZipMemberSource& operator=(const XmlZipMemberSource&) = delete;
    struct Ahead;
    ORX::minizip::ZipInputStream* m_stream;
    unsigned int m_directReads = 0;
    std::unique_ptr<Ahead> m_ahead;  // the reading thread and the reads it made
};

// Reads one XML part into calls on a stack of parsing states. The XML parser
// (Expat, 16-bit characters, namespace triplets) reports every element start,
// end and piece of text; the root state receives the document element and
// pushes the states of its children. Use once: construct with the root state,
// open the part, Parse, destroy.
class XmlBaseParser
{
public:
    // Takes the root state, which it deletes when it dies unless Parse has
    // handed it to the state stack (which deletes it at the end of Parse).
    explicit XmlBaseParser(ParsingState* root);
    ~XmlBaseParser();

    // The zip member stream of the part to read; owned by the parser from now on.
    void openDoc(ORX::minizip::ZipInputStream* stream);
    // The part to read from any source; owned by the parser from now on.
    void openSource(XmlByteSource* source);

    // Parses the whole part: 4,096-byte buffers read straight into the XML
    // parser. Not well-formed, truncated or empty XML throws CsException 1;
    // failures of the source, the states or the builders pass out unchanged.
    // Every state still on the stack is deleted, with its builder, on every way
    // out. Returns at once when no part was opened.
    void Parse();

    // After Parse failed on the markup or in a state: the line (from 1) where
    // the XML parser stopped; 0 before, or when the source failed.
    int32_t ErrorLine() const { return m_line; }

    // After Parse: the namespace declarations the document element made, as
    // prefix (empty for the default namespace), namespace, ... in document
    // order; states see no declarations, so a writer that has to declare a
    // prefix named only in an attribute value (mc:Ignorable, mc:Choice
    // Requires) takes it from here. Kept by a part read on one thread only.
    const std::vector<ORX::zvstring>& DocumentNamespaces() const { return m_documentNamespaces; }

    // Lets Parse read a large part on several threads: the part is read into
    // memory, cut before element starts into chunks, and each chunk is parsed
    // by an XML parser of its own on a worker thread inside copies of the
    // start tags open at its cut (so that its names and namespaces read as
    // in the whole part). The workers' parsers do no namespace processing:
    // the prefixes are resolved from the declarations in scope, and a chunk
    // holding anything the namespace rules might refuse or read otherwise
    // is read again on the calling thread. The states still receive every
    // event on the calling thread, in document order, exactly as a parse on
    // one thread gives them, and a part that fails fails with the same code
    // and line.
    // Parts that are small or unusual (a document type, comments,
    // processing instructions or CDATA inside the document element, an
    // encoding other than UTF-8) are read on one thread.
    void SetParallel(bool on) { m_parallel = on; }
    // At most this many workers for this parser's chunks (0: as the limits
    // say), for a caller that reads several parts at once and shares the
    // processors among them.
    void SetParallelWorkers(int32_t workers) { m_workers = workers; }
    // Processors that parts read beside this one have left: while chunks
    // wait for a worker, the parser takes more workers from them (up to what
    // the limits allow) and gives them back once its chunks are read.
    void SetSpareWorkers(SpareWorkers* spare) { m_spare = spare; }
    // How many chunks the last Parse cut the part into; 0 when it read the
    // part on one thread.
    int32_t ChunkCount() const { return m_chunkCount; }

    // When reading on several threads is worth it: parts of at least
    // `threshold` bytes, chunks of about `chunkBytes` (0: 128 KB at first,
    // then growing with the part up to 512 KB), at most `threads` workers (0:
    // one fewer than the processors this process may use, at most seven).
    // Tests lower them to cut small parts into many chunks.
    struct ParallelLimits
    {
        std::size_t threshold;
        std::size_t chunkBytes;
        int32_t threads;
    };
    static ParallelLimits GetParallelLimits();
    static void SetParallelLimits(const ParallelLimits& limits);

    // Handlers of the XML parser's events (names and text in UTF-16 units).
    void startElementHandler(const unsigned short* name, const unsigned short** attributes);
    void endElementHandler(const unsigned short* name);
    void characterDataHandler(const unsigned short* text, int length);

    // Elements nested deeper than this make the part fail with CsException 1,
    // so that recorded trees and the code that walks them stay shallow enough
    // for the stack.
    static const int32_t kMaxElementDepth = 1024;

private:
    XmlBaseParser(const XmlBaseParser&) = delete;
    XmlBaseParser& operator=(const XmlBaseParser&) = delete;

    friend struct XmlParserCallbacks;
    friend struct XmlChunkReader;
    class NameCache;

    // Parses the bytes from begin to end of the part (data: the one at
    // begin) after the text head (start tags reopening the elements open at
    // begin, whose first `skipStarts` element starts are not passed on),
    // handing the events to the states as they come; the bytes go to the
    // XML parser in pieces that end where the reads of a parse from the
    // part's start end, and lines count on from lineBase (the line breaks
    // before begin). Then endFailure, when set, is thrown as the source's
    // failure. Without data the part is read from the source.
    void ParseBytes(const unsigned char* data, std::size_t begin, std::size_t end, const std::string& head,
                    int32_t skipStarts, int32_t lineBase, std::exception_ptr endFailure);

    // The name of a parser event: from the cache of names already met in this
    // part, else split, recorded and remembered.
    XmlName Name(const unsigned short* name);

    XmlByteSource* m_source;
    ParsingState* m_root;
    ORX::zvstring m_characters;
    // The attributes of start tags, one list for each number of attributes
    // met, kept so that their strings are reused from element to element.
    std::vector<AttributeList> m_lists;
    AttributeList m_longList;
    // The name of each open element, so that end tags need no splitting.
    std::vector<XmlName> m_open;
    std::unique_ptr<NameCache> m_names;
    ParsingHandler* m_handler;
    // The Expat parser while Parse runs, the element depth, and a failure
    // raised inside an event, kept until Expat has returned so that no
    // exception crosses the C library.
    void* m_expat;
    int32_t m_depth;
    int32_t m_line;
    std::exception_ptr m_failure;
    bool m_parallel = false;
    int32_t m_workers = 0;
    SpareWorkers* m_spare = nullptr;
    int32_t m_chunkCount = 0;
    // Start tags still to swallow: the reopened elements of a head.
    int32_t m_skipStarts = 0;
    std::vector<ORX::zvstring> m_documentNamespaces;
};

} } // namespace ORX::OfficeOpenXML
