#include "ZeltoUtility/EnvironmentVariables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using ZeltoUtility::EnvironmentVariables;

namespace {

// The block's entries, and its length up to and including the final zero.
std::vector<std::string> Entries(const boost::shared_array<char>& block, size_t& length) {
    std::vector<std::string> out;
    const char* p = block.get();
    while (*p) {
        out.emplace_back(p);
        p += out.back().size() + 1;
    }
    length = static_cast<size_t>(p - block.get()) + 1;
    return out;
}

TEST(EnvironmentVariables, NamesAreOneRegardlessOfCaseAndSortedSo) {
    EnvironmentVariables env;
    env.Set("path", "/bin");
    env.Set("PATH", "/usr/bin");
    env.Set("Zeta", "z");
    env.Set("alpha", "a");
    env.Set("Beta", "");
    size_t length = 0;
    auto block = env.GetRawData();
    EXPECT_EQ(Entries(block, length),
              (std::vector<std::string>{"alpha=a", "Beta=", "path=/usr/bin", "Zeta=z"}));
    EXPECT_EQ(length, std::string("alpha=a Beta= path=/usr/bin Zeta=z ").size() + 1);

    env.Remove("ZETA");
    env.Remove("nothere");
    EXPECT_EQ(Entries(env.GetRawData(), length),
              (std::vector<std::string>{"alpha=a", "Beta=", "path=/usr/bin"}));
}

TEST(EnvironmentVariables, EmptySetGivesAWellFormedBlock) {
    EnvironmentVariables env;
    env.Set("x", "1");
    env.Clear();
    auto block = env.GetRawData();
    // Two zero bytes: a reader that looks for the double terminator stops in bounds.
    EXPECT_EQ(block[0], '\0');
    EXPECT_EQ(block[1], '\0');
}

TEST(EnvironmentVariables, ReadsThisProcessAndKeepsOtherEntries) {
    ::setenv("ZUTIL_TEST_VAR", "waarde=met=is", 1);
    EnvironmentVariables env;
    env.Set("zutil_test_var", "oud");
    env.Set("ZUTIL_ONLY_HERE", "blijft");
    env.ReadCurrentProcessEnvironment();
    size_t length = 0;
    auto entries = Entries(env.GetRawData(), length);
    auto has = [&](const std::string& e) {
        return std::find(entries.begin(), entries.end(), e) != entries.end();
    };
    // The first spelling of the name stays; the value is the process's, after the first "=".
    EXPECT_TRUE(has("zutil_test_var=waarde=met=is"));
    EXPECT_TRUE(has("ZUTIL_ONLY_HERE=blijft"));
    EXPECT_TRUE(has("PATH=" + std::string(std::getenv("PATH"))));
    ::unsetenv("ZUTIL_TEST_VAR");
}

}  // namespace
