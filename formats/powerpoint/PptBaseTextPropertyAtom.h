#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/containers/ChVector.h"

class PptCharRun;
class PptParaRun;

// The formatting runs of a text block (type 4001). It owns its runs; the
// text length (set by the reader from the text record before the body is
// read) says how many characters the runs describe. The bytes of the body
// that no run took (all of it when no text record came before, so the
// length was 0) are kept and written back after the runs, until the runs
// are changed.
class PptStyleTextPropertyAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA1 };

    PptStyleTextPropertyAtom();
    explicit PptStyleTextPropertyAtom(const EshHeader& header);
    ~PptStyleTextPropertyAtom() override;

    bool accept(EshVisitor& visitor) override;

    // The header, persist id and deep copies of both run lists; the text
    // length stays.
    virtual PptStyleTextPropertyAtom& operator=(const PptStyleTextPropertyAtom& other);

    // Appends a copy of the run.
    void addCharRun(const PptCharRun& run);
    uint32_t getCharRunCount() const { return m_charRuns.m_count; }
    // CsException 1005 past the end.
    PptCharRun& getCharRun(uint32_t index) { return *m_charRuns.at(index); }
    const PptCharRun& getCharRun(uint32_t index) const { return *m_charRuns.at(index); }
    void removeCharRuns();

    // Appends a copy of the run.
    void addParaRun(const PptParaRun& run);
    uint32_t getParaRunCount() const { return m_paraRuns.m_count; }
    // CsException 1005 past the end.
    PptParaRun& getParaRun(uint32_t index) { return *m_paraRuns.at(index); }
    const PptParaRun& getParaRun(uint32_t index) const { return *m_paraRuns.at(index); }
    void removeParaRuns();

    // The body bytes after the last run read; adding or removing a run
    // drops them.
    const std::vector<unsigned char>& getUnreadTail() const { return m_tail; }
    void setUnreadTail(std::vector<unsigned char> tail) { m_tail = std::move(tail); }

    // A run stored longer than the rest of its text is read cut to the
    // text's end; the count it was stored with is kept for the run at index
    // of its list (paragraph or character) and written back while the run
    // keeps the cut length, so that a record nobody changed comes back as
    // read. Removing the list's runs forgets it.
    void keepStoredLength(bool paragraphs, uint32_t index, uint32_t cut, uint32_t stored);
    // Paragraph runs stored wholly past the text after the one cut to its
    // end: their bytes, written back after the paragraph runs while that
    // run keeps its stored count; adding or removing a paragraph run drops
    // them.
    const std::vector<unsigned char>& getParaRunsPastText() const { return m_paraPast; }
    void setParaRunsPastText(std::vector<unsigned char> bytes) { m_paraPast = std::move(bytes); }
    // The length to write for the run at index of the list: the stored one
    // for a run read cut and unchanged since, otherwise its own.
    uint32_t lengthToWrite(bool paragraphs, uint32_t index) const;

    uint16_t m_textLength;

protected:
    PptStyleTextPropertyAtom(uint16_t type, uint8_t version);
    PptStyleTextPropertyAtom(const PptStyleTextPropertyAtom&) = delete;

private:
    ChVector<PptParaRun*> m_paraRuns;
    ChVector<PptCharRun*> m_charRuns;
    std::vector<unsigned char> m_tail;
    std::vector<unsigned char> m_paraPast;
    struct StoredLength
    {
        uint32_t index = 0;
        uint32_t cut = 0;
        uint32_t stored = 0; // 0: no run of the list was cut
    };
    StoredLength m_paraStored, m_charStored;
};

// The master text property record (type 4002): the same runs, read and
// written in the master-text form.
class PptBaseTextPropertyAtom : public PptStyleTextPropertyAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA2 };

    PptBaseTextPropertyAtom() : PptStyleTextPropertyAtom(RecordType, 0) {}
    explicit PptBaseTextPropertyAtom(const EshHeader& header) : PptStyleTextPropertyAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    using PptStyleTextPropertyAtom::operator=;
};
