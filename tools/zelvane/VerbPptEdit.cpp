// zelvane ppt-edit IN OUT SCRIPT: loads the .ppt IN, runs the edit script
// through an undo manager, one editing command a line, and saves OUT
// through the .ppt filter (written beside OUT and renamed into place only
// when complete; OUT may be IN). Slides are counted from 1, a slide's shapes
// from 0 in drawing order (as ppt-text prints them); lengths are master
// units (576 an inch). Lines ('#' starts a comment):
//   new-slide POS LAYOUT        a new slide of layout 0, 1, 7, 8 or 16 on the
//                               first slide's master, as slide POS
//   delete-slide N              move-slide FROM TO
//   text N SHAPE TEXT           the shape's new text, \r a paragraph break
//                               (the runs of what it shares with the old
//                               text at both ends stay)
//   move N SHAPE X Y            the shape's new centre
//   size N SHAPE W H            rotate N SHAPE DEG
//   fill N SHAPE RRGGBB|none    anchor N SHAPE top|middle|bottom
//   reorder N FROM TO           delete-shape N SHAPE
//   image ID FILE               a JPEG or PNG put in the picture store
//   bold|italic|underline N SHAPE START END on|off
//   size N SHAPE START END PT   (size with five arguments: the text's size
//                               in points)
//   color N SHAPE START END RRGGBB
//                               the character formatting of every run holding
//                               a position from START up to END (the runs
//                               are not split)
//   undo    redo    steps       steps prints the number of undo steps
// A bad line: "zelvane: SCRIPT:LINE: MESSAGE", exit 2, OUT untouched.
#include "engines/presentation/commands/ObjectAndDescendant.h"
#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/SetStyledTextCommand.h"
#include "engines/presentation/commands/StructureCommands.h"
#include "engines/presentation/model/PZ_PptImageInternal.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "engines/presentation/ppt/PptRoundTrip.h"
#include "engines/presentation/text/SelectionFormat.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/officeart/EshBlip.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/Verb.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ORX;
using namespace ORX::PZEngine;

const char kPptEditUsage[] = "usage: zelvane ppt-edit IN OUT SCRIPT";

typedef Smart_ptr<Command<CommandVisitor>> Ptr;

// Why a line cannot be run.
struct LineError : std::runtime_error
{
    explicit LineError(const std::string& message) : std::runtime_error(message) {}
};

class Script
{
public:
    Script(PZ_Presentation& presentation, std::string& printed) : m_presentation(presentation), m_printed(printed) {}

