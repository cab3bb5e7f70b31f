/*
 * Runs make_package.py to build the input package for the package tests, and lists the private
 * temporary folder so that a test can compare its contents before and after.
 */
#include "foundation/package/tests/PackageTestSupport.h"

#include "foundation/engine/FileHelpers.h"
#include "foundation/zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace packagetest {

std::string scriptPath(const std::string& name)
{
    return std::string(ZV_SOURCE_DIR) + "/foundation/package/tests/" + name;
}

void makePackage(const std::string& path, bool slashMember)
{
    std::vector<std::string> argv = {ZV_PYTHON, scriptPath("make_package.py"), path};
    if (slashMember)
        argv.push_back("--slash-member");
    int status = -1;
    std::string out = ziptest::run(argv, &status);
    ASSERT_EQ(status, 0) << out;
}

std::vector<std::string> temporaryEntries()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(ORX::TemporaryFolder()))
        names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so two listings of an unchanged folder are comparable
    // only once sorted.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace packagetest
