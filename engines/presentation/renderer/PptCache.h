#pragma once
#include <cstdint>
#include <map>

#include "formats/powerpoint/PptTypes.h"

template <class T>
class EshIterator;
class EshObject;
class EshShape;
class PptContainer;
class PptDocumentAtom;
class PptHeadersFootersAtom;
class PptTextOnSlide;
class PptTextRulerAtom;
class PptTxBulletStyleAtom;
class PptTxMasterStyleAtom;

namespace ORX {
namespace PZEngine {

class PZ_Presentation;

namespace Renderer {

class PptRendererHooks;

// The slide renderer's memory between and during draws: iterators over the
// document-level records looked up once per document, the text records of
// the slide being drawn, the ruler and bullet-style records of the shape
// being drawn, and copies of the master's placeholder shapes by shape id.
// The iterators and the placeholder copies are owned; the text list and the
// two atoms are not.
class PptCache
{
public:
    enum : uint32_t { TextListCount = 3, NoTextIndex = 0xFFFF };

    PptCache();
    ~PptCache();
    PptCache(const PptCache&) = delete;
    PptCache& operator=(const PptCache&) = delete;

    // Deletes the document iterators and the placeholder copies and forgets
    // the text list; the shape's atoms stay (every shape sets them).
    void reset();
    void resetMasterPlaceholders();
    void resetTextOnSlide() { m_textOnSlide = nullptr; }

    // Fills the document iterators from the presentation's document object
    // (after a reset of them): its document atom, environment and the
    // environment's master text style, the first three slide lists with
    // texts in file order (null when absent), and the headers-and-footers
    // container of instance 3 with its atom, or, when there is none, an atom
    // made through the hooks (the record's defaults) with no container.
    void fillDocumentIterators(const PZ_Presentation& presentation, PptRendererHooks& hooks);

    EshIterator<EshObject>* getDocument() const { return m_document; }
    EshIterator<PptDocumentAtom>* getDocumentAtom() const { return m_documentAtom; }
    EshIterator<PptContainer>* getEnvironment() const { return m_environment; }
    EshIterator<PptTxMasterStyleAtom>* getDefaultMasterStyle() const { return m_defaultMasterStyle; }
    // CsException 1005 for an index of TextListCount or more.
    EshIterator<PptContainer>* getTextList(uint32_t index) const;
    EshIterator<PptHeadersFootersAtom>* getHeadersFootersAtom() const { return m_headersFootersAtom; }
    EshIterator<PptContainer>* getHeadersFootersContainer() const { return m_headersFootersContainer; }

    PptTextOnSlide* getTextOnSlide() const { return m_textOnSlide; }
    void setTextOnSlide(PptTextOnSlide* texts) { m_textOnSlide = texts; }

    // Takes the shape, keyed by its shape id; a shape held under that id is
    // deleted. A null shape is ignored.
    void takeMasterPlaceholder(EshShape* shape);
    // The copy held for the shape id, or null.
    EshShape* getMasterPlaceholder(uint32_t shapeId) const;
    uint32_t getMasterPlaceholderCount() const { return static_cast<uint32_t>(m_masterPlaceholders.size()); }

    void takeBulletStyleAtom(PptTxBulletStyleAtom* atom) { m_bulletStyleAtom = atom; }
    void takeTextRulerAtom(PptTextRulerAtom* atom) { m_textRulerAtom = atom; }
    PptTxBulletStyleAtom* getBulletStyleAtom() const { return m_bulletStyleAtom; }
    PptTextRulerAtom* getTextRulerAtom() const { return m_textRulerAtom; }

    // The list indexes of the records of the n-th text (0-based) of the text
    // list: its text header, then its text, style and ruler records (the last
    // of each kind before the next header). What is not found keeps the
    // value the caller gave. Nothing without a text list.
    void textPositions(uint32_t& header, uint32_t& text, uint32_t& style, uint32_t& ruler, uint32_t n) const;
    // The number of the last text header of the list whose text type is the
    // one of the placeholder kind (title, body or centred title, master or
    // slide kinds); NoTextIndex when none is, or the kind has no text type.
    uint32_t getTextIndex(PptPlaceholder kind) const;

private:
    void deleteIterators();

    EshIterator<EshObject>* m_document;
    EshIterator<PptDocumentAtom>* m_documentAtom;
    EshIterator<PptContainer>* m_environment;
    EshIterator<PptTxMasterStyleAtom>* m_defaultMasterStyle;
    EshIterator<PptContainer>* m_textLists[TextListCount];
    EshIterator<PptHeadersFootersAtom>* m_headersFootersAtom;
    EshIterator<PptContainer>* m_headersFootersContainer;
    PptTextOnSlide* m_textOnSlide;
    std::map<uint32_t, EshShape*> m_masterPlaceholders;
    PptTxBulletStyleAtom* m_bulletStyleAtom;
    PptTextRulerAtom* m_textRulerAtom;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
