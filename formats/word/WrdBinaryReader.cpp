/*
 * Opens a binary Word document and answers reads from it. Each start overload first drops the
 * previous document, then has a new parser open the input, and on success init() builds the text
 * access, bin tables, page holders and section descriptors that later reads share. The started
 * flag goes up last, and the reads test it before touching that state. finish() and the destructor
 * both go through release(), which brings the reader back to a state from which it can start
 * again.
 */
#include "formats/word/WrdBinaryReader.h"

#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdEshReader.h"
#include "formats/word/WrdBinTable.h"
#include "formats/word/WrdCHPXFKP.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdMark.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPAPXFKP.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdRdrText.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextBoxStory.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"

// Only the OfficeArt reader is created here; it serves one document after another until the
// destructor. The rest is made per document. A loaded page of -1 means that no page is held.
WrdBinaryReader::WrdBinaryReader()
    : m_pParser(nullptr), m_pEshReader(new WrdEshReader()), m_pText(nullptr), m_pParagraphBins(nullptr),
      m_pParagraphPage(nullptr), m_paragraphPageLoaded(-1), m_pCharacterBins(nullptr), m_pCharacterPage(nullptr),
      m_characterPageLoaded(-1), m_currentContentKind(0), m_pSections(nullptr), m_pStyleSheet(nullptr), m_pEmbeddedRecords(nullptr),
      m_pDocumentFileRecord(nullptr), m_embeddedFontBytes(0), m_embeddedFontNext(0), m_pictureOffset(-1),
      m_pictureDataStart(-1), m_pictureDataLeft(0), m_officeArtSource(0), m_picturePartEnd(0), m_drawingPartEnd(0),
      m_started(false), m_charsFirstCP(0), m_charsNoParagraphEnd(false)
{
}

WrdBinaryReader::~WrdBinaryReader()
{
    // Must come before the delete, since release() still calls finish() on the OfficeArt reader.
    release();
    delete m_pEshReader;
    m_pEshReader = nullptr;
}

// Works from any state, including a start that stopped halfway: each pointer is set to null once
// deleted, so a second call finds nothing left to free.
void WrdBinaryReader::release()
{
    m_started = false;
    if (m_pParser) {
        m_pParser->closeDoc();
        delete m_pParser;
        m_pParser = nullptr;
    }
    delete m_pText;
    m_pText = nullptr;
    m_chars.clear();
    delete m_pParagraphBins;
    m_pParagraphBins = nullptr;
    delete m_pParagraphPage;
    m_pParagraphPage = nullptr;
    delete m_pCharacterBins;
    m_pCharacterBins = nullptr;
    delete m_pCharacterPage;
    m_pCharacterPage = nullptr;
    delete m_pSections;
    m_pSections = nullptr;
    delete m_pStyleSheet;
    m_pStyleSheet = nullptr;
    delete m_pEmbeddedRecords;
    m_pEmbeddedRecords = nullptr;
    delete m_pDocumentFileRecord;
    m_pDocumentFileRecord = nullptr;
    m_embeddedFontBytes = 0;
    m_embeddedFontNext = 0;
    m_paragraphPageLoaded = -1;
    m_characterPageLoaded = -1;
    if (m_pEshReader)
        m_pEshReader->finish();
    m_pictureCuts = WrdPictureCuts();
    m_cutStream.reset();
    m_cutBytes.clear();
}

void WrdBinaryReader::finish()
{
    release();
}

int WrdBinaryReader::start(FILE* file, const unsigned char* password)
{
    // Runs before the null test, so even a rejected call closes the document that was open.
    finish();
    if (!file)
        throw CsException(1004);
    m_pParser = new WrdParser();
    const int opened = m_pParser->openDoc(file, password);
    // A nonzero code goes back to the caller without init(), so reads still throw 1003. The parser
    // stays allocated until the next start, finish() or destruction.
    if (opened == 0)
        init();
    return opened;
}

int WrdBinaryReader::start(FILE* file, const unsigned short* password)
{
    finish();
    if (!file)
        throw CsException(1004);
    m_pParser = new WrdParser();
    const int opened = m_pParser->openDoc(file, password);
    if (opened == 0)
        init();
    return opened;
}

void WrdBinaryReader::start(const unsigned char* buffer, uint32_t length)
{
    finish();
    if (!buffer)
        throw CsException(1004);
    m_pParser = new WrdParser();
    // Without a password an encrypted document would hand out ciphertext.
    if (m_pParser->openInBuf(buffer, length) != 0)
        throw CsException(8006);
    init();
}

