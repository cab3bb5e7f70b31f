#include "engines/spreadsheet/formula/Formula.h"

#include "engines/spreadsheet/formula/FormulaByteCodeParser.h"
#include "engines/spreadsheet/formula/FormulaDeStringifier.h"
#include "engines/spreadsheet/formula/FormulaEvaluator.h"
#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "foundation/base/CsString.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>

namespace ORX {
namespace TB_Engine {

void Formula::CopyFormulaBytes(unsigned char* destination, unsigned capacity) const
{
    if (capacity < TotalByteStreamLen())
        throw CsException(22541);
    std::copy(tokens.begin(), tokens.end(), destination);
    std::copy(extra.begin(), extra.end(), destination + tokens.size());
}

void Formula::Initialize(const unsigned char* bytes, unsigned tokenLength, unsigned totalLength)
{
    if (totalLength < tokenLength)
        throw CsException(22541);
    std::vector<unsigned char> t(bytes, bytes + tokenLength);
    std::vector<unsigned char> e(bytes + tokenLength, bytes + totalLength);
    tokens.swap(t);
    extra.swap(e);
}

void Formula::Accept(FormulaEvaluation::TokenVisitor& visitor, const FunctionRegistry& registry) const
{
    FormulaEvaluation::FormulaByteCodeParser::visitByteCode(tokens, extra, visitor, registry);
}

void Formula::InitializeFromText(const CsString& text, ISpreadSheet& sheet)
{
    // Excel keeps formulas to this length; it also bounds the parse tree.
    const uint32_t kMaxFormulaText = 8192;
    if (text.m_ulCount > kMaxFormulaText)
        throw CsException(22538);
    std::unique_ptr<FormulaDeStringifier> reader(new FormulaDeStringifier(sheet, text));
    reader->ConstructL();
    if (yyparse(reader.get()) != 0)
        throw CsException(22538);
    std::vector<unsigned char> newTokens;
    std::vector<unsigned char> newExtra;
    reader->BuildByteCode(newTokens, newExtra);
    tokens.swap(newTokens);
    extra.swap(newExtra);
}

CsString* Formula::BuildStringForDisplayPurposes(const ISpreadSheet& sheet, const TCellRef& cell) const
{
    std::unique_ptr<CsString> result(new CsString);
    BuildStringForDisplayPurposes(sheet, cell, *result);
    return result.release();
}

void Formula::BuildStringForDisplayPurposes(const ISpreadSheet& sheet, const TCellRef& cell, CsString& text,
                                            FormulaEvaluation::StringifierBuffers* buffers) const
{
    if (text.m_pBuffer)
        text.erase(0);
    // The visitors take the provider's sheet and cell as they are; the text
    // output changes neither.
    TCellRef at(cell);
    const FormulaInfoProvider provider(at, const_cast<ISpreadSheet&>(sheet));
    try
    {
        FormulaEvaluation::FormulaStringifierVisitor stringifier(provider, buffers);
        Accept(stringifier, sheet.Workbook().Functions());
        const CsString& result = stringifier.getResult();
        text.append(static_cast<unsigned short>('='));
        text.append(result);
    }
    catch (const CsException& e)
    {
        if (text.m_pBuffer)
            text.erase(0);
        if (e.m_code == 22540 || e.m_code == 22541)
        {
            text.append(static_cast<unsigned short>('='));
            if (const IWorkbookStrings* strings = sheet.Workbook().StringProvider())
            {
                std::unique_ptr<CsString> unsupported(strings->CreateWorkbookString(IWorkbookStrings::EUnsupported));
                if (unsupported)
                    text.append(*unsupported);
            }
        }
    }
}

void Formula::Evaluate(ISpreadSheet& sheet, TCellRef& cell, TCellData& result) const
{
    try
    {
        const FormulaInfoProvider provider(cell, sheet);
        FormulaEvaluation::FormulaEvaluatorVisitor evaluator(provider);
        Accept(evaluator, sheet.Workbook().Functions());
        result = evaluator.getResult();
        return;
    }
    catch (const CsException& e)
    {
        if (e.m_code == 22540)
        {
            TCell held(cell);
            if (sheet.GetCellCopy(held) && !held.value.IsEmpty())
                result = held.value;
            else
                result = TCellData::Error(TCellData::EName);
            return;
        }
    }
    catch (...)
    {
    }
    result = TCellData::Error(TCellData::EGenericError);
}

} // namespace TB_Engine
} // namespace ORX
