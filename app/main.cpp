#include <cstdio>
#include <stdexcept>

#include "app/registration/register_types.hpp"
#include "app/runner/headless_runner.hpp"
#include "app/runner/options.hpp"
#include "engine/core/application.hpp"
#include "engine/core/random.hpp"
#ifdef TROWEL_HAS_FRONTEND
#include <string>

#include "app/frontend/front_end.hpp"
#include "app/frontend/window.hpp"
#endif

int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::ParseOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "trowel: %s\n%s", e.what(), app::UsageText());
        return app::kExitUsage;
    }
    if (options.help) {
        std::fputs(app::UsageText(), stdout);
        return app::kExitOk;
    }
    if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
    if (options.contentDir) engine::Application::SetContentDirectory(*options.contentDir);
    // Always seeded, so that the seed in the summary replays any run.
    engine::Random::InitState(options.seed.value_or(engine::Random::kDefaultSeed));

    app::RegisterAllTypes();
    if (!options.headless && !options.autoplay) {
#ifdef TROWEL_HAS_FRONTEND
        std::string why;
        if (auto window = app::frontend::Window::Open(why))
            return app::frontend::FrontEnd(options).Run(*window);
        std::fprintf(stdout, "trowel: %s; running headless\n", why.c_str());
#else
        std::fputs("trowel: no front end in this build; running headless\n", stdout);
#endif
        std::fflush(stdout);
    }
    return app::HeadlessRunner(options).Run();
}
