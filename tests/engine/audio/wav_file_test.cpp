/*
 * Checks WAV writing and reading against each other, and parsing against broken input. The round
 * trip goes through a file on disk, while the malformed cases are byte vectors handed straight to
 * ParseWav. Most of those come from Header with one property spoiled, and each must fail with a
 * message that names it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/audio/audio_test_support.h"

namespace lc::audio::testing {
namespace {

TEST(WavFile, WritesAndReadsBackEverySample) {
  TempDir dir;
  for (int channels : {1, 2}) {
    const PcmSound tone = Tone(1000, 0.1f, channels, 0.9f);
    std::string error;
    ASSERT_TRUE(WriteWav(dir.path() / "t.wav", tone, error)) << error;
    PcmSound back;
    ASSERT_TRUE(ReadWav(dir.path() / "t.wav", back, error)) << error;
    EXPECT_EQ(back.channels, channels);
    EXPECT_EQ(back.sampleRate, 44100);
    // 16-bit PCM is stored without loss, so the samples must match exactly.
    EXPECT_EQ(back.samples, tone.samples);
  }
}

// A valid 16-bit mono header, for breaking one piece at a time.
std::vector<std::uint8_t> Header(std::uint16_t format, std::uint16_t bits,
                                 std::uint32_t dataBytes) {
  std::vector<std::uint8_t> b;
  const auto u32 = [&](std::uint32_t v) {
    // The shift count is 8 * i, since * binds tighter than >>. RIFF stores the low byte first:
    // 44100 is 0xAC44 and goes out as 44 AC 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> 8 * i));
  };
  const auto u16 = [&](std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36.
  u32(36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(format);
  u16(1);
  u32(44100);
  u32(44100 * bits / 8);
  u16(bits / 8);
  u16(bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  // Only the size is written and no samples follow, so asking for 1000 promises bytes that are not
  // there.
  u32(dataBytes);
  return b;
}

TEST(WavFile, MalformedFilesSayWhatIsWrong) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  std::vector<Case> cases = {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"float samples", Header(3, 32, 0), "only PCM"},
      {"24-bit", Header(1, 24, 0), "8- and 16-bit"},
      {"data past the end", Header(1, 16, 1000), "past the end"},
      {"no samples", Header(1, 16, 0), "no samples"},
  };
  std::vector<std::uint8_t> noFormat = Header(1, 16, 0);
  // The format chunk's id starts at byte 12, after RIFF, the size and WAVE.
  std::memcpy(noFormat.data() + 12, "junk", 4);
  noFormat.resize(36);  // only the renamed chunk is left
  cases.push_back({"no format chunk", noFormat, "no format chunk"});

  for (const Case& c : cases) {
    PcmSound out;
    std::string error;
    EXPECT_FALSE(ParseWav(c.bytes, out, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace lc::audio::testing
