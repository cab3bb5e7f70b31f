#pragma once
// The workbook's defined names, kept as the record model's name table so a
// file's table is taken over on loading and handed back on saving. Formulas
// refer to a name by its 1-based index.
#include <functional>
#include <vector>

class CsString;
class OcText;
class XlName;
class XlNameTable;

namespace ORX {
namespace TB_Engine {

struct FormulaInfoProvider;

namespace FormulaEvaluation {
class TokenVisitor;
} // namespace FormulaEvaluation

class NameLinkTable
{
public:
    // Names nest at most this deep; deeper (a name defined through itself)
    // reads as #NAME?.
    static const int kMaxNesting = 32;
    // One outermost resolution resolves at most this many names in all; the
    // rest read as #NAME? (a name that uses itself twice would otherwise take
    // 2^32 steps within the nesting limit).
    static const int kMaxResolutions = 4096;

    NameLinkTable();
    ~NameLinkTable();
    NameLinkTable(const NameLinkTable&) = delete;
    NameLinkTable& operator=(const NameLinkTable&) = delete;

    // The name's text (built-in names their standard text); a new string the
    // caller owns. 1003 or 1005 from the record model for a missing name.
    CsString* getDisplayText(unsigned index) const;
    // Evaluates the definition for the provider's cell and lets the result
    // token accept the visitor (a reference stays a reference); an empty
    // definition, or names nested too deep, give #NAME?.
    void visitResolvedLink(unsigned index, FormulaEvaluation::TokenVisitor& visitor,
                           const FormulaInfoProvider& provider) const;
    // Replaces the table by a deep copy of the source.
    void populate(const XlNameTable& source);
    // A deep copy the caller owns.
    XlNameTable* generateXlNameTableCopy() const;
    // Lets rewrite change each name's definition: the expression's token
    // bytes and the data after them, in place, true when it changed them
    // (a definition of more than 32,767 bytes in all is not taken). Indexes
    // the table again; gives whether any definition changed.
    using DefinitionRewrite =
        std::function<bool(const XlName&, std::vector<unsigned char>& tokens, std::vector<unsigned char>& extra)>;
    bool rewriteDefinitions(const DefinitionRewrite& rewrite);
    // A sheet-level name keeps its sheet's 1-based position: these keep it
    // on its sheet when sheets are inserted, removed or moved (0-based
    // positions, as the workbook's list has them). A removed sheet's own
    // names keep their entries, so that formulas' name indexes hold, but
    // become hidden workbook names of their own text defined as #REF!.
    void HandleSheetInsertion(int index);
    void HandleSheetRemoval(int index);
    void HandleSheetReordering(int from, int to);
    // Whether the name (1-based) is one that a sheet removed in this session
    // left behind: a format that refers to names by their text need not
    // write it.
    bool IsRetired(unsigned index) const;
    const XlNameTable& Table() const { return *m_table; }
    // The 1-based index of the name that formula text on the sheet (its
    // 0-based index in the workbook) means by the text: the sheet's own
    // local name before a workbook name, letter case ignored; a built-in
    // name answers to its standard text with or without the "_xlnm."
    // prefix. 0 when there is none.
    unsigned find(const unsigned short* text, unsigned length, int sheet) const;

    static XlNameTable* duplicateNameTable(const XlNameTable& source);
    // The text as UTF-16 into string (cleared first).
    static void createCsStringFromOcText(const OcText& text, CsString& string);

private:
    struct Index;
    void reindex();
    template <class F>
    void moveSheetScopes(F position);

    XlNameTable* m_table;
    Index* m_index;
    std::vector<unsigned> m_retired;
};

} // namespace TB_Engine
} // namespace ORX
