// The documentation says no more than the program does: every verb that
// zelvane --help lists has its section in docs/host.md (and its line in the
// contents there and in the README's table of verbs), every section names a
// verb, zelvane help VERB prints the section as the file holds it, and the
// README's set-up commands are the ones .ci/run relies on.
#include "tools/zelvane/HelpText.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace help_test {

namespace {

std::vector<std::string> fileLines(const std::string& relative)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string fileText(const std::string& relative)
{
    std::string text;
    for (const std::string& line : fileLines(relative))
        text += line + "\n";
    return text;
}

// The sections of docs/host.md: `### VERB` up to the next heading, without
// the blank lines around the text.
std::map<std::string, std::string> hostSections()
{
    std::map<std::string, std::string> sections;
    std::string name;
    std::vector<std::string> body;
    auto close = [&] {
        while (!body.empty() && body.back().empty())
            body.pop_back();
        size_t first = 0;
        while (first < body.size() && body[first].empty())
            ++first;
        std::string text;
        for (size_t i = first; i < body.size(); ++i)
            text += (i > first ? "\n" : "") + body[i];
        EXPECT_TRUE(sections.emplace(name, text).second) << "two sections for " << name;
    };
    for (const std::string& line : fileLines("docs/host.md"))
    {
        const size_t hashes = line.find_first_not_of('#');
        if (hashes >= 1 && hashes <= 6 && hashes != std::string::npos && line[hashes] == ' ')
        {
            if (!name.empty())
                close();
            name.clear();
            body.clear();
            if (line.rfind("### ", 0) == 0)
                name = line.substr(4);
            continue;
        }
        if (!name.empty())
            body.push_back(line);
    }
    if (!name.empty())
        close();
    return sections;
}

// The verbs zelvane --help lists: the first word of each line below "verbs:"
// that is indented by two spaces.
std::set<std::string> listedVerbs()
{
    const HostResult help = runHost({"--help"});
    EXPECT_EQ(help.status, 0);
    std::set<std::string> verbs;
    std::istringstream lines(help.out.substr(help.out.find("\nverbs:\n") + 1));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ')
            verbs.insert(line.substr(2, line.find(' ', 2) - 2));
    return verbs;
}

std::string joined(const std::set<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += " " + n;
    return out;
}

std::set<std::string> minus(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::set<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

// The names X of the links "](PREFIX X)" in text.
std::set<std::string> linkTargets(const std::string& text, const std::string& prefix)
{
    std::set<std::string> targets;
    const std::string open = "](" + prefix;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
    {
        const size_t from = at + open.size();
        targets.insert(text.substr(from, text.find(')', from) - from));
    }
    return targets;
}

} // namespace

TEST(Help, EveryVerbHasASectionAndEverySectionAVerb)
{
    const std::set<std::string> verbs = listedVerbs();
    ASSERT_GT(verbs.size(), 1u);
    std::set<std::string> sections;
    for (const auto& s : hostSections())
        sections.insert(s.first);
    EXPECT_EQ(minus(verbs, sections), std::set<std::string>{})
        << "verbs without a section in docs/host.md:" << joined(minus(verbs, sections));
    EXPECT_EQ(minus(sections, verbs), std::set<std::string>{})
        << "sections of docs/host.md that name no verb:" << joined(minus(sections, verbs));

    // Each section has its line in the contents of docs/host.md, and each
    // verb its link in the README's table of verbs; no link names a verb
    // the program lacks.
    const std::set<std::string> contents = linkTargets(fileText("docs/host.md"), "#");
    EXPECT_EQ(minus(verbs, contents), std::set<std::string>{})
        << "verbs missing from the contents of docs/host.md:" << joined(minus(verbs, contents));
    const std::set<std::string> readme = linkTargets(fileText("README.md"), "docs/host.md#");
    EXPECT_EQ(minus(verbs, readme), std::set<std::string>{})
        << "verbs missing from the README's table:" << joined(minus(verbs, readme));
    EXPECT_EQ(minus(readme, verbs), std::set<std::string>{})
        << "README links to no verb:" << joined(minus(readme, verbs));
}

// The text held in the program is docs/host.md's as it stands (a stale
// build or a fault of the generator shows here); zelvane help VERB prints
// it.
TEST(Help, VerbPrintsItsSection)
{
    const std::map<std::string, std::string> sections = hostSections();
    for (const zelvane::Verb& verb : zelvane::allVerbs())
    {
        const char* text = zelvane::helpText(verb.name);
        ASSERT_NE(text, nullptr) << verb.name;
        const auto it = sections.find(verb.name);
        ASSERT_NE(it, sections.end()) << verb.name;
        EXPECT_EQ(it->second, text) << verb.name;
        // The section opens with the verb's own line, `VERB ARGS`.
        EXPECT_EQ(std::string(text).rfind(std::string("`") + verb.name, 0), 0u) << verb.name;
    }
    EXPECT_EQ(zelvane::helpText("no-such-verb"), nullptr);

    for (const char* name : {"doc-text", "app-run", "numfmt"})
    {
        const HostResult r = runHost({"help", name});
        EXPECT_EQ(r.status, 0) << name << r.err;
        EXPECT_EQ(r.out, sections.at(name) + "\n") << name;
        EXPECT_EQ(r.err, "");
    }
    // zelvane VERB --help, for every verb, prints the same (also among the
    // verb's arguments, before a "--"), and so does VERB -h.
    for (const zelvane::Verb& verb : zelvane::allVerbs())
    {
        const HostResult r = runHost({verb.name, "--help"});
        EXPECT_EQ(r.status, 0) << verb.name << r.err;
        EXPECT_EQ(r.out, sections.at(verb.name) + "\n") << verb.name;
        EXPECT_EQ(r.err, "") << verb.name;
    }
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"wifi-serve", "-h"}, {"xls-save", "in.xls", "--help"}, {"doc-text", "-h", "x.doc"}})
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(r.status, 0) << args[0] << r.err;
        EXPECT_EQ(r.out, sections.at(args[0]) + "\n") << args[0];
    }
    // After "--" it is the verb's own argument (a format code here).
    const HostResult code = runHost({"numfmt", "--", "--help"});
    EXPECT_EQ(code.out.find(sections.at("numfmt")), std::string::npos);
}

