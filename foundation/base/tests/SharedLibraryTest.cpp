/*
 * Opens zlib by its run-time name and compares a function bound from it with the linked one, then
 * checks that failed opens and binds give null.
 */
#include "foundation/base/SharedLibrary.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

TEST(SharedLibrary, OpensByRunTimeNameAndBindsFunctions)
{
    // zlib is linked anyway: its run-time name opens the same library.
    void* library = ORX::OpenSharedLibrary("libz.so.1");
    ASSERT_NE(nullptr, library);
    EXPECT_EQ(library, ORX::OpenSharedLibrary("libz.so.1"));
    decltype(&zlibVersion) version = nullptr;
    ASSERT_TRUE(ORX::BindSharedFunction(library, version, "zlibVersion"));
    EXPECT_STREQ(zlibVersion(), version());
}

TEST(SharedLibrary, MissingLibraryOrFunctionGivesNull)
{
    EXPECT_EQ(nullptr, ORX::OpenSharedLibrary("libzelvane-none.so.0"));
    EXPECT_EQ(nullptr, ORX::OpenSharedLibrary(nullptr));
    // Starts non-null, so the null expected below shows that the failed bind cleared it.
    decltype(&zlibVersion) version = &zlibVersion;
    EXPECT_FALSE(ORX::BindSharedFunction(nullptr, version, "zlibVersion"));
    EXPECT_EQ(nullptr, version);
    // Set again because the bind above has to leave it null.
    version = &zlibVersion;
    EXPECT_FALSE(ORX::BindSharedFunction(ORX::OpenSharedLibrary("libz.so.1"), version, "zelvaneNoSuchFunction"));
    EXPECT_EQ(nullptr, version);
}

} // namespace
