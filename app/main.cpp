/*
 * Parses the command line, answers the requests that need no game, and then picks who drives the
 * run. With a front end built in, it tries to open a window and hands the run to it. If there is
 * no window, the same run goes to the headless runner, except for a screenshot, which fails
 * instead. The value returned is the process's exit status.
 */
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
#ifdef TROWEL_HAS_SCREENSHOTS
#include "app/frontend/png_file.hpp"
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

    if (options.screenshot) {
#ifdef TROWEL_HAS_SCREENSHOTS
        // Checked before the game is set up, so a bad path is reported at once and not after a
        // whole run.
        const std::string problem = app::frontend::CheckWritable(*options.screenshot);
        if (!problem.empty()) {
            std::fprintf(stderr, "trowel: --screenshot: %s\n", problem.c_str());
            return app::kExitUnwritableOutput;
        }
#else
        std::fputs("trowel: --screenshot: this build has no PNG writer (install libstb-dev)\n", stderr);
        return app::kExitFailure;
#endif
    }

    // Built before the version request is answered, because VersionText is one of its methods.
    app::GameRun run(options);
    if (options.version) {
        std::puts(run.VersionText().c_str());
        return app::kExitOk;
    }
    if (!options.headless) {
#ifdef TROWEL_HAS_FRONTEND
        // A screenshot is made in the default 1280 x 720 window (or the --window-size one),
        // whatever the player chose.
        std::optional<app::frontend::SettingsFile> file;
        if (options.screenshot) {
            // nothing read, nothing kept
        } else if (auto path = app::frontend::SettingsFile::DefaultPath()) {
            file.emplace(*path);
        } else {
            engine::Log::Warning(
                "Settings are not kept: there is no home directory (HOME or XDG_CONFIG_HOME)");
        }
        // Without a settings file the defaults apply, which is also how a screenshot gets its
        // standard window.
        app::frontend::Settings settings = file ? file->Load() : app::frontend::Settings{};
        // The height is read without a check of its own, so the two options must be set together.
        // An explicit size also overrides a stored fullscreen choice.
        if (options.windowWidth) {
            settings.width = *options.windowWidth;
            settings.height = *options.windowHeight;
            settings.fullscreen = false;
        }
        std::string why;
        // The window lives until Run returns. The file pointer is null when settings are not to be
        // kept.
        if (auto window = app::frontend::Window::Open(settings, options.gles, why))
            return app::frontend::FrontEnd::Run(run, *window, settings, file ? &*file : nullptr);
        if (options.screenshot) {
            std::fprintf(stderr, "trowel: --screenshot needs a window: %s\n", why.c_str());
            return app::kExitFailure;
        }
        std::fprintf(stdout, "trowel: %s; running headless\n", why.c_str());
#else
        if (options.screenshot) {
            std::fputs("trowel: --screenshot needs a window, and this build has none\n", stderr);
            return app::kExitFailure;
        }
        std::fputs("trowel: no front end in this build; running headless\n", stdout);
#endif
        // Pushes the notice out before the run, which may be long, in case standard output is
        // buffered.
        std::fflush(stdout);
    }
    return app::HeadlessRunner().Run(run);
}
