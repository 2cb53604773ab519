/*
 * Checks that the temporary directory follows TMPDIR and falls back to /tmp/ when TMPDIR is unset
 * or empty. It ends in one separator, and it is absent once the path with its separator would pass
 * 260 characters.
 */
#include "toolkit/platform/TempDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets or clears TMPDIR for one test and puts the old value back afterwards.
class TmpdirOverride {
public:
    explicit TmpdirOverride(const char* value) {
        // The old value is copied before setenv or unsetenv can change the environment storage the
        // returned pointer refers to.
        if (const char* old = std::getenv("TMPDIR")) saved_ = old;
        if (value != nullptr) ::setenv("TMPDIR", value, 1);
        else ::unsetenv("TMPDIR");
    }
    ~TmpdirOverride() {
        if (saved_) ::setenv("TMPDIR", saved_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> saved_;
};

struct Case {
    std::optional<std::string> tmpdir;
    std::optional<std::string> expected;
};

TEST(TempDirectory, FollowsTmpdirAndEndsInSeparator) {
    const std::string fits259(259, 'a');
    const std::string fits260(260, 'b');
    const Case cases[] = {
        {std::nullopt, "/tmp/"},
        {"", "/tmp/"},
        {"/var/scratch", "/var/scratch/"},
        {"/var/scratch/", "/var/scratch/"},
        {"/" + fits259.substr(1), "/" + fits259.substr(1) + "/"},  // 259 + separator = 260
        {"/" + fits260.substr(1), std::nullopt},                     // 260 + separator = 261
        {"/" + fits260.substr(2) + "/", "/" + fits260.substr(2) + "/"}, // exactly 260 with separator
        {"/" + std::string(300, 'c'), std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets its own override, so TMPDIR is restored before the next case sets it.
        TmpdirOverride override(c.tmpdir ? c.tmpdir->c_str() : nullptr);
        EXPECT_EQ(platform::TempDirectory(), c.expected) << "TMPDIR=" << c.tmpdir.value_or("(unset)");
    }
}

} // namespace
