// The find engine over a generated text of 5,000 units: matches across the
// 1024-unit chunk boundaries, the wrap offers and the not-found memory, both
// directions, case folding, and the replacements as one undo step.
#include "apps/wordprocessor/core/Find/DocFindReplaceObserver.h"
#include "apps/wordprocessor/core/Find/DocTextFindReplaceModel.h"
#include "apps/wordprocessor/core/Find/FindObserverInterface.h"
#include "apps/wordprocessor/core/Find/FindPerformer.h"
#include "apps/wordprocessor/core/Find/FindReplace.h"
#include "apps/wordprocessor/core/Find/FindReplaceModelInterface.h"
#include "apps/wordprocessor/core/Find/FindReplaceObserverInterface.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wp_find_test {

using namespace ORX::SC_App;

// The text is held whole, and the search reads it piecewise by position and count. The model only
// reads, so the positions in the expected results stay valid for a whole run.
class TextModel : public FindReplaceModelInterface
{
public:
    explicit TextModel(std::u16string text) : m_text(std::move(text)) {}
    uint32_t GetNumChars() const override { return uint32_t(m_text.size()); }
    uint32_t GetText(uint32_t position, unsigned short* buffer, uint32_t count) override
    {
        // A position at or past the end gives 0 units and leaves the buffer untouched. The check
        // must come before the subtraction below, which would wrap round to a huge unsigned count
        // otherwise.
        if (position >= m_text.size())
            return 0;
        // Near the end fewer units come back than asked for: at position 4500 of 5,000 a request
        // for 1024 returns 500. No terminator is written, so the caller has to go by the returned
        // count.
        const uint32_t n = std::min<uint32_t>(count, uint32_t(m_text.size()) - position);
        std::copy(m_text.begin() + position, m_text.begin() + position + n, buffer);
        return n;
    }

private:
    std::u16string m_text;
};

// Each result as the verb prints it.
class Recorder : public FindReplaceObserverInterface
{
public:
    // Results in the order they arrived, one string for each callback that reports one. The tests
    // compare the whole vector, so a missing, extra or misplaced result fails as well as a wrong
    // position.
    std::vector<std::string> steps;
    void OccurenceFound(uint32_t position, uint32_t length) override
    {
        steps.push_back("found " + std::to_string(position) + " " + std::to_string(length));
    }
    void OccurencesFound(const std::vector<uint32_t>&, uint32_t) override {}
    void OccurenceNotFound(Search_t why) override
    {
        // Every reason other than the two wrap offers is recorded as "not-found".
        steps.push_back(why == kSearchWrapDown ? "wrap-down" : why == kSearchWrapUp ? "wrap-up" : "not-found");
    }
    void DoReplace(const CsString&, uint32_t, uint32_t) override {}
    void PrepareReplace(const CsString&, uint32_t, uint32_t) override {}
    void PrepareReplaceAll() override {}
    void Finish() override {}
    void OperationFailed() override {}
};

// The length is passed along with the pointer, so the result does not depend on a terminator. The
// cast relies on char16_t and unsigned short both being 16 bits wide.
CsString cs(const std::u16string& s)
{
    CsString out;
    out.append(reinterpret_cast<const unsigned short*>(s.data()), uint32_t(s.size()));
    return out;
}

// 5,000 units of filler with "needle" at 1020 and 2040 (across the first two
// chunk boundaries of a search from 0), at 3000, "NEEDLE" at 4500 and
// "north" at 100.
std::u16string generatedText()
{
    std::u16string text;
    // None of these letters begins "needle", "north" or "absent", so a match can only come from
    // the words put in below. The eight units repeat 625 times to make exactly 5,000.
    const std::u16string filler = u"xyz qrs ";
    while (text.size() < 5000)
        text += filler;
    text.resize(5000);
    // Overwrites as many units as the word has, so the text keeps its length and the words placed
    // earlier keep their positions.
    const auto put = [&](size_t at, const std::u16string& word) { text.replace(at, word.size(), word); };
    put(100, u"north");
    // Covers units 1020 to 1025, so a first chunk of units 0 to 1023 holds only "need" of it.
    put(1020, u"needle");
    put(2040, u"needle");
    put(3000, u"needle");
    put(4500, u"NEEDLE");
    return text;
}

