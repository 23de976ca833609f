/*
 * Converts between WAV bytes and PcmSound, and folds multichannel sounds to mono in place. ReadWav
 * loads the whole file and leaves the work to ParseWav, which walks the chunks, remembers the
 * format and returns as soon as it has decoded the data chunk. WriteWav goes the other way,
 * building a fixed 44-byte header and 16-bit samples in memory before it opens the file.
 */
#include "engine/audio/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace lc::audio {
namespace {

// Puts the bytes together least significant first, whatever the host's own byte order: 44 AC 00 00
// in hex gives 44100.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

void MixDownToMono(PcmSound& sound) {
  if (sound.channels <= 1) return;
  const std::size_t frames = sound.frames();
  for (std::size_t f = 0; f < frames; ++f) {
    // The sum is an int because two loud 16-bit samples exceed their own range, such as 30000 +
    // 30000.
    int sum = 0;
    for (int c = 0; c < sound.channels; ++c) sum += sound.samples[f * sound.channels + c];
    // Writing in place works because index f is never ahead of the frame being read. The division
    // rounds toward zero, so -3 over two channels gives -1.
    sound.samples[f] = std::int16_t(sum / sound.channels);
  }
  sound.samples.resize(frames);
  sound.channels = 1;
}

bool ParseWav(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return error = "not a RIFF/WAVE file", false;

  bool haveFormat = false;
  std::uint16_t bits = 0;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::uint32_t size = U32(chunk + 4);
    const std::size_t body = pos + 8;
    // Compares by subtraction, which cannot wrap: the loop condition already guarantees that body
    // is within the file.
    if (size > bytes.size() - body) return error = "a chunk runs past the end of the file", false;

    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return error = "the format chunk is too short", false;
      const std::uint8_t* f = bytes.data() + body;
      std::uint16_t format = U16(f);
      // The extensible form keeps the real format code 24 bytes in, so the chunk must have at
      // least 26 bytes before it is read.
      if (format == kFormatExtensible && size >= 26) format = U16(f + 24);  // the sub-format
      out.channels = U16(f + 2);
      out.sampleRate = int(U32(f + 4));
      bits = U16(f + 14);
      if (format != kFormatPcm) return error = "only PCM samples are supported", false;
      if (bits != 8 && bits != 16) return error = "only 8- and 16-bit samples are supported", false;
      if (out.channels != 1 && out.channels != 2)
        return error = "only mono and stereo are supported", false;
      if (out.sampleRate < 1000 || out.sampleRate > 192000)
        return error = "sample rate " + std::to_string(out.sampleRate) + " is out of range", false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Sample width and channel count come from the format chunk; without them bytesPerFrame
      // would be zero and the division below would fail.
      if (!haveFormat) return error = "the data chunk comes before the format chunk", false;
      const std::uint8_t* d = bytes.data() + body;
      const std::size_t bytesPerFrame = std::size_t(bits / 8) * out.channels;
      // Rounds down to whole frames: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames
      // or 4 samples.
      const std::size_t count = (size / bytesPerFrame) * out.channels;
      out.samples.resize(count);
      // 8-bit WAV samples are unsigned around 128, so they are centred and scaled up: 0 becomes
      // -32768, 128 becomes 0 and 255 becomes 32512.
      for (std::size_t i = 0; i < count; ++i)
        out.samples[i] =
            bits == 16 ? std::int16_t(U16(d + 2 * i)) : std::int16_t((d[i] - 128) << 8);
      if (count == 0) return error = "the file holds no samples", false;
      return true;
    }
    // A chunk of 5 bytes advances by 6; without the pad byte the next header would be read one
    // byte early.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return error = haveFormat ? "no data chunk" : "no format chunk", false;
}

bool ReadWav(const std::filesystem::path& file, PcmSound& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot be opened", false;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return ParseWav(bytes, out, error);
}

bool WriteWav(const std::filesystem::path& file, const PcmSound& sound, std::string& error) {
  if (sound.channels < 1 || sound.channels > 2) return error = "only mono and stereo", false;
  const std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The size that follows "RIFF" counts everything after itself: 4 for "WAVE", 24 for the format
  // chunk, 8 for the data header, then the samples.
  PutU32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, std::uint16_t(sound.channels));
  PutU32(out, std::uint32_t(sound.sampleRate));
  PutU32(out, std::uint32_t(sound.sampleRate * sound.channels * 2));
  PutU16(out, std::uint16_t(sound.channels * 2));
  PutU16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutU32(out, dataBytes);
  for (std::int16_t s : sound.samples) PutU16(out, std::uint16_t(s));

  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return error = "cannot be written", false;
  f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  if (!f) return error = "write failed", false;
  return true;
}

}  // namespace lc::audio
