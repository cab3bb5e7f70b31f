#pragma once
// One WordprocessingML package on its way into or out of the word-processing
// engine: reading finds the main document (and the parts it relates to)
// through the package's relationships and content types and builds the
// document; writing regenerates the main document, its relationships, the
// content types and the statistics over a copy of the package the document
// came from (or of the blank package held in the program), so that every
// other member comes through unchanged.
#include "foundation/engine/Smart_ptr.h"
#include "foundation/package/MsXmlArchive.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <map>

namespace ORX {
class ProgressUpdater;
namespace minizip { class ZipInputStream; }
namespace ZavOFilter { struct PictureOut; struct HeaderReference; struct ExportNotes; struct NotePlan; struct ExportContext; class DocxDocumentRecord; }
namespace SCEngine { class Scribent_DOM; class SC_Story; class WordNoteTexts; class SC_PictureData; class SC_PictureAccessorKey; }
namespace OfficeOpenXML {

// What a package holds, by the content type of its main document.
enum class DocxKind
{
    Document,
    Template,
    MacroDocument,
    MacroTemplate,
};

// The main document's content type of each kind.
const wchar_t* DocumentContentType(DocxKind kind);
bool IsMacroEnabled(DocxKind kind);

class XmlName;
class XmlNode;
class ParsingState;

class ZavoArchive : public MsXmlArchive
{
public:
    ZavoArchive(SCEngine::Scribent_DOM& document, ProgressUpdater& progress);
    ~ZavoArchive() override;

    // Loads the package, positioned at its start, into the document (Reset
    // first). CsException 1006 without a main document, 1 for a malformed
    // part or a target that leaves the package. With mainPartReader (which it
    // takes), the main part is read by that state alone, the rest as
    // always: nothing of the main part goes into the document.
    void Read(FILE* file, ParsingState* mainPartReader = nullptr);
    // Writes the document as a package of the kind into destination: over a
    // copy of source when given (the package it was loaded from), else over
    // the blank package. Nothing reaches destination before the whole
    // package is made. Warnings (one line each) go to the list when set.
    void Write(FILE* destination, FILE* source, DocxKind kind);

    // The main document's relationships (after Read, or during Write).
    const MsoxRelationshipList& getRelsList() const { return m_documentRelationships; }
    void SetWarnings(std::vector<std::string>* warnings) { m_warnings = warnings; }

    // The part name of the main document: the target of the package's
    // office-document relationship when its content type is one of a main
    // document, else the first override of the four main types. 1006 when
    // there is none; 1 for a target that leaves the package.
    static zvstring LocateMainPart(const MsXmlArchive& package);
    // The extended properties part (by the package's relationship, else its
    // content type); empty when there is none.
    static zvstring LocatePropertiesPart(const MsXmlArchive& package);

private:
    ZavoArchive(const ZavoArchive&) = delete;
    ZavoArchive& operator=(const ZavoArchive&) = delete;
    // Stores the pictures in the text of the text boxes written into one
    // part (see ZavOFilter::BoxPictures).
    class BoxPictureParts;

