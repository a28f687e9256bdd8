/*
 * Loads a content folder, prints its faults and a closing count, and reports the result as an exit
 * code: 0 for none, 2 for some, 1 when the check itself throws.
 */
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/content/content_check.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "play/registration/register_types.hpp"

// trowel-content-check [DIR]: every fault of a content folder, one a line.
int main(int argc, char** argv) {
    // Asking for help is a success on standard output; too many arguments print the same text to
    // standard error and exit with 64.
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::fputs(
            "Usage: trowel-content-check [DIR]\n"
            "  Loads every scene, template and asset of DIR (default: the game's content folder),\n"
            "  resolving references and wirings, and applying every data rule the game applies;\n"
            "  prints each fault; exits 2 when there are any, as the game does on bad content.\n",
            argc > 2 ? stderr : stdout);
        return argc > 2 ? 64 : 0;
    }
    const std::filesystem::path dir = argc == 2 ? argv[1] : engine::Application::contentDirectory();
    // Keeps log lines from mixing with the list of faults.
    engine::Log::SetConsoleEnabled(false);
    // Must come before the check, which loads scenes that use these types.
    play::RegisterAllTypes();
    try {
        const auto faults = engine::CheckContent(dir);
        for (const auto& fault : faults) std::printf("%s\n", fault.what());
        std::printf("%s: %zu fault(s)\n", dir.string().c_str(), faults.size());
        return faults.empty() ? 0 : 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel-content-check: %s\n", e.what());
        return 1;
    }
}