    void run(const std::string& line)
    {
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb) || verb[0] == '#')
            return;
        m_words.clear();
        m_rest.clear();
        if (verb == "text")
        {
            // Slide, shape, then the text to the line's end.
            std::string word;
            for (int i = 0; i < 2 && in >> word; ++i)
                m_words.push_back(word);
            std::getline(in, m_rest);
            if (!m_rest.empty() && m_rest[0] == ' ')
                m_rest.erase(0, 1);
        }
        else
        {
            std::string word;
            while (in >> word)
                m_words.push_back(word);
        }
        if (verb == "undo")
        {
            count(0);
            if (!m_undo.undo())
                throw LineError("nothing to undo");
        }
        else if (verb == "redo")
        {
            count(0);
            if (!m_undo.redo())
                throw LineError("nothing to redo");
        }
        else if (verb == "steps")
        {
            count(0);
            m_printed += "steps " + std::to_string(m_undo.undoCount()) + "\n";
        }
        else if (verb == "new-slide")
            newSlide();
        else if (verb == "delete-slide")
        {
            count(1);
            PZ_Slide& slide = slideAt(0);
            doCommand(createRemoveSlideCommandByRefId(m_presentation, slide.GetPersistRef()));
        }
        else if (verb == "move-slide")
        {
            count(2);
            Smart_ptr<PZ_Slide> slide(&slideAt(0));
            const uint32_t to = number(1, 1, m_presentation.SlideCount()) - 1;
            Smart_ptr<AggregateCommand<CommandVisitor>> move(new AggregateCommand<CommandVisitor>);
            move->add(createRemoveSlideCommandByRefId(m_presentation, slide->GetPersistRef()));
            move->add(createInsertSlideCommand(slide, m_presentation, to));
            doCommand(Ptr(move.get()));
        }
        else if (verb == "text")
            setText();
        else if (verb == "move")
        {
            count(4);
            Movable& target = capability<Movable>(shapeAt(), "cannot be moved");
            doCommand(createMoveCommand(target, CsPoint<int32_t>(signedNumber(2), signedNumber(3))));
        }
        else if (verb == "size" && m_words.size() != 5)
        {
            count(4);
            Resizable& target = capability<Resizable>(shapeAt(), "cannot be resized");
            doCommand(createSizeCommand(target, CsPoint<uint32_t>(number(2, 1, 1u << 24), number(3, 1, 1u << 24))));
        }
        else if (verb == "rotate")
        {
            count(3);
            Rotatable& target = capability<Rotatable>(shapeAt(), "cannot be rotated");
            char* end = nullptr;
            errno = 0;
            const double degrees = std::strtod(m_words[2].c_str(), &end);
            if (errno != 0 || *end != '\0' || !std::isfinite(degrees) || std::fabs(degrees) > 36000)
                throw LineError("not an angle: " + m_words[2]);
            doCommand(createRotateCommand(target, degrees));
        }
        else if (verb == "fill")
            fill();
        else if (verb == "anchor")
        {
            count(3);
            const std::string& where = m_words[2];
            const int32_t anchor = where == "top" ? 0 : where == "middle" ? 1 : where == "bottom" ? 2 : -1;
            if (anchor < 0)
                throw LineError("not an anchor: " + where);
            Ptr command = createTextAnchorCommand(shapeAt(), ObjectOrNothing<EshTextAnchorEnums>(anchor));
            if (!command)
                throw LineError("the shape has no text anchor");
            doCommand(command);
        }
        else if (verb == "reorder")
        {
            count(3);
            PZ_Slide& slide = slideAt(0);
            if (slide.NumChildren() == 0)
                throw LineError("the slide has no shapes");
            const uint32_t from = number(1, 0, slide.NumChildren() - 1);
            const uint32_t to = number(2, 0, slide.NumChildren() - 1);
            doCommand(createReorderChildCommand(slide, from, to));
        }
        else if (verb == "delete-shape")
        {
            count(2);
            PZ_Slide& slide = slideAt(0);
            const uint32_t index = shapeIndex(slide);
            doCommand(createRemoveChildCommand(slide, index));
        }
        else if (verb == "image")
            image();
        else if (verb == "bold" || verb == "italic" || verb == "underline" || verb == "size" || verb == "color")
            format(verb);
        else
            throw LineError("unknown command: " + verb);
    }

