/*
 * Manages notes owned through raw pointers, copied deeply, and the paired arrays of reference
 * positions and flags.
 */
#include "formats/word/WrdNote.h"

#include "foundation/base/CsException.h"

WrdNoteTable::~WrdNoteTable()
{
    clear();
}

void WrdNoteTable::clear()
{
    for (uint32_t i = 0; i < m_notes.m_count; ++i)
        delete m_notes[i];
    m_notes.resize(0);
}

void WrdNoteTable::append(WrdNote* note)
{
    if (!note)
        throw CsException(1004);
    // The table owns the note from here on, even on failure, which lets operator= pass a clone
    // straight in.
    try {
        m_notes.push_back(note);
    } catch (...) {
        delete note;
        throw;
    }
}

WrdNoteTable& WrdNoteTable::operator=(const WrdNoteTable& other)
{
    if (this == &other)
        return *this;
    clear();
    noteType = other.noteType;
    for (uint32_t i = 0; i < other.m_notes.m_count; ++i)
        append(other.m_notes[i]->clone());
    return *this;
}

WrdNoteTable* WrdNoteTable::clone() const
{
    // The type is only a placeholder; the assignment copies noteType.
    WrdNoteTable* copy = new WrdNoteTable(eFootnote);
    try {
        *copy = *this;
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

WrdNoteReferencePositionTable::~WrdNoteReferencePositionTable()
{
    cleanup();
}

void WrdNoteReferencePositionTable::cleanup()
{
    delete[] m_pCPs;
    m_pCPs = nullptr;
    delete[] m_pAuto;
    m_pAuto = nullptr;
    m_count = 0;
}

void WrdNoteReferencePositionTable::setNumberOfNoteReferences(uint32_t n)
{
    cleanup();
    if (n == 0)
        return;
    // Both arrays start zeroed. The count is set last, so it stays 0 if an allocation throws.
    m_pCPs = new int32_t[n]();
    m_pAuto = new int16_t[n]();
    m_count = n;
}