    // Records the extended properties into the node; false when there are none.
    bool readAppDocProps(XmlName& name, XmlNode& node);
    // The extended properties element written over its part.
    void writeAppDocProps(const zvstring& part, const XmlName& name, const XmlNode& node);
    // A part the package carries on save as it is, read by read into the
    // document (the settings' default tab stop and the others the engine
    // models, the font table's fonts); a part that cannot be read gives a
    // warning, and what was read before the fault stays.
    void readCarriedPart(const zvstring& part, void (*read)(minizip::ZipInputStream*, SCEngine::Scribent_DOM&));
    // The blank package's settings part with the document's default tab
    // width and its different odd and even pages, written when they differ
    // from what it holds.
    void writeDefaultTabStop(const zvstring& part);
    // The part the main document relates to by either relationship type,
    // else the first of the content type; empty when there is none.
    zvstring partRelatedTo(const zvstring& mainPart, const wchar_t* type, const wchar_t* strictType,
                           const wchar_t* contentType) const;
    // Records the root element of the part (parsed by State, Root its root
    // builder); false when the package has no such part.
    template <class State, class Root> bool readRootElement(const zvstring& part, XmlName& name, XmlNode& node);
    // The rest of a read by the text road (a state of the main part's text
    // alone): the styles part and the main part, parsed side by side.
    void readTextRoad(const zvstring& mainPart, const zvstring& stylesPart, ParsingState* textState);
    void warn(const std::string& line);
    // Decides, by offset, how each picture of the main story is written:
    // a picture of the source package (sourcePackage) as read or as a new
    // drawing over its part (a part the package lacked stays lacking, its
    // id kept from new relationships); any other whose bytes can be stored gets a part
    // of its own, written now, with its relationship and content type. A
    // picture left out of the plan is left out of the document. True when
    // relationships were added.
    bool AssignPictureIds(const zvstring& mainPart, bool sourcePackage,
                          std::map<uint32_t, ZavOFilter::PictureOut>& plan);
    // The same for the pictures at [from, to) of a story written into the
    // part, with its relationships; a new picture's member is named by the
    // stem (relative to the part) and its relationship's number.
    bool AssignPictureIds(SCEngine::SC_Story& story, uint32_t from, uint32_t to, const zvstring& part,
                          MsoxRelationshipList& relationships, const zvstring& stem, bool sourcePackage,
                          std::map<uint32_t, ZavOFilter::PictureOut>& plan);
    // Stores the picture's bytes (given up) as a new member of the part's
    // relationships named by the stem, with its content type: out names it,
    // number is its relationship's number. False, nothing stored, when its
    // bytes cannot be had or their kind cannot be stored.
    bool storePicture(ORX::Smart_ptr<SCEngine::SC_PictureData>& data, const zvstring& part,
                      MsoxRelationshipList& relationships, const zvstring& stem, ZavOFilter::PictureOut& out,
                      int32_t& number);
    // Writes each header and footer of the engine's headers story (a .doc's)
    // as a part of its own beside the main part, with its relationship and
    // content type; references gets, by section, the parts it names (a
    // piece without text names none: it takes the previous section's).
    // True when relationships were added.
    // With the package's record, only the pieces none of its sections named
    // are written, each in a part of a name the package does not hold.
    bool writeHeadersAndFooters(const zvstring& mainPart,
                                std::vector<std::vector<ZavOFilter::HeaderReference>>& references,
                                ZavOFilter::ExportNotes& notes, const ZavOFilter::DocxDocumentRecord* package);
    // Writes the piece [start, start + length) of the headers story (ended
    // by its guard paragraph) as the header or footer part, its pictures
    // named by own (the part's relationships: those of the source package
    // when sourcePackage, a new picture added with a member named by the
    // stem), own written beside the part when a picture was added. True
    // when one was.
    bool writeHeaderPart(ZavOFilter::ExportContext& context, const zvstring& part, bool footer, uint32_t start,
                         uint32_t length, MsoxRelationshipList& own, const zvstring& stem, bool sourcePackage);
    // Writes again, over its own part, each header and footer the package
    // read whose piece of the headers story no longer stands as read (an
    // edit); the other parts stay as read.
    void writeEditedHeadersAndFooters(ZavOFilter::ExportNotes& notes);
    // Writes the footnotes, endnotes and comments of the plan (a .doc's,
    // from the texts its load kept) as the parts of their kinds beside the
    // main part (over the part of the kind a package saved before has),
    // with their relationships and content types. True when relationships
    // were added.
    bool writeNotes(const zvstring& mainPart, SCEngine::WordNoteTexts& texts, ZavOFilter::NotePlan& plan,
                    ZavOFilter::ExportNotes& notes);
    // Each section's headers and footers (by its references, as the main
    // part's load left them with the section) read into the engine's
    // headers story, piece by piece in the story's order (a .doc's), with
    // its table of positions; a piece the section names none of stays
    // empty. A reference to a part that cannot be found gives a warning and
    // an empty piece. Nothing when no section names one. The count of
    // elements holding text not shown grows by the parts'.
    // The footnotes' (or endnotes') own paragraphs of part appended to the
    // document's notes story, each reference of the kind told where its
    // note's lie (none of either kind when the part cannot be read).
    // The comments part's comments into the notes story, given to the main
    // text's comment references of their ids.
    void readCommentStory(const zvstring& part);
    void readNoteStory(const zvstring& part, bool endnotes);
    void readHeadersAndFooters(uint32_t& hiddenText);
    // Gives each floating text box of the main text and the headers (a
    // w:drawing's wp:anchor of a wps:wsp with its w:txbxContent, the
    // choice of an mc:AlternateContent or alone) a shape anchor on its
    // placeholder, its paragraphs read into a document of their own with the
    // package's fonts and styles.
    void readTextBoxes(const zvstring& mainPart, const zvstring& stylesPart);
    // Gives each shape of the main text and the headers drawn from its own
    // properties (a rectangle, a line, a group: no text, no picture) a shape
    // anchor on its placeholder holding the OfficeArt drawing made from it.
    // Keys of the pictures a drawn shape of story at that offset fills with,
    // by their relationship ids.
    std::vector<std::shared_ptr<SCEngine::SC_PictureAccessorKey>> fillPictureKeys(const SCEngine::SC_Story& story,
                                                                                  uint32_t at,
                                                                                  const std::vector<zvstring>& ids);
    void readDrawnShapes();
    // The pieces of every section read into the story (their starts, six a
    // section, appended to starts); read tells whether a part was read.
    void readPieces(std::vector<int32_t>& starts, bool& read, uint32_t& hiddenText);
    // One header or footer part read at the story's end, ended by its guard
    // paragraph; false when the package lacks the part. tables counts the
    // story's tables read so far.
    bool readHeaderPart(const zvstring& part, bool footer, uint32_t& tables, uint32_t& hiddenText);
    // The final section of the package's main part (the blank package's on
    // a save without source); null when it has none.
    std::unique_ptr<std::pair<XmlName, XmlNode>> readFinalSection(const zvstring& mainPart);

    SCEngine::Scribent_DOM& m_document;
    ProgressUpdater& m_progress;
    MsoxRelationshipList m_documentRelationships;
    std::vector<std::string>* m_warnings = nullptr;
    bool m_newDocument = false;
    // The ids of the styles part written for a document without a package
    // of its own, by style index; empty when the package's part is kept.
    std::vector<zvstring> m_styleIds;
    // The next id a .doc's bookmark takes in the parts written (ids are
    // unique across the document's parts).
    uint32_t m_bookmarkIds = 0;
    // The settings' note properties for the notes parts written (their
    // separators and the .doc's numbering); empty when none was.
    std::string m_noteSettings;
    // The part each stretch of the headers story and of the notes story
    // was read from, by the offset the stretch starts at: the pictures of
    // a text box there name that part's relationships.
    std::map<const SCEngine::SC_Story*, std::map<uint32_t, zvstring>> m_storyParts;
};

} // namespace OfficeOpenXML
} // namespace ORX