private:
    void doCommand(const Ptr& command)
    {
        try
        {
            m_undo.doCommand(*command);
        }
        catch (const CsException& e)
        {
            throw LineError("the edit failed (error " + std::to_string(e.m_code) + ")");
        }
    }

    void count(size_t n) const
    {
        if (m_words.size() != n)
            throw LineError(m_words.size() < n ? "missing arguments" : "too many arguments");
    }

    // The i-th argument as a whole number from low to high.
    uint32_t number(size_t i, uint32_t low, uint32_t high) const
    {
        const std::string& word = m_words.at(i);
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
        if (word.empty() || word[0] == '-' || errno != 0 || *end != '\0' || value < low || value > high)
            throw LineError("not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": " + word);
        return static_cast<uint32_t>(value);
    }

    int32_t signedNumber(size_t i) const
    {
        const std::string& word = m_words.at(i);
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(word.c_str(), &end, 10);
        if (word.empty() || errno != 0 || *end != '\0' || value < -(1ll << 24) || value > (1ll << 24))
            throw LineError("not a position: " + word);
        return static_cast<int32_t>(value);
    }

    PZ_Slide& slideAt(size_t i) const
    {
        if (m_presentation.SlideCount() == 0)
            throw LineError("the presentation has no slides");
        return *m_presentation.Slide(number(i, 1, m_presentation.SlideCount()) - 1);
    }

    uint32_t shapeIndex(PZ_Slide& slide) const
    {
        if (slide.NumChildren() == 0)
            throw LineError("the slide has no shapes");
        return number(1, 0, slide.NumChildren() - 1);
    }

    // The shape named by the first two arguments.
    PZ_Object& shapeAt() const
    {
        PZ_Slide& slide = slideAt(0);
        return *slide.GetChild(shapeIndex(slide));
    }

    template <class C>
    static C& capability(PZ_Object& shape, const char* refusal)
    {
        C* found = C::queryForCapability(shape);
        if (!found)
            throw LineError(std::string("the shape ") + refusal);
        return *found;
    }

    void newSlide()
    {
        count(2);
        const uint32_t position = number(0, 1, m_presentation.SlideCount() + 1);
        const uint32_t layout = number(1, 0, 16);
        if (layout != 0 && layout != 1 && layout != 7 && layout != 8 && layout != 16)
            throw LineError("not a layout (0, 1, 7, 8, 16): " + m_words[1]);
        int32_t master = 0;
        if (m_presentation.SlideCount() > 0)
            if (const PptSlideAtom* atom = m_presentation.Slide(0)->GetPptSlideAtom())
                master = atom->m_masterId;
        if (master == 0)
            throw LineError("no master to put the slide on");
        Smart_ptr<PZ_Slide> slide;
        try
        {
            slide = PZ_Slide::createSlide(m_presentation, static_cast<PptSlideLayoutType>(layout), master);
        }
        catch (const CsException& e)
        {
            throw LineError("cannot make the slide (error " + std::to_string(e.m_code) + ")");
        }
        doCommand(createInsertSlideCommand(slide, m_presentation, position - 1));
    }

    void setText()
    {
        count(2);
        PZ_Slide& slide = slideAt(0);
        PZ_Object& shape = *slide.GetChild(shapeIndex(slide));
        StyledTextable& target = capability<StyledTextable>(shape, "has no text");
        // "\r" written in the script is a paragraph break.
        std::string utf8;
        for (size_t i = 0; i < m_rest.size(); ++i)
        {
            if (m_rest[i] == '\\' && i + 1 < m_rest.size() && m_rest[i + 1] == 'r')
            {
                utf8 += '\r';
                ++i;
            }
            else
                utf8 += m_rest[i];
        }
        const zvstring units = FromUtf8(utf8);
        CsString text;
        for (unsigned short unit : units)
            text.append(unit);
        std::unique_ptr<ZV_PPT_RichText> rich;
        try
        {
            rich.reset(ZV_PPT_RichText::GetRichText(m_presentation, slide, shape));
            replaceKeepingRuns(*rich, text);
        }
        catch (const CsException& e)
        {
            throw LineError("cannot make the text (error " + std::to_string(e.m_code) + ")");
        }
        doCommand(createSetTextCommand(target, slide, m_presentation, *rich));
    }

    // The new text replaces only what differs from the old (the common start
    // and end stay), as typing over a selection does: the text around keeps
    // its paragraph and character runs and the typed part takes those of the
    // text before it. A text without runs is set whole, with default runs.
    static void replaceKeepingRuns(ZV_PPT_RichText& rich, const CsString& text)
    {
        // The text as read, whole (the runs cover one unit more).
        const std::vector<uint16_t>& old = rich.GetText();
        if (old.empty() || rich.GetParaRunCount() == 0 || rich.GetCharRunCount() == 0)
        {
            rich.ConvertFromString(text);
            rich.CreateDefaultParaAndCharRuns();
            return;
        }
        const uint32_t oldLength = static_cast<uint32_t>(old.size()), newLength = text.m_ulCount;
        uint32_t start = 0;
        while (start < oldLength && start < newLength && old[start] == text.m_pBuffer[start])
            ++start;
        uint32_t end = 0;
        while (end < oldLength - start && end < newLength - start &&
               old[oldLength - 1 - end] == text.m_pBuffer[newLength - 1 - end])
            ++end;
        // The fields as they stood before the change: the mapping below
        // moves them from there.
        std::vector<int> numbers, keptNumbers;
        std::vector<UrlInfoT> links, kept;
        rich.GetFields(numbers, links);
        if (oldLength - end > start)
            rich.Remove(start, oldLength - end);
        CsString typed;
        for (uint32_t i = start; i < newLength - end; ++i)
            typed.append(text.m_pBuffer[i]);
        if (typed.m_ulCount > 0)
            rich.InsertString(start, typed, nullptr);

        // The links and slide-number fields move with the text after the
        // change (text typed just before or after a link stays out of it); a
        // link left without text goes, as does a field whose character went.
        const int64_t removedEnd = oldLength - end, typedEnd = start + typed.m_ulCount;
        const int64_t shift = typedEnd - removedEnd;
        auto moved = [&](int64_t at, bool isEnd) -> int64_t {
            if (at < start || (isEnd && at == start))
                return at;
            if (at >= removedEnd)
                return at + shift;
            return isEnd ? typedEnd : start;
        };
        for (UrlInfoT link : links)
        {
            const int64_t b = moved(link.m_begin, false), e = moved(link.m_end, true);
            if (e <= b)
                continue;
            link.m_begin = static_cast<int32_t>(b);
            link.m_end = static_cast<int32_t>(e);
            kept.push_back(link);
        }
        rich.InsertUrlFields(kept, 0);
        for (int number : numbers)
        {
            if (number < static_cast<int64_t>(start))
                keptNumbers.push_back(number);
            else if (number >= removedEnd)
                keptNumbers.push_back(static_cast<int>(number + shift));
        }
        rich.InsertSlideNumberFields(keptNumbers, rich.GetSlideNumber(), 0);
    }

    void fill()
    {
        count(3);
        PZ_Object& shape = shapeAt();
        const std::string& value = m_words[2];
        Ptr command;
        if (value == "none")
            command = createSetFillOnCommand(shape, ObjectOrNothing<bool>(false));
        else
        {
            char* end = nullptr;
            const unsigned long rgb = std::strtoul(value.c_str(), &end, 16);
            if (value.size() != 6 || *end != '\0')
                throw LineError("not a colour (RRGGBB or none): " + value);
            EshColor colour;
            EshColor::rgb(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                          static_cast<unsigned char>(rgb), colour);
            Ptr set = createSetPrimaryFillColorCommand(shape, ObjectOrNothing<EshColor>(colour));
            Ptr on = createSetFillOnCommand(shape, ObjectOrNothing<bool>(true));
            if (set && on)
            {
                Smart_ptr<AggregateCommand<CommandVisitor>> both(new AggregateCommand<CommandVisitor>);
                both->add(set);
                both->add(on);
                command = Ptr(both.get());
            }
        }
        if (!command)
            throw LineError("the shape has no fill");
        doCommand(command);
    }

    // The shape's rich text with one character property set over a range,
    // stored back through the text command.
    void format(const std::string& verb)
    {
        count(5);
        PZ_Slide& slide = slideAt(0);
        PZ_Object& shape = *slide.GetChild(shapeIndex(slide));
        StyledTextable& target = capability<StyledTextable>(shape, "has no text");
        std::unique_ptr<ZV_PPT_RichText> rich;
        try
        {
            rich.reset(ZV_PPT_RichText::GetRichText(m_presentation, slide, shape));
            rich->CreateDefaultParaAndCharRuns();
        }
        catch (const CsException& e)
        {
            throw LineError("cannot read the text (error " + std::to_string(e.m_code) + ")");
        }
        const uint32_t length = rich->GetLength();
        if (length == 0)
            throw LineError("the shape's text is empty");
        const uint32_t start = number(2, 0, length - 1);
        const uint32_t end = number(3, start + 1, length);
        const std::string& value = m_words[4];
        Core::AppliedFontFormat applied;
        if (verb == "size")
        {
            const uint32_t points = number(4, 1, 4000);
            applied.fontSize = Core::FormatChoice<unsigned int>(ObjectOrNothing<unsigned int>(points));
        }
        else if (verb == "color")
        {
            char* stop = nullptr;
            const unsigned long rgb = std::strtoul(value.c_str(), &stop, 16);
            if (value.size() != 6 || *stop != '\0' || value[0] == '-' || value[0] == '+')
                throw LineError("not a colour (RRGGBB): " + value);
            EshColor colour;
            EshColor::rgb(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                          static_cast<unsigned char>(rgb), colour);
            applied.colour = Core::FormatChoice<EshColor>(ObjectOrNothing<EshColor>(colour));
        }
        else
        {
            if (value != "on" && value != "off")
                throw LineError("not on or off: " + value);
            const Core::FormatChoice<bool> on((ObjectOrNothing<bool>(value == "on")));
            (verb == "bold" ? applied.bold : verb == "italic" ? applied.italic : applied.underline) = on;
        }
        rich->setFontFormat(applied, start, end - start, std::vector<CsColour>(), false);
        doCommand(createSetTextCommand(target, slide, m_presentation, *rich));
    }

    void image()
    {
        count(2);
        const uint32_t id = number(0, 1, 0xFFFFFF);
        std::string bytes, why;
        if (!zelvane::readSmallFile(m_words[1], bytes, 64, &why))
            throw LineError(m_words[1] + ": " + why);
        EshBlipTypeEnums type;
        if (bytes.size() > 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0)
            type = EshBlipType_jpeg;
        else if (bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1A\n", 8) == 0)
            type = EshBlipType_png;
        else
            throw LineError("not a JPEG or PNG picture: " + m_words[1]);
        unsigned char* data = new unsigned char[bytes.size()];
        std::memcpy(data, bytes.data(), bytes.size());
        PZ_Utils::Buf buffer(data, static_cast<uint32_t>(bytes.size()));
        Smart_ptr<PZ_ImageBase> picture(new PZ_PptImageInternal(buffer, type));
        doCommand(createSetImageCommand(m_presentation, picture, id));
    }

    PZ_Presentation& m_presentation;
    std::string& m_printed;
    UndoManager<CommandVisitor> m_undo;
    std::vector<std::string> m_words;
    std::string m_rest;
};

int runPptEdit(const std::vector<std::string>& args)
{
    if (args.size() != 3)
        return zelvane::fail(kPptEditUsage);
    for (const std::string& arg : args)
        if (arg.empty() || arg[0] == '-')
            return zelvane::fail(kPptEditUsage);
    std::string script;
    if (!zelvane::readSmallFile(args[2], script))
        return zelvane::kExitFailure;
    // A .pptx is never saved: refused before anything is read or written.
    if (zelvane::isPptxInput(args[0]))
        return zelvane::fail(zelvane::pptxReadOnly(args[0]));
    FILE* in = zelvane::openInput(args[0]);
    if (!in)
        return zelvane::kExitFailure;
    std::string error, printed;
    ORX::SaveFailure failure;
    try
    {
        std::unique_ptr<PptFilter::PptRoundTrip> trip(new PptFilter::PptRoundTrip(in));
        Script edits(trip->presentation(), printed);
        std::istringstream lines(script);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            try
            {
                edits.run(line);
            }
            catch (const LineError& e)
            {
                error = args[2] + ":" + std::to_string(number) + ": " + e.what();
                break;
            }
        }
        if (error.empty())
        {
            try
            {
                trip->saveAs(args[1], &failure);
            }
            catch (const CsException& e)
            {
                error = args[1] + ": cannot save the presentation (" + std::to_string(e.m_code) + ")";
            }
        }
    }
    catch (const CsException& e)
    {
        error = args[0] + ": cannot read the presentation (" + std::to_string(e.m_code) + ")";
    }
    std::fclose(in);
    if (failure)
        return zelvane::failWrite(args[1], failure);
    if (!error.empty())
        return zelvane::fail(error);
    std::fwrite(printed.data(), 1, printed.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the steps");
    return 0;
}

zelvane::VerbRegistrar registerPptEdit({"ppt-edit", "IN OUT SCRIPT", "edit a .ppt with a script of editing commands and save it",
                                        runPptEdit});

} // namespace
