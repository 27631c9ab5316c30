/*
 * Checks which addresses IsSafeUrl accepts and what OpenUrl does with the answer. The fixture
 * replaces the process-wide opener with one that records its argument, so no browser is launched
 * and a test can see whether an address got through. Refused addresses must stop before the opener
 * and be logged as errors, while the opener's own result is passed back to the caller.
 */
#include <gtest/gtest.h>

#include "engine/platform/OpenUrl.h"
#include "support/LogLines.h"

namespace engine {
namespace {

// One row of the table: an address and the answer IsSafeUrl must give for it.
struct UrlCase {
    const char* url;
    bool safe;
};

TEST(OpenUrl, IsSafeUrlCases) {
    // Rows often sit on either side of a rule: port 8443 passes but 0 and 65536 do not, "%20"
    // passes but "%2" and "%zz" do not, and the scheme may be in capitals but must be https.
    const UrlCase cases[] = {
        {"https://example.com", true},
        {"https://example.com/", true},
        {"https://www.example.com/privacy-policy.html", true},
        {"HTTPS://Example.COM/Privacy", true},
        {"https://example.com:8443/a?b=c&d=e#top", true},
        {"https://example.com/a%20b", true},
        {"https://sub-domain.example.co.uk/~user/(x)", true},
        {"https://localhost", true},
        {"https://example.com?x=1", true},
        {"http://example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"//example.com", false},
        {"example.com", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443", false},
        {"https://example.com:0", false},
        {"https://example.com:65536", false},
        {"https://example.com:", false},
        {"https://example.com:8a", false},
        {"https://user@example.com", false},
        {"https://good.example@evil.example/", false},
        {"https://exa mple.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\t", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\"; rm -rf ~", false},
        {"https://example.com/`id`", false},
        {"https://example.com/$(id)", true},  // harmless: never reaches a shell
        {"https://example.com\\@evil.example", false},
        {"https://example.com/a%2", false},
        {"https://example.com/a%zz", false},
        {"https://-example.com", false},
        {"https://example-.com", false},
        {"https://example..com", false},
        {"https://example.com.", false},
        {"https://[::1]/", false},
        {"https://ex\xc3\xa4mple.com", false},
        {"https://example.com/\xc3\xa4", false},
        {"https://example.com/<script>", false},
        {" https://example.com", false},
        {"https://example.com ", false},
    };
    for (const UrlCase& c : cases) EXPECT_EQ(IsSafeUrl(c.url), c.safe) << '"' << c.url << '"';
    // The explicit length of 22 takes in the 20 characters of the address, the NUL and the "x"
    // after it. Without it the view would end at the NUL and the address would look complete.
    EXPECT_FALSE(IsSafeUrl(std::string_view("https://example.com/\0x", 22)));
    // The characters are all acceptable; at 3020 of them, the address is refused for its length.
    EXPECT_FALSE(IsSafeUrl("https://example.com/" + std::string(3000, 'a')));
}

class OpenUrlWithOpener : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUrlOpener returns the opener it replaces. That one is kept, because the new one
        // captures this fixture and must not stay installed after the fixture is gone.
        previous_ = SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { SetUrlOpener(std::move(previous_)); }
    std::vector<std::string> opened;

private:
    UrlOpener previous_;
};

TEST_F(OpenUrlWithOpener, PassesSafeAddressesUnchanged) {
    EXPECT_TRUE(OpenUrl("https://example.com/privacy?lang=en"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy?lang=en"}));
}

TEST_F(OpenUrlWithOpener, RefusesOthersWithAnError) {
    support::LogLines log;
    // The last address carries an escape character, which starts a terminal control sequence if it
    // is printed as it is.
    for (const char* url :
         {"http://example.com", "https://example.com/a b", "file:///x", "https://example.com/\x1b[2J"})
        EXPECT_FALSE(OpenUrl(url)) << url;
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 4u);
    // The refused text is shown without its control characters.
    for (const auto& [level, line] : log.Lines()) EXPECT_EQ(line.find('\x1b'), std::string::npos);
}

TEST_F(OpenUrlWithOpener, OpenerFailureIsReturned) {
    // This replaces the fixture's recorder, whose returned value is dropped. TearDown still
    // restores the opener from before SetUp, since that is held in previous_.
    SetUrlOpener([](const std::string&) { return false; });
    // The address itself is acceptable, so the false can only come from the opener.
    EXPECT_FALSE(OpenUrl("https://example.com"));
}

}  // namespace
}  // namespace engine
