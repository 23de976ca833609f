#pragma once
// RIFF/WAVE files with 8- or 16-bit PCM, one or two channels: what our sound tool writes and the
// engine reads. Errors name what is wrong; a failed read leaves `out` unspecified.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/pcm_sound.h"

namespace lc::audio {

bool ParseWav(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error);
bool ReadWav(const std::filesystem::path& file, PcmSound& out, std::string& error);
// 16-bit PCM.
bool WriteWav(const std::filesystem::path& file, const PcmSound& sound, std::string& error);

}  // namespace lc::audio
