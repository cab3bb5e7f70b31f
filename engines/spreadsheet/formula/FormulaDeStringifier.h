#pragma once
// Reading typed formula text into token bytes: the grammar's callbacks build
// a tree of formula elements, which the emitter writes in reverse Polish
// order.
#include <algorithm>
#include <memory>
#include <vector>

#include "engines/spreadsheet/formula/FormulaByteStream.h"
#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/ChAutoPointable.h"

namespace ORX {
namespace TB_Engine {

class CWorkbook;

// The operand part of a formula element.
struct TFormulaArg
{
    enum Kind
    {
        ENone = 0,
        EConstant = 1,
        EArea = 2,
        ECell = 3,
        EName = 4,
        EArray = 5
    };
    int kind = ENone;
    TCellData value;
    TCellRangeEx area;
    TCellRefEx cell;
    bool topRowAbsolute = false;
    bool leftColAbsolute = false;
    bool bottomRowAbsolute = false;
    bool rightColAbsolute = false;
    int nameIndex = 0; // EName: the defined name's 1-based index
    // ECell, EArea of another workbook's sheet, EName of another workbook:
    // its link-table entry (the sheet pointers null); -1 for this workbook.
    int external = -1;
    std::shared_ptr<const TArrayConstant> array; // EArray
};

// A node of the parse tree; destroying it destroys its subtree.
template <class T>
class TreeNode
{
public:
    class Visitor
    {
    public:
        // Before the children of the element (whose parent is given).
        virtual void Down(const T& element, const T* parent) = 0;
        virtual void Up() = 0;
        virtual void Node(const T& element, const T* parent) = 0;
        virtual ~Visitor() {}
    };

    static TreeNode* New() { return new TreeNode; }
    void Set(const T& element) { m_value = element; }
    const T& Value() const { return m_value; }
    size_t ChildCount() const { return m_children.size(); }
    const TreeNode& Child(size_t i) const { return *m_children[i]; }
    void AppendChild(TreeNode* child)
    {
        std::unique_ptr<TreeNode> owned(child);
        m_children.push_back(std::move(owned));
    }
    void InsertChild(size_t index, TreeNode* child)
    {
        std::unique_ptr<TreeNode> owned(child);
        m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_children.size())),
                          std::move(owned));
    }
    // A new node of the element takes the last count children, in order, and
    // stands in their place.
    void ConsumeAndReplace(size_t count, const T& element)
    {
        std::unique_ptr<TreeNode> node(New());
        node->Set(element);
        count = std::min(count, m_children.size());
        for (size_t i = m_children.size() - count; i < m_children.size(); ++i)
            node->m_children.push_back(std::move(m_children[i]));
        m_children.resize(m_children.size() - count);
        m_children.push_back(std::move(node));
    }
    // Post-order: Down with the node, the children, Up, then the node with
    // its parent.
    void Visit(Visitor& visitor, const T* parent = nullptr) const
    {
        if (!m_children.empty())
        {
            visitor.Down(m_value, parent);
            for (const auto& child : m_children)
                child->Visit(visitor, &m_value);
            visitor.Up();
        }
        visitor.Node(m_value, parent);
    }

private:
    T m_value;
    std::vector<std::unique_ptr<TreeNode>> m_children;
};

class FormulaDeStringifier
{
public:
    struct FormulaElement : TFormulaArg
    {
        enum op_type
        {
            add = 0,
            subtract = 1,
            multiply = 2,
            divide = 3,
            lessThan = 4,
            lessOrEqual = 5,
            greaterThan = 6,
            greaterOrEqual = 7,
            equal = 8,
            notEqual = 9,
            power = 10,
            percent = 11,
            negate = 12,
            unaryPlus = 13,
            parentheses = 14,
            concatenate = 15,
            intersection = 16,
            range = 17,
            functionCall = 18,
            operand = 19,
            unionOp = 20
        };
        bool isOperator = false;
        int opType = operand;
        int function = 122;
        int argCount = 0;
        CWorkbook* workbook = nullptr;

        // Appends the element's bytes with the class requested (1 value, 2
        // reference, 4 array); an array constant's elements go to extra.
        void EmitBytes(FormulaEvaluation::ByteVector& bytes, int desiredClass,
                       FormulaEvaluation::ByteVector& extra) const;
    };
    typedef TreeNode<FormulaElement> Node;

