/*
 * Moves RGBA pictures between memory and image files through the stb library. Pixels read back
 * from GL go through FromBottomUp to put the top row first and then to WritePng, while
 * CheckWritable can try a path beforehand. Trouble with a file comes back as text for the caller
 * to show.
 */
#include "app/frontend/png_file.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace app::frontend {

std::string CheckWritable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) return "no file name";
    if (fs::is_directory(path, ec)) return "\"" + path + "\" is a directory";
    // Asked before the open below, which creates a missing file and would make the answer true
    // every time.
    const bool existed = fs::exists(path, ec);
    // Append mode leaves the bytes of an existing file alone, where "wb" would empty it.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return "cannot write \"" + path + "\": " + std::strerror(errno);
    std::fclose(file);
    if (!existed) fs::remove(path, ec);
    return {};
}

Picture FromBottomUp(int width, int height, const std::vector<uint8_t>& rgba) {
    Picture picture{width, height, std::vector<uint8_t>(rgba.size())};
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, output row 0 comes from input row 2. The input must hold width * height * 4
    // bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.rgba.data() + static_cast<size_t>(y) * row,
                    rgba.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return picture;
}

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
    // stb takes the pixels without a length, so the size must match exactly: 2 x 3 needs 24 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        error = "no picture to write to \"" + path + "\"";
        return false;
    }
    if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Picture& picture, std::string& error) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
    if (!pixels) {
        error =
            "cannot read \"" + path + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace app::frontend
