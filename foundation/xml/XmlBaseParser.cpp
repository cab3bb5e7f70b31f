#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/base/CsException.h"
#include "foundation/zip/ZipReader.h"

#include <expat.h>

#include <cstring>
#include "foundation/base/ChAutoPtr.h"
#include <type_traits>

static_assert(std::is_same<XML_Char, unsigned short>::value,
              "the XML runtime needs the 16-bit build of Expat (XML_UNICODE, libexpatw)");

namespace ORX { namespace OfficeOpenXML {

namespace {

const int kChunk = 4096;

// Frees the Expat parser on every way out of Parse.
class ScopeGuardImplBase
{
public:
    explicit ScopeGuardImplBase(XML_Parser parser) : m_parser(parser) {}
    ~ScopeGuardImplBase() { XML_ParserFree(m_parser); }

private:
    ScopeGuardImplBase(const ScopeGuardImplBase&) = delete;
    ScopeGuardImplBase& operator=(const ScopeGuardImplBase&) = delete;
    XML_Parser m_parser;
};

} // namespace

int32_t XmlMemorySource::ReadBytes(unsigned char* buffer, unsigned int count)
{
    if (!buffer || count == 0 || m_position >= m_size)
        return 0;
    std::size_t n = m_size - m_position;
    if (n > count)
        n = count;
    if (n > static_cast<std::size_t>(INT32_MAX))
        n = static_cast<std::size_t>(INT32_MAX);
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return static_cast<int32_t>(n);
}

XmlZipMemberSource::~XmlZipMemberSource()
{
    delete m_stream;
}

int32_t XmlZipMemberSource::ReadBytes(unsigned char* buffer, unsigned int count)
{
    return m_stream ? m_stream->ReadBytes(buffer, count) : 0;
}

// The plain callbacks registered with Expat. A failure inside an event is kept
// and the parse is stopped; Parse throws it again once Expat has returned.
struct XmlParserCallbacks
{
    template <class Event>
    static void Run(void* user, Event event)
    {
        XmlBaseParser* self = static_cast<XmlBaseParser*>(user);
        if (!self || self->m_failure)
            return;
        try
        {
            event(*self);
        }
        catch (...)
        {
            self->m_failure = std::current_exception();
            XML_StopParser(static_cast<XML_Parser>(self->m_expat), XML_FALSE);
        }
    }

    static void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** attributes)
    {
        Run(user, [&](XmlBaseParser& p) { p.startElementHandler(name, attributes); });
    }

    static void XMLCALL End(void* user, const XML_Char* name)
    {
        Run(user, [&](XmlBaseParser& p) { p.endElementHandler(name); });
    }

    static void XMLCALL Characters(void* user, const XML_Char* text, int length)
    {
        Run(user, [&](XmlBaseParser& p) { p.characterDataHandler(text, length); });
    }
};

XmlBaseParser::XmlBaseParser(ParsingState* root)
    : m_source(nullptr), m_root(root), m_handler(nullptr), m_expat(nullptr), m_depth(0), m_line(0)
{
}

XmlBaseParser::~XmlBaseParser()
{
    delete m_source;
    delete m_root;
}

void XmlBaseParser::openDoc(ORX::minizip::ZipInputStream* stream)
{
    // The stream is held before anything else can fail.
    ChAutoPtr<ORX::minizip::ZipInputStream> held(stream);
    openSource(stream ? new XmlZipMemberSource(held.getValue()) : nullptr);
    held.releaseValue();
}

void XmlBaseParser::openSource(XmlByteSource* source)
{
    if (source != m_source)
        delete m_source;
    m_source = source;
}

void XmlBaseParser::Parse()
{
    if (!m_source)
        return;

    // Declared before the Expat guard: on every way out the XML parser is
    // freed first, then the handler with every state still on the stack.
    ChAutoPtr<ParsingHandler> handler(new ParsingHandler(nullptr));
    struct Reset
    {
        XmlBaseParser& p;
        ~Reset() { p.m_handler = nullptr; p.m_expat = nullptr; }
    } reset{*this};

    XML_Parser parser = XML_ParserCreateNS(nullptr, 0x000A);
    if (!parser)
        throw CsException(1);
    ScopeGuardImplBase guard(parser);
    m_expat = parser;
    m_depth = 0;
    m_failure = nullptr;
    XML_SetReturnNSTriplet(parser, 1);
    XML_SetElementHandler(parser, &XmlParserCallbacks::Start, &XmlParserCallbacks::End);
    XML_SetCharacterDataHandler(parser, &XmlParserCallbacks::Characters);
    XML_SetUserData(parser, this);
    // No external-entity handler is registered, so no outside file or URL is
    // ever loaded; Expat's entity-amplification limits stay at their defaults.

    m_handler = handler.getValue();
    if (m_root)
    {
        ParsingState* root = m_root;
        m_root = nullptr;
        // From here the state stack owns the root state.
        root->SetParser(m_handler);
        if (m_handler->GetState() != root)
        {
            delete root;
            throw CsException(1);
        }
    }

    for (;;)
    {
        void* buffer = XML_GetBuffer(parser, kChunk);
        if (!buffer)
            throw CsException(1);
        int32_t n = m_source->ReadBytes(static_cast<unsigned char*>(buffer), kChunk);
        if (n < 0 || n > kChunk)
            throw CsException(1);
        XML_Status status = XML_ParseBuffer(parser, n, n == 0);
        if (m_failure)
        {
            m_line = static_cast<int32_t>(XML_GetCurrentLineNumber(parser));
            std::exception_ptr failure = m_failure;
            m_failure = nullptr;
            std::rethrow_exception(failure);
        }
        if (status != XML_STATUS_OK)
        {
            m_line = static_cast<int32_t>(XML_GetCurrentLineNumber(parser));
            throw CsException(1);
        }
        if (n == 0)
            break;
    }
}

void XmlBaseParser::startElementHandler(const unsigned short* name, const unsigned short** attributes)
{
    if (!m_handler)
        return;
    if (++m_depth > kMaxElementDepth)
        throw CsException(1);
    AttributeList list;
    for (const unsigned short** a = attributes; a && a[0] && a[1]; a += 2)
    {
        XmlName attributeName = XmlName::FromParser(a[0]);
        m_attributeValue.assign(a[1]);
        list.emplace_back(attributeName, m_attributeValue);
    }
    m_handler->StartElement(XmlName::FromParser(name), list);
}

void XmlBaseParser::endElementHandler(const unsigned short* name)
{
    if (!m_handler)
        return;
    --m_depth;
    // The pieces of an end tag were recorded with its start tag.
    m_handler->EndElement(XmlName(name));
}

void XmlBaseParser::characterDataHandler(const unsigned short* text, int length)
{
    if (!m_handler || !text || length < 0)
        return;
    m_characters.assign(text, static_cast<std::size_t>(length));
    m_handler->CharacterData(m_characters);
}

} } // namespace ORX::OfficeOpenXML
