#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/registration/register_types.hpp"
#include "app/runner/headless_runner.hpp"
#include "app/runner/options.hpp"
#include "app/runner/stop_signal.hpp"
#include "engine/core/application.hpp"
#include "engine/core/random.hpp"
#include "framework/save/data_directory_lock.hpp"
#ifdef TROWEL_HAS_FRONTEND
#include <string>

#include "app/frontend/front_end.hpp"
#include "app/frontend/window.hpp"
#endif

int main(int argc, char** argv) {
    const app::StopSignal stop;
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
    // A bot run that was given no directory starts a new game in a fresh one.
    if (options.autoplay && !options.dataDir) {
        try {
            options.dataDir = app::MakeScratchDataDir();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "trowel: %s\n", e.what());
            return app::kExitFailure;
        }
    }
    if (!options.dataDir)
        options.dataDir =
            engine::Application::DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!options.dataDir) {
        std::fputs(
            "trowel: no usable home directory for the save data (HOME and XDG_DATA_HOME are unset, "
            "empty or relative); give one with --data-dir DIR\n",
            stderr);
        return app::kExitUsage;
    }
    engine::Application::SetPersistentDataPath(*options.dataDir);
    if (options.contentDir) engine::Application::SetContentDirectory(*options.contentDir);
    if (options.seed) engine::Random::InitState(*options.seed);

    // Before anything in the directory is read, so that a second game changes nothing.
    std::optional<Quorvanta::Lite::Utils::DataDirectoryLock> lock;
    try {
        lock.emplace(*options.dataDir);
    } catch (const Quorvanta::Lite::Utils::DataDirectoryBusy& e) {
        std::fprintf(stderr, "trowel: %s; close it or give another --data-dir\n", e.what());
        return app::kExitDataDirBusy;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel: %s\n", e.what());
        return app::kExitFailure;
    }

    app::RegisterAllTypes();
    if (!options.headless && !options.autoplay) {
#ifdef TROWEL_HAS_FRONTEND
        std::string why;
        if (auto window = app::frontend::Window::Open(why))
            return app::frontend::FrontEnd(options, stop).Run(*window);
        std::fprintf(stdout, "trowel: %s; running headless\n", why.c_str());
#else
        std::fputs("trowel: no front end in this build; running headless\n", stdout);
#endif
        std::fflush(stdout);
    }
    return app::HeadlessRunner(options, stop).Run();
}
