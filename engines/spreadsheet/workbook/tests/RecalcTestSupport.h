#pragma once
// A document with the dependency-graph engine wired as the application wires
// it, cells addressed as "A1" or "Sheet2!B3", and the graph written as text so
// that a patched graph can be compared with a rebuilt one.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/testsupport/RecalcWiring.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "foundation/base/CsException.h"

namespace zvrecalc {

using namespace ORX::TB_Engine;

inline CsString text(const std::string& s)
{
    CsString t;
    t.append(s.c_str());
    return t;
}

// "A1" or "Sheet2!B3" (sheets named SheetN, N from 1).
struct At
{
    At(const char* name)
    {
        std::string s(name);
        sheet = 0;
        const size_t bang = s.find('!');
        if (bang != std::string::npos)
        {
            sheet = std::stoi(s.substr(5, bang - 5)) - 1;
            s = s.substr(bang + 1);
        }
        col = 0;
        size_t i = 0;
        while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z')
            col = col * 26 + (s[i++] - 'A' + 1);
        col -= 1;
        row = std::stoi(s.substr(i)) - 1;
    }
    At(int s, int r, int c) : sheet(s), row(r), col(c) {}
    int sheet, row, col;
};

inline std::string name(const TCellRefEx& c)
{
    std::string col;
    for (int n = c.col + 1; n > 0; n = (n - 1) / 26)
        col.insert(col.begin(), static_cast<char>('A' + (n - 1) % 26));
    const int index = c.sheet ? c.sheet->Workbook().SheetIndex(c.sheet) : -1;
    return (index > 0 ? "Sheet" + std::to_string(index + 1) + "!" : std::string()) + col + std::to_string(c.row + 1);
}

// A new document over the dependency-graph engine with Sheet1 to Sheet3.
struct Calc
{
    Calc() : dom(strings, engine), wiring(dom)
    {
        dom.CreateWorkbook();
        dom.InsertWorksheet(text("Sheet2"), 1);
        dom.InsertWorksheet(text("Sheet3"), 2);
    }
    CWorkbook& book() { return *dom.Workbook(); }
    ISpreadSheet* sheet(int i) { return book().Sheet(i); }
    TCellRefEx ref(const At& at) { return TCellRefEx(at.row, at.col, sheet(at.sheet)); }

    // Types the text into the cell as the user does.
    void type(const At& at, const std::string& input)
    {
        TB_Operation_SetCellValue op(at.sheet, TCellRef(at.row, at.col), text(input));
        dom.Execute(op, TB_EditContextPtr(new TB_EditContext_EditCellValue(sheet(at.sheet), TCellRef(at.row, at.col))));
    }
    // Pastes formula bytes into the cell as they are.
    void paste(const At& at, const std::vector<unsigned char>& tokens, const std::vector<unsigned char>& extra = {})
    {
        unsigned char* bytes = new unsigned char[tokens.size() + extra.size() + 1];
        std::copy(tokens.begin(), tokens.end(), bytes);
        std::copy(extra.begin(), extra.end(), bytes + tokens.size());
        TB_Operation_SetCellFormula op(at.sheet, TCellRef(at.row, at.col), TCellRef(at.row, at.col),
                                       static_cast<unsigned>(tokens.size()),
                                       static_cast<unsigned>(tokens.size() + extra.size()), bytes);
        dom.Execute(op, TB_EditContextPtr(new TB_EditContext_EditCellValue(sheet(at.sheet), TCellRef(at.row, at.col))));
    }