// One search session: the settings it starts from, the steps to take and the result of each step.
// Every script letter yields one result, so script and expected have the same length.
struct FindCase
{
    const char* name;
    std::u16string search;
    uint32_t start;
    // 0 searches down, 1 searches up.
    uint16_t direction;
    // Each letter one find-next: n as it is; w after accepting the wrap
    // offer; u / d after switching to up / down.
    const char* script;
    std::vector<std::string> expected;
};

// Builds a fresh model, recorder and engine for each call, so no wrap state or last match carries
// over from one case to the next. The engine is declared last and therefore destroyed first, while
// the objects whose addresses it was given still exist.
std::vector<std::string> runScript(const FindCase& c, bool withPerformer)
{
    TextModel model(generatedText());
    Recorder recorder;
    FindPerformer performer;
    FindReplace find;
    find.SetFindReplaceModel(&model);
    find.SetFindReplaceObserver(&recorder);
    // Without a performer the engine falls back on its plain comparison, which the same cases also
    // exercise.
    if (withPerformer)
        find.SetFindPerformer(&performer);
    find.SetSearchDirection(c.direction);
    find.SetSearchString(cs(c.search));
    find.SetStartPos(c.start);
    for (const char* s = c.script; *s; ++s)
    {
        if (*s == 'w')
            find.WrapSearch();
        else if (*s == 'u')
            find.SetSearchDirection(1);
        else if (*s == 'd')
            find.SetSearchDirection(0);
        // Runs for every letter: w, u and d only change the state first, and then search like n.
        find.DoFindNext();
    }
    return recorder.steps;
}

TEST(WpFind, StepsOverAGeneratedText)
{
    const std::u16string longString(1024, u'x');
    // The start itself counts going down: from 1020 the match at 1020 is found, from 2041 the one
    // at 2040 only after the wrap. A search for an absent word offers a wrap from 2000, since
    // units above are still unread, but reports not-found from 0. Once a pass has found something,
    // its end offers a wrap again instead of not-found.
    const std::vector<FindCase> cases = {
        {"down from 0 across chunk boundaries", u"needle", 0, 0, "nnnnn",
         {"found 1020 6", "found 2040 6", "found 3000 6", "found 4500 6", "wrap-down"}},
        {"a match at the start, then the next one", u"needle", 1020, 0, "nn", {"found 1020 6", "found 2040 6"}},
        {"wrap offered again after a pass that found", u"needle", 2041, 0, "nnnwnnnn",
         {"found 3000 6", "found 4500 6", "wrap-down", "found 1020 6", "found 2040 6", "found 3000 6",
          "found 4500 6", "wrap-down"}},
        {"only occurrence above the start", u"north", 2000, 0, "nwn", {"wrap-down", "found 100 5", "wrap-down"}},
        {"after a wrap nothing found", u"absent", 2000, 0, "nw", {"wrap-down", "not-found"}},
        {"down from 0, nothing there", u"absent", 0, 0, "n", {"not-found"}},
        {"up from 0", u"needle", 0, 1, "n", {"not-found"}},
        {"up from the end", u"needle", 4999, 1, "nnnnnw",
         {"found 4500 6", "found 3000 6", "found 2040 6", "found 1020 6", "wrap-up", "found 4500 6"}},
        {"up with nothing above", u"needle", 500, 1, "n", {"wrap-up"}},
        {"up from within the first m units", u"needle", 3, 1, "n", {"not-found"}},
        {"down, then up from the last match", u"needle", 0, 0, "nnu", {"found 1020 6", "found 2040 6", "found 1020 6"}},
        {"case ignored", u"NeEdLe", 4000, 0, "n", {"found 4500 6"}},
        {"empty string", u"", 0, 0, "nw", {"wrap-down", "not-found"}},
        {"a string of 1024 units", longString, 0, 0, "n", {"not-found"}},
    };
    for (const FindCase& c : cases)
    {
        EXPECT_EQ(runScript(c, true), c.expected) << c.name << " (performer)";
        // The plain comparison agrees where the text is ASCII.
        EXPECT_EQ(runScript(c, false), c.expected) << c.name << " (no performer)";
    }
}

