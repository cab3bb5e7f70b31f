#pragma once
#include <cstdint>
#include <memory>

#include "foundation/engine/Smart_ptr.h"

class OcDocumentProperties;

namespace ORX {
namespace SCEngine {

// Document-wide properties: the format's record (kind and language), the
// default tab width and facing pages. Shared through ORX::Smart_ptr.
class SC_DocProperties : public ORX::RefCount
{
public:
    // A new record: Word document, language 1033.
    SC_DocProperties();
    // Takes ownership of properties.
    explicit SC_DocProperties(OcDocumentProperties* properties);
    ~SC_DocProperties();
    SC_DocProperties(const SC_DocProperties&) = delete;
    SC_DocProperties& operator=(const SC_DocProperties&) = delete;

    OcDocumentProperties* getSchemaProps() const { return m_properties.get(); }
    uint16_t getDefaultTabWidth() const { return m_defaultTabWidth; }
    void setDefaultTabWidth(uint16_t twips) { m_defaultTabWidth = twips; }
    bool getFacingPages() const { return m_facingPages; }
    void setFacingPages(uint16_t facing) { m_facingPages = facing != 0; }
    // Whether a justified line ended by a manual line break is spread to the
    // full width like the others (the .doc compatibility option).
    bool getJustifiesLinesEndingInBreak() const { return m_justifiesLinesEndingInBreak; }
    void setJustifiesLinesEndingInBreak(bool on) { m_justifiesLinesEndingInBreak = on; }
    // Whether tracked insertions and deletions show as marked on screen (a
    // .doc may say to show the text as it would be with them accepted).
    bool getShowsRevisions() const { return m_showsRevisions; }
    // Whether the space after a paragraph and the space before the next one
    // are added (the .doc compatibility option against HTML paragraph
    // spacing); otherwise the larger of the two stands between them.
    bool getAddsParagraphSpacing() const { return m_addsParagraphSpacing; }
    void setAddsParagraphSpacing(bool on) { m_addsParagraphSpacing = on; }
    void setShowsRevisions(bool on) { m_showsRevisions = on; }
    // Whether the mark of a paragraph that a page break ends stays on the
    // break's line, the next page beginning with the next paragraph (Word's
    // .docx, as LibreOffice lays it out); otherwise the mark makes an empty
    // line at the next page's top (a .doc's layout).
    bool getMarksStayOnPageBreakLines() const { return m_marksStayOnPageBreakLines; }
    void setMarksStayOnPageBreakLines(bool on) { m_marksStayOnPageBreakLines = on; }

    // How the document numbers its footnotes and endnotes where a section
    // says nothing of it: the number format in Word's codes (0 decimal, 1
    // upper-case and 2 lower-case roman, 3 upper-case and 4 lower-case
    // letters, 9 symbols), the first number and whether the numbering
    // starts again at each section or at each page (from 1), and where the
    // notes stand in Word's codes (footnotes: 1 at the page's bottom, 2
    // beneath the text; endnotes: 0 at the section's end, 3 at the
    // document's). Footnotes are decimal at the page's bottom, endnotes
    // lower-case roman at the document's end, both from 1, unless the file
    // says otherwise.
    struct NoteNumbering
    {
        int32_t format;
        uint32_t start;
        bool restartsEachSection;
        bool restartsEachPage = false;
        int32_t position = -1;
        // The position, Word's default for the kind where none was given.
        int32_t placed(bool endnotes) const { return position >= 0 ? position : endnotes ? 3 : 1; }
    };
    const NoteNumbering& getNoteNumbering(bool endnotes) const { return m_notes[endnotes ? 1 : 0]; }
    void setNoteNumbering(bool endnotes, const NoteNumbering& numbering) { m_notes[endnotes ? 1 : 0] = numbering; }

    // What the engine does not act on but a user set in the file, kept for
    // a save as the other kind (a save of the kind read carries its own
    // record): changes tracked as made, margins mirrored on facing pages,
    // the gutter at the top, automatic hyphenation, the zoom in percent
    // and the view it opens in, and the editing the document is protected
    // to (Word's codes: 0 tracked changes only, 1 comments only, 2 filling
    // in forms only, 3 read only; kNoProtection none). A protection
    // password's hash is not kept: the two kinds hash it differently.
    struct Settings
    {
        enum View : uint8_t
        {
            kNoView = 0,
            kPrintView = 1,
            kOutlineView = 2,
            kNormalView = 4,
            kWebView = 5
        };
        static const uint8_t kNoProtection = 7;
        bool tracksRevisions = false, mirrorMargins = false, gutterAtTop = false, autoHyphenation = false;
        uint16_t zoom = 100;
        uint8_t view = kNoView;
        uint8_t protection = kNoProtection;
    };
    // The pages' background colour (0xRRGGBB; -1 none), and whether the
    // document shows it on its pages (a .docx's w:displayBackgroundShape; a
    // .doc shows a background shape it holds).
    int32_t getPageBackground() const { return m_pageBackground; }
    void setPageBackground(int32_t rgb) { m_pageBackground = rgb >= 0 && rgb <= 0xFFFFFF ? rgb : -1; }
    bool getShowsPageBackground() const { return m_showsPageBackground; }
    void setShowsPageBackground(bool on) { m_showsPageBackground = on; }
    // The colour the pages are drawn in: the background shown, else none.
    int32_t getShownPageBackground() const { return m_showsPageBackground ? m_pageBackground : -1; }

    const Settings& getSettings() const { return m_settings; }
    Settings& settings() { return m_settings; }

private:
    std::unique_ptr<OcDocumentProperties> m_properties;
    Settings m_settings;
    NoteNumbering m_notes[2] = {{0, 1, false}, {2, 1, false}};
    int32_t m_pageBackground = -1;
    bool m_showsPageBackground = false;
    uint16_t m_defaultTabWidth;
    bool m_facingPages;
    bool m_justifiesLinesEndingInBreak = false;
    bool m_showsRevisions = true;
    bool m_addsParagraphSpacing = false;
    bool m_marksStayOnPageBreakLines = false;
};

} // namespace SCEngine
} // namespace ORX
