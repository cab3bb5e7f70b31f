#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"

namespace progress_divisor_test {

namespace {

class Recorder : public ORX::ProgressUpdater
{
public:
    void updateProgress(double fraction) override { reports.push_back(fraction); }
    std::vector<double> reports;
};

void expectFields(const ORX::ProgressDivisor& d, uint32_t weight, uint32_t current, uint32_t total)
{
    EXPECT_EQ(d.m_weight, weight);
    EXPECT_EQ(d.m_current, current);
    EXPECT_EQ(d.m_total, total);
}

std::string hexOf(double x)
{
    unsigned char bytes[8];
    std::memcpy(bytes, &x, 8);
    char text[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return text;
}

const std::string kScript = ZV_SOURCE_DIR "/foundation/engine/tests/progress_model.py";
const std::string kTable = ZV_SOURCE_DIR "/foundation/engine/tests/data/progress_sequences.txt";

std::vector<std::string> modelLines()
{
    std::vector<std::string> lines;
    FILE* pipe = popen((std::string(ZV_PYTHON) + " " + kScript + " " + kTable).c_str(), "r");
    if (!pipe)
        return lines;
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Replays one "weight current total op..." line as the model prints it.
std::string replay(const std::string& sequence)
{
    std::istringstream in(sequence);
    Recorder sink;
    ORX::ProgressDivisor d{&sink, 0, 0, 0};
    in >> d.m_weight >> d.m_current >> d.m_total;
    std::string op, out;
    while (in >> op)
    {
        const uint32_t value = static_cast<uint32_t>(std::stoul(op.substr(1)));
        std::string report = "-";
        if (op[0] == '+')
        {
            d.increment(value);
            report = sink.reports.empty() ? "none" : hexOf(sink.reports.back());
        }
        else
        {
            try
            {
                d.multiply(value);
            }
            catch (const CsException& e)
            {
                report = "E" + std::to_string(e.m_code);
            }
        }
        if (!out.empty())
            out += ' ';
        out += std::to_string(d.m_weight) + "/" + std::to_string(d.m_current) + "/" + std::to_string(d.m_total) +
               "/" + report;
    }
    return out;
}

} // namespace

static_assert(std::is_aggregate<ORX::ProgressDivisor>::value, "callers set the fields directly");
static_assert(std::is_abstract<ORX::ProgressUpdater>::value, "the sink is abstract");

TEST(ProgressDivisor, IncrementReportsTheClampedFraction)
{
    Recorder sink;
    ORX::ProgressDivisor d{&sink, 1, 0, 4};
    d.increment(1);
    d.increment(0); // the unchanged fraction again
    expectFields(d, 1, 1, 4);

    ORX::ProgressDivisor over{&sink, 2, 3, 4};
    over.increment(1); // 5, clamped to 4
    expectFields(over, 2, 4, 4);
    EXPECT_EQ(sink.reports, (std::vector<double>{0.25, 0.25, 1.0}));
}

TEST(ProgressDivisor, MultiplyDividesOrGrowsTheWeight)
{
    Recorder sink;
    ORX::ProgressDivisor d{&sink, 1, 6, 12};
    d.multiply(3);
    expectFields(d, 1, 2, 4);
    d.multiply(5);
    expectFields(d, 5, 2, 4);

    ORX::ProgressDivisor zero{&sink, 1, 0, 8};
    zero.multiply(2);
    expectFields(zero, 1, 0, 4);

    ORX::ProgressDivisor thirds{&sink, 1, 0, 4};
    thirds.multiply(3);
    expectFields(thirds, 3, 0, 4);
    EXPECT_TRUE(sink.reports.empty()); // multiply reports nothing
    thirds.increment(1);
    EXPECT_EQ(sink.reports, std::vector<double>{0.75});
}

TEST(ProgressDivisor, MultiplyByZeroIsRefusedUntouched)
{
    ORX::ProgressDivisor d{nullptr, 3, 6, 12};
    try
    {
        d.multiply(0);
        FAIL() << "multiply(0) must throw";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 1004);
    }
    expectFields(d, 3, 6, 12);
}

TEST(ProgressDivisor, CopiesCountOnTheirOwnAndShareTheSink)
{
    Recorder sink;
    const ORX::ProgressDivisor top{&sink, 1, 1, 4};
    ORX::ProgressDivisor stage = top;
    stage.increment(2);
    EXPECT_EQ(top.m_current, 1u);
    EXPECT_EQ(sink.reports, std::vector<double>{0.75});

    // Without a sink the count still moves and nothing is called.
    ORX::ProgressDivisor silent{nullptr, 1, 0, 4};
    silent.increment(3);
    EXPECT_EQ(silent.m_current, 3u);
}

TEST(ProgressDivisor, TotalZeroReportsNotANumber)
{
    Recorder sink;
    ORX::ProgressDivisor d{&sink, 1, 0, 0};
    d.increment(5);
    expectFields(d, 1, 0, 0);
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_TRUE(std::isnan(sink.reports[0]));
}

TEST(ProgressDivisor, SequencesMatchTheWrappingPythonModel)
{
    std::ifstream table(kTable);
    ASSERT_TRUE(table.good()) << kTable;
    std::vector<std::string> sequences;
    std::string line;
    while (std::getline(table, line))
        if (!line.empty() && line[0] != '#')
            sequences.push_back(line);

    const std::vector<std::string> expected = modelLines();
    ASSERT_EQ(expected.size(), sequences.size());
    for (size_t i = 0; i < sequences.size(); ++i)
        EXPECT_EQ(replay(sequences[i]), expected[i]) << sequences[i];
}

}  // namespace progress_divisor_test
