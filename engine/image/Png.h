// PNG files: writes RGBA8 pixels (row 0 at the top) and reads them back (tests check rendered frames with it);
// decodes PNG and JPEG pictures from memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Opaque drops the alpha channel from the file (a smaller picture where nothing is see-through).
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error, bool opaque = false);
// False (with the reason) when the file is missing or not a PNG.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& error);
// A PNG or JPEG picture held in memory (a downloaded one), as RGBA8 rows from the top.
bool DecodeImage(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error);

}  // namespace engine
