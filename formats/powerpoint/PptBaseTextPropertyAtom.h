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

    uint16_t m_textLength;

protected:
    PptStyleTextPropertyAtom(uint16_t type, uint8_t version);
    PptStyleTextPropertyAtom(const PptStyleTextPropertyAtom&) = delete;

private:
    ChVector<PptParaRun*> m_paraRuns;
    ChVector<PptCharRun*> m_charRuns;
    std::vector<unsigned char> m_tail;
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
