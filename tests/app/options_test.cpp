#include "app/run/options.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "play/autoplay/autoplay_bot.hpp"

namespace {

app::Options Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "trowel");
    return app::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, TheBotsPurchasesAreAllGatesOrNothing) {
    struct Case {
        std::vector<const char*> args;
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
