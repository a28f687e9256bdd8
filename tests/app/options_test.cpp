#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/run/options.hpp"
#include "play/autoplay/autoplay_bot.hpp"

namespace {

app::Options Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "trowel");
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// Each would run nothing, run for ever or write outside any data directory.
TEST(Options, RefusesValuesThatWouldRunNothingOrWriteAtTheRoot) {
    const std::vector<std::vector<std::string>> refused = {
        {"--seconds", "inf"}, {"--seconds", "-inf"},    {"--seconds", "nan"},  {"--seconds", "1e30"},
        {"--seconds", "-1"},  {"--seconds", "1000001"}, {"--seconds", "1e6x"}, {"--data-dir", ""},
        {"--frames", "-1"},   {"--seed", "4294967296"}, {"--scene", "100001"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        EXPECT_THROW(Parse(args), std::invalid_argument);
    }
}

TEST(Options, AcceptsTheDocumentedRange) {
    EXPECT_EQ(Parse({"--seconds", "0"}).seconds, 0.0);
    EXPECT_EQ(Parse({"--seconds", "1000000"}).seconds, app::Options::kMaxSeconds);
    EXPECT_EQ(Parse({"--seconds", "2.5"}).seconds, 2.5);
    EXPECT_EQ(Parse({"--data-dir", "/tmp/x"}).dataDir, std::optional<std::string>("/tmp/x"));
}

TEST(Options, TheBotsPurchasesAreAllGatesOrNothing) {
    struct Case {
        std::vector<std::string> args;
        autoplay::PurchasePolicy policy;
    };
    const Case cases[] = {
        {{"--autoplay"}, autoplay::PurchasePolicy::Everything},
        {{"--autoplay", "--autoplay-buys", "all"}, autoplay::PurchasePolicy::Everything},
        {{"--autoplay", "--autoplay-buys", "gates"}, autoplay::PurchasePolicy::GatesOnly},
        {{"--autoplay-buys", "nothing", "--autoplay"}, autoplay::PurchasePolicy::Nothing},
    };
    for (const Case& c : cases) {
        const app::Options options = Parse(c.args);
        autoplay::PurchasePolicy policy = autoplay::PurchasePolicy::Everything;
        ASSERT_TRUE(autoplay::ParsePurchasePolicy(options.autoplayBuys, policy)) << options.autoplayBuys;
        EXPECT_EQ(policy, c.policy) << options.autoplayBuys;
    }
    EXPECT_THROW(Parse({"--autoplay-buys", "upgrades"}), std::invalid_argument);
    EXPECT_THROW(Parse({"--autoplay-buys"}), std::invalid_argument);
}

}  // namespace