// The performer folds case fully: one character may match two.
TEST(WpFind, PerformerFoldsCase)
{
    FindPerformer performer;
    const std::u16string text = u"Die Stra\u00dfe, \u039f\u0394\u039f\u03a3 and Dzi\u0142";
    // Returns the position of the match in units of the text, or -1 when there is none. The third
    // argument asks for exact case, the fourth searches from the end.
    const auto find = [&](const std::u16string& s, bool matchCase, bool reverse) {
        const auto* t = reinterpret_cast<const unsigned short*>(text.data());
        const auto* p = reinterpret_cast<const unsigned short*>(s.data());
        return reverse ? performer.FindReverse(t, uint32_t(text.size()), p, uint32_t(s.size()), matchCase)
                       : performer.Find(t, uint32_t(text.size()), p, uint32_t(s.size()), matchCase);
    };
    // The seven letters match the six units at 4 to 9, because ß folds to "ss".
    EXPECT_EQ(find(u"STRASSE", false, false), 4);
    EXPECT_EQ(find(u"STRASSE", true, false), -1);
    EXPECT_EQ(find(u"\u03bf\u03b4\u03bf\u03c2", false, false), 12); // final sigma folds as sigma
    EXPECT_EQ(find(u"e", false, true), 9);                           // the last "e" (the ß is not one)
    EXPECT_EQ(find(u"s", false, false), 4);
    // Half of a folded character is no match: "s" alone does not match inside ß.
    EXPECT_EQ(find(u"as", false, false), -1);
    // An empty search string matches nowhere, not at position 0.
    EXPECT_EQ(find(u"", false, false), -1);
}

// A match under case folding covers the text's own characters: "strasse"
// found in "straße" selects its six units, not seven, and the next step
// starts right after them, so a match that follows at once is not skipped.
TEST(WpFind, FoldedMatchCoversTheTextItMatched)
{
    // The matches lie at 4 (6 units), 16 (7), 28 (6) and 34 (7). The last two touch, since 28 + 6
    // = 34: stepping on by the seven units of the search string would start at 35 and miss the
    // last one.
    const std::u16string text = u"Die Stra\u00dfe, die STRASSE und stra\u00dfestrasse";
    struct Case
    {
        const char* name;
        std::u16string search;
        uint32_t start;
        uint16_t direction;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"down", u"strasse", 0, 0, {"found 4 6", "found 16 7", "found 28 6", "found 34 7", "wrap-down"}},
        {"up", u"strasse", 41, 1, {"found 34 7", "found 28 6", "found 16 7", "found 4 6", "wrap-up"}},
        {"one unit of text for two of the string", u"SS", 0, 0,
         {"found 8 1", "found 20 2", "found 32 1", "found 38 2", "wrap-down"}},
    };
    for (const Case& c : cases)
    {
        TextModel model(text);
        Recorder recorder;
        FindPerformer performer;
        FindReplace find;
        find.SetFindReplaceModel(&model);
        find.SetFindReplaceObserver(&recorder);
        find.SetFindPerformer(&performer);
        find.SetSearchDirection(c.direction);
        find.SetSearchString(cs(c.search));
        // For the upward case 41 is the length of the text, one past its last unit, so the match
        // that ends the text is still found.
        find.SetStartPos(c.start);
        for (size_t i = 0; i < c.expected.size(); ++i)
            find.DoFindNext();
        EXPECT_EQ(recorder.steps, c.expected) << c.name;
    }
    // The performer itself reports the covered length.
    FindPerformer performer;
    uint32_t covered = 0;
    const auto* t = reinterpret_cast<const unsigned short*>(text.data());
    const std::u16string s = u"STRASSE";
    const auto* p = reinterpret_cast<const unsigned short*>(s.data());
    EXPECT_EQ(performer.Find(t, uint32_t(text.size()), p, uint32_t(s.size()), false, &covered), 4);
    EXPECT_EQ(covered, 6u);
    EXPECT_EQ(performer.FindReverse(t, uint32_t(text.size()), p, uint32_t(s.size()), false, &covered), 34);
    EXPECT_EQ(covered, 7u);
    // With exact case only the capitals at 16 match; "Straße" at 4 no longer does.
    EXPECT_EQ(performer.Find(t, uint32_t(text.size()), p, uint32_t(s.size()), true, &covered), 16);
    EXPECT_EQ(covered, 7u);
}