    // The text must outlive the object.
    FormulaDeStringifier(ISpreadSheet& sheet, const CsString& text);
    virtual ~FormulaDeStringifier();
    void ConstructL();

    // The grammar's token source: an unrecognised piece becomes a code the
    // grammar has no place for.
    virtual int GetToken(TToken& token);
    virtual void Error(const char*) {}
    virtual void CellRef(ISpreadSheet* sheet, const TToken::TCellRefWithFlags& reference);
    virtual void CellRange(ISpreadSheet* sheet1, const TToken::TCellRefWithFlags& reference1, ISpreadSheet* sheet2,
                           const TToken::TCellRefWithFlags& reference2);
    virtual void Area3D(ISpreadSheet* sheet1, const TToken::TCellRefWithFlags& reference1, ISpreadSheet* sheet2,
                        const TToken::TCellRefWithFlags& reference2);
    virtual void Value(const TCellData& value);
    virtual void Operator(int opType, int operandCount);
    virtual void InitArgList();
    virtual void AddArg();
    virtual void FunctionCall(int function);
    virtual void EmptyArgument();
    virtual void SingleClosingParen();
    virtual void RowRefForRowRange(const TToken::TCellRefWithFlags& reference);
    // A plain number as a row bound: false (a syntax error) unless it is
    // whole within 0.001 and 1-65,536.
    virtual bool RowRefForRowRange(const TCellData& number);
    virtual void MakeRowRange(ISpreadSheet* sheet);
    virtual void ColumnRange(ISpreadSheet* sheet, const TToken::TCellRefWithFlags& column1,
                             const TToken::TCellRefWithFlags& column2);
    // A defined name; with an external entry, another workbook's name
    // (index among its link's names).
    virtual void Name(int index, int external = -1);
    // The array constant of an ARRAY token.
    virtual void ArrayConstant(int index);
    // The last two operands joined by the union operator: false (a syntax
    // error) unless both are references.
    virtual bool Union();
    // Two cells of this sheet joined by the range operator become the area
    // they span (as a name record holds it) instead of the two references
    // and the operator; two cells of one named sheet always do.
    void SetAreas(bool areas) { m_areas = areas; }
    // The link-table entries of another workbook's sheets the reference the
    // grammar gives next names (its first and, for two cells, second
    // sheet); -1 for a sheet of this workbook.
    void External(int first, int second = -1)
    {
        m_external[0] = first;
        m_external[1] = second;
    }

    // Empties both vectors and writes the tree's tokens, the elements of
    // array constants into the extra data. 22538 for a function called with a count outside its
    // bounds. topClass: the class the outermost element is asked for (1
    // value, as a cell's formula gives its value; 2 reference).
    void BuildByteCode(FormulaEvaluation::ByteVector& tokens, FormulaEvaluation::ByteVector& extra,
                       int topClass = 1);
    const Node& Root() const { return *m_root; }
    // The text calls OFFSET or INDIRECT, which read cells their arguments
    // do not name: its formula is recalculated every time.
    bool CallsVolatileFunction() const { return m_volatile; }

private:
    void AddOneArgument(const FormulaElement& element);
    FormulaElement operandElement() const;

    ISpreadSheet& m_sheet;
    std::unique_ptr<CXlFormulaTokenizer> m_tokenizer;
    int m_argCount = 0;
    std::vector<int> m_savedCounts;
    bool m_emptyTail = false;
    const CsString& m_text;
    std::unique_ptr<Node> m_root;
    TToken::TCellRefWithFlags m_rowBounds[2];
    int m_nextRowBound = 1;
    bool m_areas = false;
    int m_external[2] = {-1, -1};
    bool m_volatile = false;
};

// The tokens of a defined name's definition, given as formula text without
// its "=" and read as a formula of the sheet reads it: an outermost
// reference keeps the reference class, and references joined by the list
// separator at the outermost level (a print area of several ranges, print
// titles of rows and columns) become a union. 22538 for text that does not
// read as a formula.
void ParseNameDefinition(const CsString& text, ISpreadSheet& sheet, FormulaEvaluation::ByteVector& tokens);

// Runs the grammar over the text of the de-stringifier: 0 for a formula, 1
// for a syntax error, 2 when the parser's stack of 200 entries is full.
int yyparse(void* stringifier);

} // namespace TB_Engine
} // namespace ORX
