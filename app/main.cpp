#include <cstdio>
#include <stdexcept>

#include "app/registration/register_types.hpp"
#include "app/runner/headless_runner.hpp"
#include "app/runner/options.hpp"
#include "engine/core/application.hpp"
#include "engine/core/random.hpp"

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
    if (options.seed) engine::Random::InitState(*options.seed);

    app::RegisterAllTypes();
    // A windowed front end will sit in app/frontend/; until then every run is headless.
    if (!options.headless) std::fputs("trowel: no front end in this build; running headless\n", stdout);
    return app::HeadlessRunner(options).Run();
}