// Expects a parser with an open document and everything else released. If a step throws, m_started
// is still false, and the objects made so far are freed by the next release().
void WrdBinaryReader::init()
{
    EshObjectFactory* officeArt = m_pParser->getObjectFactory()->getEshObjectFactory();
    // The same factory goes to the OfficeArt reader and to the base class, from which
    // getEshObjectFactory() answers.
    m_pEshReader->setObjectFactory(officeArt);
    setEscherObjectFactory(officeArt);
    m_paragraphPageLoaded = -1;
    m_characterPageLoaded = -1;
    m_currentContentKind = 0;

    m_chars.clear();
    m_pText = new WrdRdrText(*m_pParser->getWordDocumentStream());
    m_pParser->parse(*m_pText);
    m_pParagraphBins = new WrdBinTable();
    m_pParser->parse(*m_pParagraphBins, ePlcfBtePapx);
    m_pCharacterBins = new WrdBinTable();
    m_pParser->parse(*m_pCharacterBins, ePlcfBteChpx);
    // The page holders are only prepared here. The loaded numbers of -1 set above show that
    // neither holds a page of this document yet.
    m_pParagraphPage = new WrdPAPXFKP();
    m_pParagraphPage->init();
    m_pCharacterPage = new WrdCHPXFKP();
    m_pCharacterPage->init();
    m_pSections = new WrdSectionDescriptorTable();
    m_pParser->parse(*m_pSections);
    // Complex documents get their style sheet now, and read(WrdStyleSheet&) then copies it. For
    // others the pointer stays null and the sheet is parsed on request.
    if (m_pParser->getFib().fComplex) {
        m_pStyleSheet = static_cast<WrdStyleSheet*>(m_pParser->getObjectFactory()->createObject(eWrdStyleSheet));
        if (!m_pStyleSheet)
            throw CsException(1004);
        m_pParser->parse(*m_pStyleSheet);
    }
    m_pEmbeddedRecords = new WrdEmbeddedTTFRecordTable();
    m_pDocumentFileRecord = new WrdDocumentFileRecord();
    m_pParser->parse(*m_pDocumentFileRecord);

    m_officeArtSource = 0;
    m_pictureOffset = -1;
    m_pictureDataStart = -1;
    m_pictureDataLeft = 0;
    m_picturePartEnd = 0;
    m_drawingPartEnd = 0;
    // Offsets gathered from an earlier document would point at unrelated data in this one, so the
    // maps of all eight stories start empty.
    for (int story = 0; story < 8; ++story) {
        m_pictureLocations[story].clear();
        m_formFieldLocations[story].clear();
    }
    m_started = true;
}

void WrdBinaryReader::needStarted() const
{
    if (!m_started)
        throw CsException(1003);
}

void WrdBinaryReader::notYetRead() const
{
    // Comes first so that a closed reader reports 1003 here, as it does for other reads, and 1004
    // means that a document is open.
    needStarted();
    throw CsException(1004);
}

// Depends on the parser alone, so it gives null before the first start and after finish(), where
// getFib() throws.
SsrwOORootStorage* WrdBinaryReader::getRootStorage()
{
    return m_pParser ? &m_pParser->getRootStorage() : nullptr;
}

EshObjectFactory* WrdBinaryReader::getEshObjectFactory()
{
    return getEscherObjectFactory();
}

EshBinaryReader* WrdBinaryReader::getEshReader()
{
    return m_pEshReader;
}

WrdObjectFactory* WrdBinaryReader::getObjectFactory() const
{
    return m_pParser ? m_pParser->getObjectFactory() : nullptr;
}

const WrdFileInformationBlock& WrdBinaryReader::getFib() const
{
    if (!m_pParser)
        throw CsException(1003);
    return m_pParser->getFib();
}

OcMark* WrdBinaryReader::createMark() const
{
    // The holder frees the mark if filling it throws, for instance 1003 on a closed reader. On
    // success ownership passes to the caller.
    ChAutoPtr<WrdMark> mark(new WrdMark());
    this->mark(mark.getValue());
    return mark.releaseValue();
}

