// trowel-picture-check: the window test's eyes.
//   trowel-picture-check not-blank FILE...
//   trowel-picture-check differ A B LEFT TOP RIGHT BOTTOM   (region in fractions, top left 0 0)
//   trowel-picture-check alike A B LEFT TOP RIGHT BOTTOM    (the same region shows the same)
//   trowel-picture-check colour-share FILE R G B MAX        (at most MAX, 0..1, of it that colour)
// Exits 0 when the check holds, 1 when it does not, 2 on bad arguments or unreadable files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frontend/picture_check.hpp"

using namespace app::frontend;

namespace {

bool Load(const char* path, Picture& picture) {
    std::string error;
    if (ReadPng(path, picture, error)) return true;
    std::fprintf(stderr, "trowel-picture-check: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "not-blank" && argc > 2) {
        int status = 0;
        for (int i = 2; i < argc; ++i) {
            Picture picture;
            if (!Load(argv[i], picture)) return 2;
            const bool blank = IsBlank(picture);
            std::printf("%s: %s\n", argv[i], blank ? "blank" : "drawn");
            if (blank) status = 1;
        }
        return status;
    }
    if ((command == "differ" || command == "alike") && argc == 8) {
        Picture a, b;
        if (!Load(argv[2], a) || !Load(argv[3], b)) return 2;
        const Region region{std::strtof(argv[4], nullptr), std::strtof(argv[5], nullptr),
                            std::strtof(argv[6], nullptr), std::strtof(argv[7], nullptr)};
        const double difference = RegionDifference(a, b, region);
        std::printf("%s vs %s in [%s %s %s %s]: mean difference %.2f\n", argv[2], argv[3], argv[4], argv[5],
                    argv[6], argv[7], difference);
        const bool differ = difference > 1.0;
        return differ == (command == "differ") ? 0 : 1;
    }
    if (command == "colour-share" && argc == 7) {
        Picture picture;
        if (!Load(argv[2], picture)) return 2;
        const double share =
            ColourShare(picture, {}, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        const double most = std::strtod(argv[6], nullptr);
        std::printf("%s: %.4f of it is %s %s %s (at most %s)\n", argv[2], share, argv[3], argv[4], argv[5],
                    argv[6]);
        return share <= most ? 0 : 1;
    }
    std::fputs(
        "usage: trowel-picture-check not-blank FILE... | differ A B LEFT TOP RIGHT BOTTOM |\n"
        "       alike A B LEFT TOP RIGHT BOTTOM | colour-share FILE R G B MAX\n",
        stderr);
    return 2;
}