    TCellData data(const At& at)
    {
        TCell cell(at.row, at.col);
        sheet(at.sheet)->GetCellCopy(cell);
        return cell.value;
    }
    double num(const At& at)
    {
        const TCellData d = data(at);
        return d.type == TCellData::ENumber ? d.GetNumber() : -999999;
    }
    // The value as short text: %.15g, "TRUE"/"FALSE", "#k" for error kind k,
    // "" for empty, texts as they are.
    std::string show(const At& at) { return show(data(at)); }
    std::string show(const TCellData& d)
    {
        char buffer[40];
        switch (d.type)
        {
        case TCellData::ENumber: std::snprintf(buffer, sizeof buffer, "%.15g", d.GetNumber()); return buffer;
        case TCellData::EBoolean: return d.GetBoolean() ? "TRUE" : "FALSE";
        case TCellData::EError: return "#" + std::to_string(d.GetErrorKind());
        case TCellData::EString:
        {
            const CsString* s = book().StringTable().IsValid(d.GetStringIndex())
                                    ? book().StringTable().GetL(d.GetStringIndex())
                                    : nullptr;
            std::string out;
            for (uint32_t i = 0; s && i < s->m_ulCount; ++i)
                out += static_cast<char>(s->m_pBuffer[i]);
            return out;
        }
        default: return "";
        }
    }
    // Every stored value of every sheet, in order.
    std::string values()
    {
        std::ostringstream out;
        for (int s = 0; s < book().SheetCount(); ++s)
            for (const auto& entry : *static_cast<const ISpreadSheet*>(sheet(s)))
                out << name(TCellRefEx(entry.second.Row(), entry.second.Col(), sheet(s))) << "="
                    << show(entry.second.value) << " ";
        return out.str();
    }

    DefaultWorkbookStrings strings;
    TB_DependencyRecalcEngine engine;
    Tabulor_DOM dom;
    zvsheet::RecalcWiring wiring;
};

inline std::string listText(const DependencyListPtr& list)
{
    std::string out;
    if (list)
        for (const TCellRefEx& c : *list)
            out += (out.empty() ? "" : ",") + name(c);
    return out;
}

// The formula nodes with their level, group and outputs, and the blocks with
// their readers: "A2:1 [A1] ->B3,C4". Nodes that are neither formulas nor
// read by one are left out, as are saved lists.
inline std::string graphText(const TB_DependencyRecalcEngine& engine)
{
    std::ostringstream out;
    for (const auto& entry : engine.Nodes())
    {
        const PerNodeInfo& info = entry.second;
        if (!info.isFormula && info.NumOutputs() == 0)
            continue;
        out << name(entry.first) << (info.isFormula ? ":" + std::to_string(info.score) : std::string(":c"));
        if (info.loop)
            out << " [" << listText(info.loop) << "]";
        if (info.NumOutputs())
            out << " ->" << listText(info.outputs);
        out << "\n";
    }
    for (const auto& entry : engine.Ranges())
    {
        if (!entry.second || entry.second->empty())
            continue;
        const TCellRangeEx& r = entry.first;
        out << name(TCellRefEx(r.topLeft.row, r.topLeft.col, r.firstSheet)) << ":"
            << name(TCellRefEx(r.bottomRight.row, r.bottomRight.col, r.lastSheet)) << " ->" << listText(entry.second)
            << "\n";
    }
    return out.str();
}

// Every formula node's readers sit on a higher level than the node (its own
// group's members aside); empty when so, else the first offence.
inline std::string levelOffence(const TB_DependencyRecalcEngine& engine)
{
    for (const auto& entry : engine.Nodes())
    {
        const PerNodeInfo& info = entry.second;
        if (!info.isFormula || !info.outputs)
            continue;
        TCellRefEx head;
        const PerNodeInfo& from = engine.InfoForNodeOrLoopHead(entry.first, head);
        for (const TCellRefEx& output : *info.outputs)
        {
            TCellRefEx outputHead;
            const PerNodeInfo& to = engine.InfoForNodeOrLoopHead(output, outputHead);
            if (to.isFormula && (!from.loop || from.loop.get() != to.loop.get()) && to.score <= from.score)
                return name(entry.first) + " (" + std::to_string(from.score) + ") -> " + name(output) + " (" +
                       std::to_string(to.score) + ")";
        }
    }
    return "";
}

} // namespace zvrecalc