void WrdBinaryReader::mark(OcMark* mark) const
{
    if (!mark)
        throw CsException(1004);
    needStarted();
    // Only this reader's own kind of mark has room for the picture position, so any other kind is
    // refused before anything is written to it.
    WrdMark* wordMark = dynamic_cast<WrdMark*>(mark);
    if (!wordMark)
        throw CsException(1004);
    // The base class part is saved only while the OfficeArt reader is running; seek() applies the
    // same test before restoring it.
    if (m_pEshReader->isStarted())
        OcBinaryReader::mark(mark);
    wordMark->pictureOffset = m_pictureOffset;
    wordMark->pictureDataLeft = m_pictureDataLeft;
}

void WrdBinaryReader::seek(const OcMark* mark)
{
    if (!mark)
        throw CsException(1004);
    needStarted();
    const WrdMark* wordMark = dynamic_cast<const WrdMark*>(mark);
    if (!wordMark)
        throw CsException(1004);
    if (m_pEshReader->isStarted())
        OcBinaryReader::seek(mark);
    m_pictureOffset = wordMark->pictureOffset;
    m_pictureDataLeft = wordMark->pictureDataLeft;
}

void WrdBinaryReader::read(WrdText& text)
{
    needStarted();
    // The cast to unsigned lets one comparison refuse negative kinds as well as those above 7.
    if (static_cast<uint32_t>(text.textType) > 7)
        throw CsException(1004);
    const uint32_t count = m_pText->getStoryLength(text.textType);
    // The tag of the text member carries the first character wanted, counted from the start of the
    // story.
    const uint32_t start = static_cast<uint32_t>(text.text.m_tag);
    if (count == 0)
        return;
    if (start >= count) {
        text.text.m_length = 0;
        return;
    }
    // Since start is below count here, the subtraction cannot wrap. In a story of 100 characters,
    // a request for 50 from 90 is cut to 10.
    if (text.text.m_length > count - start)
        text.text.m_length = count - start;
    m_pText->getText(text);
}

void WrdBinaryReader::read(WrdCPTableHeaders& headers)
{
    needStarted();
    m_pParser->parse(headers, ePlcfHdd);
}

void WrdBinaryReader::read(WrdStoryTable& stories)
{
    needStarted();
    const TextTypeEnums kind = stories.textType;
    if (kind != eTextBoxText && kind != eHeaderTextBoxText)
        throw CsException(1004);
    // Follows the kind test, so a refused kind leaves the caller's table as it was.
    stories.clear();
    const FCLCBIndexEnums entry =
        static_cast<FCLCBIndexEnums>(WrdFileInformationBlock::getTextBoxStoryFCLCBIndex(kind));
    WrdCPTable cps;
    m_pParser->parse(cps, entry);
    WrdTextBoxStoryTable descriptors;
    m_pParser->parse(descriptors, kind);
    WrdObjectFactory* factory = getObjectFactory();
    // The descriptors set the number of stories, and the last one needs a position beyond its own,
    // so cps must hold one more entry than there are descriptors.
    for (uint16_t i = 0; i < descriptors.getNumberOfTextBoxStories(); ++i) {
        const WrdTextBoxStory& d = descriptors.getTextBoxStory(i);
        // The holder owns the story while its fields are filled, so an exception there does not
        // leak it.
        ChAutoPtr<WrdObject> made(factory->createObject(eWrdStory));
        WrdStory* story = static_cast<WrdStory*>(made.getValue());
        story->inUse = !d.isReusable();
        story->startCP = cps.cps.at(i);
        // The last character before the next story is not counted: positions 0 and 12 give a
        // length of 11. The unsigned arithmetic keeps odd positions from causing signed overflow.
        story->numberOfCharacters = static_cast<int32_t>(static_cast<uint32_t>(cps.cps.at(i + 1u)) -
                                                         static_cast<uint32_t>(cps.cps.at(i)) - 1u);
        // A descriptor has two readings. A reusable one links to the next index and a count of
        // reusable stories; one in use gives its chain length and shape.
        if (d.isReusable()) {
            story->nextTextBoxIndex = d.getNextTextBoxIndex();
            story->numberOfReusableTextBoxStories = d.getNumberOfReusableTextBoxStories();
        } else {
            story->numberOfTextBoxesInStoryChain = d.getNumberOfTextBoxesInStoryChain();
            story->officeArtShapeID = d.getOfficeArtShapeID();
        }
        made.releaseValue();
        stories.append(story);
    }
}

void WrdBinaryReader::read(WrdStyleSheet& styles)
{
    needStarted();
    if (m_pStyleSheet)
        styles = *m_pStyleSheet;
    else
        m_pParser->parse(styles);
}
