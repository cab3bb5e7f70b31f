#pragma once
// Footnotes and endnotes: each note pairs the CP of its reference mark with
// the range of its text in the note story. The reference position table is
// the working form of the reference PLC that the reader and writer use.
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdNote : public WrdObject
{
public:
    WrdNote() : referenceCP(0), textCP(0), textLength(0), autoNumbered(0) {}
    WrdNote(const WrdNote& other) = default;
    WrdNote& operator=(const WrdNote& other) = default;
    virtual WrdNote* clone() const { return new WrdNote(*this); }

    uint32_t referenceCP;
    uint32_t textCP;
    int32_t textLength;
    // The FRD of the reference: non-zero when numbered automatically.
    int16_t autoNumbered;
};

class WrdNoteTable : public WrdObject
{
public:
    explicit WrdNoteTable(NoteTypeEnums type = eFootnote) : noteType(type), m_notes(10) {}
    ~WrdNoteTable() override;
    WrdNoteTable& operator=(const WrdNoteTable& other);
    virtual WrdNoteTable* clone() const;

    // The table takes ownership; null throws 1004.
    void append(WrdNote* note);
    // 1005 past the end.
    WrdNote* getNote(uint32_t i) const { return m_notes.at(i); }
    uint32_t getNumberOfNotes() const { return m_notes.m_count; }
    void clear();

    NoteTypeEnums noteType;

private:
    WrdNoteTable(const WrdNoteTable&) = delete;
    ChVector<WrdNote*> m_notes;
};

// The reference PLC of one note type: the CP of each reference, the closing
// CP and the FRD of each reference. The entry accessors do not check their
// index, which must be below the count.
class WrdNoteReferencePositionTable : public ChAutoPointable
{
public:
    WrdNoteReferencePositionTable() : limitCP(0), m_pCPs(nullptr), m_pAuto(nullptr), m_count(0) {}
    ~WrdNoteReferencePositionTable() override;

    // Replaces both arrays with n entries (unset until given).
    void setNumberOfNoteReferences(uint32_t n);
    uint32_t getNumberOfNoteReferences() const { return m_count; }
    void setCP(uint32_t i, int32_t cp) { m_pCPs[i] = cp; }
    int32_t getCP(uint32_t i) const { return m_pCPs[i]; }
    int16_t getAuto(uint16_t i) const { return m_pAuto[i]; }
    void setAuto(uint16_t i, int16_t value) { m_pAuto[i] = value; }
    void cleanup();

    int32_t limitCP;

private:
    WrdNoteReferencePositionTable(const WrdNoteReferencePositionTable&) = delete;
    WrdNoteReferencePositionTable& operator=(const WrdNoteReferencePositionTable&) = delete;
    int32_t* m_pCPs;
    int16_t* m_pAuto;
    uint32_t m_count;
};
