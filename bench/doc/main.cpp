// zv_bench_doc IN.doc: times, inside one process, a read of every story's
// text through the Word reader and the whole save over the source into a
// temporary file; prints "metric<TAB>ours<TAB>peer<TAB>ratio" lines (no
// peer here: "-").
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdText.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdSaveOver.h"

#include <chrono>
#include <cstdio>

namespace {

// Measures reading and saving on one open input file, three passes each, and reports the fastest
// pass, the one least disturbed by other work. Reading walks the stories in fixed-size pieces and
// counts characters, which also shows how much text the time covers. Failures travel as
// CsException to main, which closes the input and exits with 2.
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Every story's text in pieces; returns the characters read.
uint64_t readText(FILE* in)
{
    WrdBinaryReader reader;
    if (reader.start(in, static_cast<const unsigned char*>(nullptr)) != 0)
        throw CsException(1004);
    uint64_t total = 0;
    for (int story = 0; story < 8; ++story) {
        const TextTypeEnums type = static_cast<TextTypeEnums>(story);
        // Stories without text are skipped before a buffer is allocated for them.
        if (reader.getFib().getNumberOfCharInText(type) <= 0)
            continue;
        WrdText text(type, 0, 0);
        text.text.allocBuffer(2 * 4096, true);
        for (;;) {
            // The length goes in as the number of characters wanted and comes back as the number
            // read, so it has to be set again before each read.
            text.text.m_length = 4096;
            reader.read(text);
            if (text.text.m_length == 0)
                break;
            total += text.text.m_length;
            // Moves the start of the next read past this piece. If 5000 characters arrive as 4096
            // and 904, the tag goes to 4096, then 5000, and a read of 0 ends the story.
            text.text.m_tag += static_cast<int32_t>(text.text.m_length);
        }
    }
    reader.finish();
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_bench_doc IN.doc\n");
        return 2;
    }
    FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "zv_bench_doc: cannot open %s\n", argv[1]);
        return 2;
    }
    try {
        double best = 1e9;
        uint64_t characters = 0;
        for (int i = 0; i < 3; ++i) {
            // The previous pass left the file position elsewhere.
            std::rewind(in);
            const auto t = std::chrono::steady_clock::now();
            characters = readText(in);
            const double s = seconds(t);
            best = s < best ? s : best;
        }
        std::printf("doc read text (%llu characters) seconds\t%.3f\t-\t-\n",
                    static_cast<unsigned long long>(characters), best);
        // Starts over, or a shorter read time would stand as the best save time.
        best = 1e9;
        for (int i = 0; i < 3; ++i) {
            std::rewind(in);
            // A fresh output for each pass, created before the clock starts and closed after it is
            // read, so neither is counted.
            FILE* out = std::tmpfile();
            if (!out)
                throw CsException(1);
            const auto t = std::chrono::steady_clock::now();
            WrdSaveOverParts copyAll;
            const int result = WrdSaveOver(in, nullptr, out, copyAll);
            const double s = seconds(t);
            // Closed before the result is checked, so a failed save does not leave it open.
            std::fclose(out);
            if (result != 0)
                throw CsException(1004);
            best = s < best ? s : best;
        }
        std::printf("doc read and save over the source seconds\t%.3f\t-\t-\n", best);
    } catch (const CsException& e) {
        std::fprintf(stderr, "zv_bench_doc: failed with code %d\n", e.m_code);
        std::fclose(in);
        return 2;
    }
    std::fclose(in);
    return 0;
}
