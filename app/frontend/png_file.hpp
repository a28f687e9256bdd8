#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app::frontend {

// An RGBA picture, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Empty when a file can be written at path; otherwise why not. Leaves no file behind that was
// not there before.
std::string CheckWritable(const std::string& path);

// GL reads rows bottom to top; this flips them into a Picture.
Picture FromBottomUp(int width, int height, const std::vector<uint8_t>& rgba);

// False with `error` naming the path when the file cannot be written.
bool WritePng(const std::string& path, const Picture& picture, std::string& error);
// False with `error` when the file cannot be read as a picture.
bool ReadPng(const std::string& path, Picture& picture, std::string& error);

}  // namespace app::frontend
