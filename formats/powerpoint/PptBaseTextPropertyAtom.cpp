/*
 * Owns heap copies of a text's paragraph and character runs, along with data that is valid only
 * for the present runs. Adding or removing a run drops m_tail, so that must be set after the runs
 * are in place. A stored length can stand in for one run's own length of each kind when writing.
 */
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"

PptStyleTextPropertyAtom::PptStyleTextPropertyAtom() : PptAtom(RecordType, 0), m_textLength(0), m_paraRuns(10), m_charRuns(10)
{
}

PptStyleTextPropertyAtom::PptStyleTextPropertyAtom(uint16_t type, uint8_t version)
    : PptAtom(type, version), m_textLength(0), m_paraRuns(10), m_charRuns(10)
{
}

PptStyleTextPropertyAtom::PptStyleTextPropertyAtom(const EshHeader& header)
    : PptAtom(header), m_textLength(0), m_paraRuns(10), m_charRuns(10)
{
}

PptStyleTextPropertyAtom::~PptStyleTextPropertyAtom()
{
    removeParaRuns();
    removeCharRuns();
}

PPT_RECORD_ACCEPT(PptStyleTextPropertyAtom)

PptStyleTextPropertyAtom& PptStyleTextPropertyAtom::operator=(const PptStyleTextPropertyAtom& other)
{
    // Assigned to itself the runs would be deleted before they are copied.
    if (this == &other)
        return *this;
    removeParaRuns();
    removeCharRuns();
    PptAtom::operator=(other);
    for (uint32_t i = 0; i < other.m_paraRuns.m_count; ++i)
        addParaRun(*other.m_paraRuns.at(i));
    for (uint32_t i = 0; i < other.m_charRuns.m_count; ++i)
        addCharRun(*other.m_charRuns.at(i));
    // Copied last, because the add calls above clear m_tail and m_paraPast.
    m_tail = other.m_tail;
    m_paraPast = other.m_paraPast;
    m_paraStored = other.m_paraStored;
    m_charStored = other.m_charStored;
    return *this;
}

void PptStyleTextPropertyAtom::addCharRun(const PptCharRun& run)
{
    m_tail.clear();
    PptCharRun* copy = new PptCharRun();
    *copy = run;
    try
    {
        // Until the list has taken the pointer nothing else owns the copy, so a failed push must
        // delete it.
        m_charRuns.push_back(copy);
    }
    catch (...)
    {
        delete copy;
        throw;
    }
}

void PptStyleTextPropertyAtom::removeCharRuns()
{
    m_tail.clear();
    // The remembered length refers to a run by index and would otherwise apply to whatever run
    // takes that place next.
    m_charStored = StoredLength();
    for (uint32_t i = 0; i < m_charRuns.m_count; ++i)
        delete m_charRuns.at(i);
    m_charRuns.m_count = 0;
}

void PptStyleTextPropertyAtom::addParaRun(const PptParaRun& run)
{
    m_tail.clear();
    // Cleared by paragraph changes only; character runs leave it alone.
    m_paraPast.clear();
    PptParaRun* copy = new PptParaRun();
    try
    {
        *copy = run;
        m_paraRuns.push_back(copy);
    }
    catch (...)
    {
        delete copy;
        throw;
    }
}

void PptStyleTextPropertyAtom::removeParaRuns()
{
    m_tail.clear();
    m_paraPast.clear();
    m_paraStored = StoredLength();
    for (uint32_t i = 0; i < m_paraRuns.m_count; ++i)
        delete m_paraRuns.at(i);
    m_paraRuns.m_count = 0;
}

void PptStyleTextPropertyAtom::keepStoredLength(bool paragraphs, uint32_t index, uint32_t cut, uint32_t stored)
{
    // There is one slot for each kind of run, so a second call replaces the first.
    StoredLength& kept = paragraphs ? m_paraStored : m_charStored;
    kept.index = index;
    kept.cut = cut;
    kept.stored = stored;
}

uint32_t PptStyleTextPropertyAtom::lengthToWrite(bool paragraphs, uint32_t index) const
{
    const StoredLength& kept = paragraphs ? m_paraStored : m_charStored;
    const uint32_t own = paragraphs ? m_paraRuns.at(index)->m_length : m_charRuns.at(index)->m_length;
    // The stored length counts only while the run still has its cut length. After
    // keepStoredLength(true, 2, 40, 50), paragraph run 2 is written as 50 while its length is 40,
    // but as 41 once changed to 41. A stored value of 0 means none is kept.
    return kept.stored != 0 && kept.index == index && kept.cut == own ? kept.stored : own;
}

PPT_RECORD_ACCEPT(PptBaseTextPropertyAtom)
