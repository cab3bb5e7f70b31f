// The logical, date and time, and financial functions against the values
// LibreOffice computed for the same calls (data/make_function_results.py),
// in both date systems; where its arithmetic drifts, against the exact value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/functions/tests/FormulaValue.h"

namespace libre_office_results_test {

namespace {

// Plays the result file of one date system line by line against a single sheet. The first field of
// a line picks its branch: "cell" stores an input, while "exact", "divergence" and "case" evaluate
// the formula in f[1]. A formula sees just the cells stored above it, so in the file the inputs
// must come before the formulas that read them.
void checkResults(int dateSystem)
{
    const std::string path = std::string(ZV_SOURCE_DIR) +
                             "/engines/spreadsheet/functions/tests/data/function-results-" +
                             std::to_string(dateSystem) + ".tsv";
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    // The sheet must use the same date system as the file, since date serial numbers differ
    // between the two systems.
    zvfunctions::Sheet sheet(dateSystem);
    std::string line;
    int cases = 0;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = zvfunctions::splitTabs(line);
        if (f.size() == 4 && f[0] == "cell")
        {
            // Both are counted from 0, so 0 and 0 mean A1.
            const int row = std::stoi(f[1]), col = std::stoi(f[2]);
            // The prefix keeps a text that looks like a number a text: "text:12" is stored as the
            // string "12", while "12" is stored as a number.
            if (f[3].compare(0, 5, "text:") == 0)
                sheet.string(row, col, f[3].substr(5));
            else
                sheet.number(row, col, std::stod(f[3]));
        }
        else if (f.size() == 4 && f[0] == "exact")
        {
            // Where LibreOffice's arithmetic drifts (it gives f[3]), the exact value.
            const zvfunctions::FormulaValue got = sheet.eval(f[1]);
            const double want = std::stod(f[2]);
            const bool iterative = f[1].compare(0, 5, "=RATE") == 0 || f[1].compare(0, 4, "=IRR") == 0;
            // Relative for large values and absolute below 1: a wanted 250000 allows 2.5e-4, a
            // wanted 0.03 allows 1e-9.
            const double tolerance = iterative ? 1e-7 : 1e-9 * std::max(1.0, std::fabs(want));
            if (got.data.type != ORX::TB_Engine::TCellData::ENumber)
                ADD_FAILURE() << f[1] << " gives " << got.text << ", not " << want;
            else
                EXPECT_NEAR(want, got.data.GetNumber(), tolerance) << f[1];
            ++cases;
        }
        else if (f.size() == 4 && f[0] == "divergence")
        {
            // Settled otherwise than LibreOffice (which gives f[3]).
            const zvfunctions::FormulaValue got = sheet.eval(f[1]);
            char* end = nullptr;
            const double want = std::strtod(f[2].c_str(), &end);
            // strtod stopping at the terminator means that the whole field is a number. For "#N/A"
            // it stops at the "#", and the texts are compared instead.
            if (*end == 0 && got.data.type == ORX::TB_Engine::TCellData::ENumber)
            {
                EXPECT_NEAR(want, got.data.GetNumber(), 1e-9 * std::max(1.0, std::fabs(want))) << f[1];
            }
            else
            {
                EXPECT_EQ(f[2], got.text) << f[1];
            }
            ++cases;
        }
        else if (f.size() == 5 && f[0] == "case")
        {
            const zvfunctions::FormulaValue got = sheet.eval(f[1]);
            const std::string& kind = f[2];
            const std::string& want = f[3];
            if (kind == "n")
            {
                if (got.data.type != ORX::TB_Engine::TCellData::ENumber)
                {
                    ADD_FAILURE() << f[1] << " gives " << got.text << ", not " << want;
                    // Ends this line only; the rest of the file is still checked.
                    continue;
                }
                const double expected = std::stod(want);
                // RATE and IRR settle to an absolute tolerance, the rest
                // agree relatively.
                double tolerance = f[4] == "1e-7" ? 1e-7 : 1e-9 * std::max(1.0, std::fabs(expected));
                // The closed-form financial functions carry the stored
                // values' last digits: 1e-12 wherever the file prints all
                // fifteen (values from 1e-11 on).
                static const char* const kClosedForms[] = {"=IPMT(", "=PPMT(", "=PV(",  "=FV(", "=PMT(",
                                                           "=NPER(", "=NPV(",  "=SLN(", "=SYD(", "=DDB("};
                bool closedForm = false;
                // The opening parenthesis is part of each name, so only that exact function
                // matches, and only where the formula starts with it.
                for (const char* name : kClosedForms)
                    closedForm = closedForm || f[1].compare(0, std::strlen(name), name) == 0;
                // Replaces the tolerance chosen above: an expected 1234.5 now allows 1.2345e-9
                // instead of 1.2345e-6. An expected 0 has no relative size, so it gets 1e-12
                // itself, and nonzero values below 1e-11 keep the wider tolerance.
                if (closedForm && (expected == 0 || std::fabs(expected) >= 1e-11))
                    tolerance = 1e-12 * (expected == 0 ? 1.0 : std::fabs(expected));
                EXPECT_NEAR(expected, got.data.GetNumber(), tolerance) << f[1];
            }
            else if (kind == "e")
            {
                // LibreOffice's own error codes stand for any error.
                if (got.data.type != ORX::TB_Engine::TCellData::EError)
                {
                    ADD_FAILURE() << f[1] << " gives " << got.text << ", not " << want;
                }
                else if (want.compare(0, 4, "Err:") != 0)
                {
                    // Error kinds must match exactly here, by their displayed names.
                    EXPECT_EQ(want, got.text) << f[1];
                }
            }
            else
                EXPECT_EQ(want, got.text) << f[1];
            ++cases;
        }
        else
            ADD_FAILURE() << "unreadable line: " << line;
    }
    // A file that is empty or holds only cells would otherwise pass without comparing anything.
    EXPECT_GT(cases, 0);
}

} // namespace

TEST(FunctionResults, AgreeWithLibreOfficeIn1900System)
{
    checkResults(1900);
}

TEST(FunctionResults, AgreeWithLibreOfficeIn1904System)
{
    checkResults(1904);
}

}  // namespace libre_office_results_test
