/*
 * Reads the window's pixels back from OpenGL and writes them as a PNG. The picture is encoded in
 * memory before the file is opened, so a failed encode leaves an existing file as it was.
 */
#include "engine/render/screenshot.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace lc {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgb, std::string& error) {
  // Widening before multiplying keeps the byte count out of int overflow; 540 × 960 needs
  // 1,555,200 bytes.
  if (width <= 0 || height <= 0 ||
      rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    error = "no picture to write to " + file.string();
    return false;
  }
  std::string png;
  // GL's first row is the bottom one and PNG's is the top. The flag is global to stb, so it is put
  // back right after encoding.
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
      },
      &png, width, height, 3, rgb.data(), width * 3);
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    error = "could not encode the screenshot as PNG";
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Closing flushes the stream, so a full disk shows up in the check that follows.
  out.close();
  if (!out) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows are packed tightly: with GL's default alignment of 4, a 541-pixel row of 1623 bytes would
  // take 1624 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

bool SaveFramebufferPng(const std::filesystem::path& file, int width, int height,
                        std::string& error) {
  return WritePng(file, width, height, ReadFramebuffer(width, height), error);
}

}  // namespace lc
