#pragma once
// PNG screenshots of what was drawn.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lc {

// Writes RGB pixels whose first row is the bottom of the picture (as GL reads them).
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgbBottomUp, std::string& error);

// Reads the current GL context's default framebuffer (width × height pixels, RGB).
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

// Both: what F12, --screenshot and the automation driver use.
bool SaveFramebufferPng(const std::filesystem::path& file, int width, int height,
                        std::string& error);

}  // namespace lc
