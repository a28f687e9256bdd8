#include <cstdio>
#include <stdexcept>

#include "app/run/exit_status.hpp"
#include "app/run/game_run.hpp"
#include "app/run/options.hpp"
#include "app/runner/headless_runner.hpp"
#ifdef TROWEL_HAS_FRONTEND
#include <optional>
#include <string>

#include "app/frontend/front_end.hpp"
#include "app/frontend/settings.hpp"
#include "app/frontend/window.hpp"
#include "engine/core/log.hpp"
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

    app::GameRun run(options);
    if (options.version) {
        std::puts(run.VersionText().c_str());
        return app::kExitOk;
    }
    if (!options.headless && (!options.autoplay || options.watch)) {
#ifdef TROWEL_HAS_FRONTEND
        std::optional<app::frontend::SettingsFile> file;
        if (auto path = app::frontend::SettingsFile::DefaultPath())
            file.emplace(*path);
        else
            engine::Log::Warning(
                "Settings are not kept: there is no home directory (HOME or XDG_CONFIG_HOME)");
        app::frontend::Settings settings = file ? file->Load() : app::frontend::Settings{};
        std::string why;
        if (auto window = app::frontend::Window::Open(settings, why))
            return app::frontend::FrontEnd::Run(run, *window, settings, file ? &*file : nullptr);
        std::fprintf(stdout, "trowel: %s; running headless\n", why.c_str());
#else
        std::fputs("trowel: no front end in this build; running headless\n", stdout);
#endif
        std::fflush(stdout);
    }
    return app::HeadlessRunner().Run(run);
}