class NoticeRecorder : public FindObserverInterface
{
public:
    std::vector<std::string> notices;
    void ItemFound(uint32_t p, uint32_t n) override
    {
        notices.push_back("item " + std::to_string(p) + " " + std::to_string(n));
    }
    // Keeps only how many positions arrived, not the positions or the shared length.
    void ItemsFound(const std::vector<uint32_t>& ps, uint32_t) override
    {
        notices.push_back("items " + std::to_string(ps.size()));
    }
    void WrapSearchUp() override { notices.push_back("wrap-up"); }
    void WrapSearchDown() override { notices.push_back("wrap-down"); }
    void ItemNotFound() override { notices.push_back("not-found"); }
};

// The engine's results reach the user-facing observer; a replacement is
// one undo step over the document's main text.
TEST(WpFind, DocumentObserverPassesResultsAndReplaces)
{
    ScribentDocument document;
    // The DOM has to be created before GetDom is dereferenced, and the new document made in it
    // before its main text is used.
    document.CreateEmptyDOM();
    ORX::SCEngine::Scribent_DOM& dom = *document.GetDom();
    dom.CreateNewDocument();
    {
        // A replacement of length 0 at position 0 removes nothing and so inserts the text. This
        // observer has no one to notify and is gone before the one under test is made.
        DocFindReplaceObserver seed(dom, nullptr);
        seed.PrepareReplace(cs(u"one needle two needle"), 0, 0);
        seed.DoReplace(cs(u"one needle two needle"), 0, 0);
        seed.Finish();
    }
    NoticeRecorder notices;
    DocFindReplaceObserver observer(dom, &notices);
    DocTextFindReplaceModel model(dom.MainTextStory().GetDocText());
    FindPerformer performer;
    FindReplace find;
    find.SetFindReplaceModel(&model);
    find.SetFindReplaceObserver(&observer);
    find.SetFindPerformer(&performer);
    find.SetSearchString(cs(u"NEEDLE"));
    find.SetStartPos(0);
    // The three steps find 4 and 15, then reach the end and offer the wrap.
    find.DoFindNext();
    find.DoFindNext();
    find.DoFindNext();
    observer.OccurencesFound({4, 15}, 6);
    // This value produces no notice: the expected list ends with the "items 2" of the call before.
    observer.OccurenceNotFound(static_cast<Search_t>(7));
    EXPECT_EQ(notices.notices, (std::vector<std::string>{"item 4 6", "item 15 6", "wrap-down", "items 2"}));

    // Reads the main text afresh at each call, sized by its current length, so it can be compared
    // across edits.
    const auto text = [&] {
        std::u16string out(dom.MainTextStory().GetDocText().GetNumChars(), u'\0');
        dom.MainTextStory().GetDocText().CopyText(0, reinterpret_cast<unsigned short*>(&out[0]), uint32_t(out.size()));
        return out;
    };
    const std::u16string before = text();
    EXPECT_EQ(before.substr(0, 21), u"one needle two needle");
    observer.PrepareReplaceAll();
    // The later match goes first. Replacing six units by three at 4 would move the other match
    // from 15 to 12, and its position would no longer fit.
    observer.DoReplace(cs(u"pin"), 15, 6);
    observer.DoReplace(cs(u"pin"), 4, 6);
    observer.Finish();
    EXPECT_EQ(text().substr(0, 13), u"one pin two p");
    ASSERT_TRUE(dom.CanUndo());
    // A single undo brings back both words, as the two replacements were made between one
    // PrepareReplaceAll and one Finish.
    dom.Undo();
    EXPECT_EQ(text(), before);
    // A failed replacement leaves nothing behind.
    observer.PrepareReplace(cs(u"x"), 4, 6);
    observer.DoReplace(cs(u"x"), 4, 6);
    // Called in place of Finish, after the text was already replaced, and takes that change back.
    observer.OperationFailed();
    EXPECT_EQ(text(), before);
}

} // namespace wp_find_test
