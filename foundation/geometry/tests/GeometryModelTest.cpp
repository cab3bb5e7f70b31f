// Every result of the geometry arithmetic against a Python model that does the
// same double operations in the same order; compared byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsMatrix3D.h"
#include "foundation/geometry/CsPlanarPolygon.h"
#include "foundation/geometry/CsPlane.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsPoint3D.h"

namespace geometry_model_test {

namespace {

// Runs the script through the shell and returns its whole standard output. A pipe that cannot be
// opened gives an empty string, which the test then reports through its row count.
std::string runModel()
{
    const std::string command =
        std::string(ZV_PYTHON) + " " ZV_SOURCE_DIR "/foundation/geometry/tests/geometry_model.py";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[65536];
    size_t n;
    // With an element size of 1, fread returns a byte count, so a short last block is appended at
    // its true length.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // pclose waits for the script and yields its exit status. The check is non-fatal, so whatever
    // output arrived is still compared.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// The little-endian bytes of a double in hexadecimal, as Python's
// struct.pack('<d', x).hex() writes them.
std::string hexOf(double x)
{
    // The bytes are taken in memory order, which agrees with '<d' on a little-endian host. There
    // 1.0 becomes 000000000000f03f.
    unsigned char bytes[8];
    std::memcpy(bytes, &x, 8);
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 8; ++i)
    {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

// The inverse of hexOf: sixteen digits fill eight bytes, shorter text leaves the remaining bytes
// zero, and std::stoul throws when a pair does not start with a hex digit.
double doubleOf(const std::string& hex)
{
    unsigned char bytes[8] = {};
    for (size_t i = 0; i < 8 && 2 * i + 1 < hex.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    double x;
    std::memcpy(&x, bytes, 8);
    return x;
}

// Splits on whitespace, so an empty field gives no numbers.
std::vector<double> numbers(const std::string& field)
{
    std::vector<double> out;
    std::istringstream in(field);
    std::string word;
    while (in >> word)
        out.push_back(doubleOf(word));
    return out;
}

// One space between values and none at the end. The result is compared as text, so this spacing
// has to equal the model's.
std::string joined(const std::vector<double>& values)
{
    std::string s;
    for (double v : values)
    {
        if (!s.empty())
            s += ' ';
        s += hexOf(v);
    }
    return s;
}

// Input matrices come in constructor (GDI) order, read by the array
// constructor; results are written in storage order.
CsMatrix2D<double> mat2(const double* m)
{
    return CsMatrix2D<double>(m);
}

// Storage order runs along the rows, m00 m01 m02 first, whereas mat2 reads m00 m10 m01.
void appendMat2(std::vector<double>& out, const CsMatrix2D<double>& m)
{
    out.insert(out.end(), {m.m00, m.m01, m.m02, m.m10, m.m11, m.m12});
}

// Reads twelve values: the three columns of the linear part, then the translation.
CsMatrix3D<double> mat3(const double* p)
{
    return CsMatrix3D<double>(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]);
}

void append3(std::vector<double>& out, const CsPoint3D<double>& p)
{
    out.insert(out.end(), {p[0], p[1], p[2]});
}

// Computes one table line's outputs from its inputs; false for an unknown
// kind or a wrong number of inputs.
bool compute(const std::string& kind, const std::vector<double>& in, std::vector<double>& out)
{
    // The pointer may be null for an empty input, so the count is tested in the branch condition
    // before a value is read.
    const double* v = in.data();
    const size_t n = in.size();
    if (kind == "mul2" && n == 12)
        appendMat2(out, mat2(v) * mat2(v + 6));
    else if ((kind == "rotate" && n == 5) || ((kind == "hflip" || kind == "vflip") && n == 4))
    {
        // A rotate row is centre, angle, point (5 numbers); a flip row has no angle (4). Counting
        // the point back from n serves both layouts, and the row yields six matrix elements
        // followed by two coordinates.
        const CsPoint<double> centre(v[0], v[1]);
        CsMatrix2D<double> m;
        if (kind == "rotate")
            m = CsMatrix2D<double>::rotationMatrix(centre, v[2]);
        else if (kind == "hflip")
            m = CsMatrix2D<double>::horizontalFlipMatrix(centre);
        else
            m = CsMatrix2D<double>::verticalFlipMatrix(centre);
        appendMat2(out, m);
        const CsPoint<double> p = m * CsPoint<double>(v[n - 2], v[n - 1]);
        out.insert(out.end(), {p[0], p[1]});
    }
    else if (kind == "xf2" && n == 8)
    {
        const CsPoint<double> p = mat2(v) * CsPoint<double>(v[6], v[7]);
        out.insert(out.end(), {p[0], p[1]});
    }
    else if (kind == "unit2" && n == 2)
    {
        const CsPoint<double> u = CsPoint<double>(v[0], v[1]).getUnit();
        out.insert(out.end(), {u[0], u[1]});
    }
    else if (kind == "mul3" && n == 24)
    {
        const CsMatrix3D<double> m = mat3(v) * mat3(v + 12);
        // All sixteen values are compared, including the bottom row that the constructor arguments
        // do not supply.
        out.insert(out.end(), m.m_values, m.m_values + 16);
    }
    else if (kind == "xf3" && n == 15)
        append3(out, mat3(v) * CsPoint3D<double>(v[12], v[13], v[14]));
    else if (kind == "embed" && n == 9)
        append3(out, CsMatrix3D<double>(mat2(v)) * CsPoint3D<double>(v[6], v[7], v[8]));
    else if (kind == "cross" && n == 6)
        append3(out, CsPoint3D<double>(v[0], v[1], v[2]).cross(CsPoint3D<double>(v[3], v[4], v[5])));
    else if (kind == "unit3" && n == 3)
    {
        const CsPoint3D<double> p(v[0], v[1], v[2]);
        append3(out, p.getUnit());
        // The length follows the three unit coordinates, so a unit3 row has four outputs.
        out.push_back(p.length());
    }
    else if (kind == "plane" && n == 9)
    {
        const CsPlane pl(CsPoint3D<double>(v[0], v[1], v[2]), CsPoint3D<double>(v[3], v[4], v[5]),
                         CsPoint3D<double>(v[6], v[7], v[8]));
        out.insert(out.end(), pl.m_elements, pl.m_elements + 4);
    }
    else if (kind == "poly" && n % 3 == 0)
    {
        CsPlanarPolygon<double> poly;
        for (size_t i = 0; i < n; i += 3)
            poly.push_back(CsPoint3D<double>(v[i], v[i + 1], v[i + 2]));
        const CsPlane pl = poly.getPlane();
        out.insert(out.end(), pl.m_elements, pl.m_elements + 4);
    }
    else
        return false;
    return true;
}

} // namespace

// Rows are kind, inputs and expected outputs, separated by tabs. Comparing hexadecimal text is
// stricter than ==, since 0 and -0 differ, yet it lets a NaN match a NaN with the same bits.
TEST(GeometryModel, EveryResultMatchesThePythonModelBitForBit)
{
    const std::string table = runModel();
    std::istringstream lines(table);
    std::string line;
    size_t rows = 0;
    size_t failures = 0;
    while (std::getline(lines, line))
    {
        ++rows;
        // With no tab at all, tab1 is npos and tab1 + 1 wraps to 0, so the second search fails
        // too. The one assertion below therefore covers rows with no tab or a single tab.
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 + 1);
        ASSERT_NE(tab2, std::string::npos) << "row " << rows;
        const std::string kind = line.substr(0, tab1);
        std::vector<double> out;
        ASSERT_TRUE(compute(kind, numbers(line.substr(tab1 + 1, tab2 - tab1 - 1)), out))
            << "row " << rows << ": " << kind;
        const std::string expected = line.substr(tab2 + 1);
        // The counter grows on a mismatch alone; the first ten are printed in full and the rest
        // only add to the total checked at the end.
        if (joined(out) != expected && ++failures <= 10)
            ADD_FAILURE() << "row " << rows << " " << kind << "\n  inputs " << line.substr(tab1 + 1, tab2 - tab1 - 1)
                          << "\n  ours   " << joined(out) << "\n  model  " << expected;
    }
    EXPECT_EQ(failures, 0u);
    // 13 operations for each of the 1,000 cases: the model ran to the end.
    EXPECT_EQ(rows, 13000u);
}

}  // namespace geometry_model_test
