#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/base/CsString.h"
#include "foundation/geometry/CsColour.h"

class PptCharRun;
class PptParaProperty;
class PptParaRun;

namespace ORX {
namespace PZEngine {

// Editable formatted text: UTF-16 code units with paragraph runs and
// character runs laid end to end over them. Each run list covers the text
// exactly; an empty text that has runs keeps one placeholder run of length
// 1 in each list; a paragraph ends with its break (CR; LF also counts when
// looking up where a character goes and when pasting); only a paragraph run
// standing last, after a CR typed at the very end, may be empty. Runs are
// shared pointers: a run added with AddParaRun, AddCharRun or ReplaceParaRun
// stays shared with the caller, every other operation makes its own runs.
// Out-of-range positions make lookups answer their "none" value and edits
// do nothing.
class ZV_RichText
{
public:
    typedef boost::shared_ptr<PptParaRun> ParaRunPtr;
    typedef boost::shared_ptr<PptCharRun> CharRunPtr;
    enum : uint32_t { None = 0xFFFFFFFFu };

    ZV_RichText();
    virtual ~ZV_RichText();
    ZV_RichText(const ZV_RichText&) = delete;
    ZV_RichText& operator=(const ZV_RichText&) = delete;

    // Style hooks of the presentation text: opaque black and no name here.
    virtual CsColour GetSchemableColor(uint32_t index) const;
    virtual CsString GetFontName(uint32_t index) const;
    // The effective formatting at a position or of a run: the default run
    // overlaid with the run's own properties. Without a run list, one run
    // as long as the text is made first (paragraphs: after the lookup).
    virtual void MergeCharProperty(PptCharRun& out, uint32_t pos);
    virtual void MergeParaProperty(PptParaProperty& out, uint32_t pos);
    virtual void MergeCharPropertyByInd(PptCharRun& out, uint32_t index);

    uint32_t GetLength() const { return static_cast<uint32_t>(m_text.size()); }
    // 0 past the end.
    uint16_t GetSymbol(uint32_t pos) const;
    // The units from start up to end (or the text's end).
    void GetString(uint32_t start, uint32_t end, CsString& out) const;
    // The run covering pos (empty runs cover nothing); the last index when
    // none does (None for an empty list).
    uint32_t GetParaRunInd(uint32_t pos) const;
    uint32_t GetCharRunInd(uint32_t pos) const;
    // pos itself at 0 and at or past the end; None inside when no run
    // covers pos.
    uint32_t GetStartParaRunPos(uint32_t pos) const;
    uint32_t GetStartCharRunPos(uint32_t pos) const;
    uint32_t GetStartCharRunPosByInd(uint32_t index) const;
    PptParaRun* GetParaRun(uint32_t pos) const;
    PptCharRun* GetCharRun(uint32_t pos) const;
    uint32_t GetParaRunLen(uint32_t pos) const;
    uint32_t GetCharRunLen(uint32_t pos) const;
    PptParaRun* GetParaRunByInd(uint32_t index) const;
    PptCharRun* GetCharRunByInd(uint32_t index) const;
    uint32_t GetParaRunCount() const { return static_cast<uint32_t>(m_paraRuns.size()); }
    uint32_t GetCharRunCount() const { return static_cast<uint32_t>(m_charRuns.size()); }
    // Where a character inserted at pos looks for its runs: the character
    // before it, or the one after it when that one is a paragraph break.
    uint32_t FindPosForInsertChar(uint32_t pos) const;

    // Run editing; the modified flag stays as it is.
    void AddParaRun(uint32_t index, const ParaRunPtr& run);
    void AddCharRun(uint32_t index, const CharRunPtr& run);
    void RemoveParaRun(uint32_t index);
    void ReplaceParaRun(uint32_t index, const ParaRunPtr& run);
    // The run keeps its first offset units; a copy with the rest follows.
    void SplitParaRun(uint32_t index, uint32_t offset);
    void SplitCharRun(uint32_t index, uint32_t offset);
    // Adds a signed change (wrapping in 32 bits); false, changing nothing,
    // when the new length would be 0 or longer than the text.
    bool ChangeParaRunSize(uint32_t index, uint32_t delta);
    bool ChangeCharRunSize(uint32_t index, uint32_t delta);
    bool ChangeParaRunSize(PptParaRun& run, uint32_t delta);
    bool ChangeCharRunSize(PptCharRun& run, uint32_t delta);

    // Text editing; run is the formatting the (first) new character takes.
    void InsertChar(uint32_t pos, uint16_t ch, const PptCharRun* run);
    void InsertString(uint32_t pos, const CsString& s, const PptCharRun* run);
    // Pastes the text and copies of the runs of another rich text.
    void InsertString(uint32_t pos, const ZV_RichText& source);
    void Remove(uint32_t start, uint32_t end);
    void ReplaceSymbol(uint32_t pos, uint16_t ch);

    void SetDefParaProps(const PptParaRun& run);
    void SetDefCharProps(const PptCharRun& run);
    const ParaRunPtr& GetDefParaRun() const { return m_defParaRun; }
    const CharRunPtr& GetDefCharRun() const { return m_defCharRun; }
    // Overlays the run's properties on whole paragraphs touching the range.
    void MergeParaProps(uint32_t start, uint32_t end, const PptParaRun& run);
    // Overlays the run's properties on exactly the range, splitting runs.
    void MergeCharProps(uint32_t start, uint32_t end, const PptCharRun& run);
    void Dump() const {}

    bool IsModified() const { return m_modified; }
    const std::vector<uint16_t>& GetText() const { return m_text; }

protected:
    // Told after units were inserted at pos or removed from [start, end), so
    // that positions kept beside the text (a link's range) follow it.
    virtual void TextInserted(uint32_t pos, uint32_t count);
    virtual void TextRemoved(uint32_t start, uint32_t end);

    std::vector<ParaRunPtr> m_paraRuns;
    std::vector<CharRunPtr> m_charRuns;
    std::vector<uint16_t> m_text;
    ParaRunPtr m_defParaRun;
    CharRunPtr m_defCharRun;
    bool m_modified;

private:
    bool editable(uint32_t start, uint32_t end) const;
    void ensureParaRuns();
    void ensureCharRuns();
};

} // namespace PZEngine
} // namespace ORX