TEST(Help, HelpLineAndErrors)
{
    // zelvane --help (and help alone) ends with the line naming help VERB.
    const HostResult help = runHost({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::string last = help.out.substr(help.out.rfind('\n', help.out.size() - 2) + 1);
    EXPECT_EQ(last, "zelvane help VERB prints the whole description of a verb.\n");
    const HostResult bare = runHost({"help"});
    EXPECT_EQ(bare.status, 0);
    EXPECT_EQ(bare.out, help.out);

    struct Case { std::vector<std::string> args; const char* err; };
    const Case cases[] = {
        {{"help", "no-such-verb"}, "zelvane: unknown verb 'no-such-verb' (see zelvane --help)\n"},
        {{"help", "--help"}, "zelvane: unknown verb '--help' (see zelvane --help)\n"},
        {{"help", "doc-text", "extra"}, "zelvane: usage: zelvane help [VERB]\n"},
    };
    for (const Case& c : cases)
    {
        const HostResult r = runHost(c.args);
        EXPECT_EQ(r.status, 2) << c.args[1];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

// The README's set-up commands, exactly: the host run (tools/run) and the
// test run (tools/test), with every command .ci/run makes shown as a command
// line of the README; the file the first one lists is there and lists.
TEST(Help, ReadmeSetUpCommandsAreTheOnesCiRuns)
{
    std::set<std::string> readme; // indented command lines, without their comments
    for (const std::string& line : fileLines("README.md"))
        if (line.rfind("    tools/", 0) == 0)
        {
            std::string command = line.substr(4, line.find('#') == std::string::npos ? std::string::npos
                                                                                       : line.find('#') - 4);
            command.erase(command.find_last_not_of(' ') + 1);
            readme.insert(command);
        }
    const std::string hostRun = "tools/run cfb-list formats/storage/tests/data/tiny.doc";
    EXPECT_EQ(readme.count(hostRun), 1u);
    EXPECT_EQ(readme.count("tools/test"), 1u);

    std::set<std::string> ci;
    for (const std::string& line : fileLines(".ci/run"))
        if (line.rfind("tools/", 0) == 0)
            ci.insert(line);
    EXPECT_EQ(ci.count("tools/test"), 1u) << ".ci/run no longer calls tools/test";
    EXPECT_EQ(minus(ci, readme), std::set<std::string>{})
        << "commands of .ci/run the README does not show:" << joined(minus(ci, readme));

    for (const char* script : {"tools/run", "tools/test", ".ci/run"})
    {
        struct stat st{};
        const std::string path = std::string(ZV_SOURCE_DIR) + "/" + script;
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << script;
        EXPECT_TRUE(st.st_mode & S_IXUSR) << script << " is not executable";
    }
    const HostResult listed = runHost({"cfb-list", std::string(ZV_SOURCE_DIR) + "/formats/storage/tests/data/tiny.doc"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("WordDocument"), std::string::npos) << listed.out;
}

} // namespace help_test
