// A stand-in for libFuzzer where it is not linked (g++ builds, `make test`): runs every file of
// the corpus folders given, then a fixed number of mutations of them, from a fixed seed, so a
// run repeats exactly. A crash prints the input that caused it (and writes it to
// crash-<target>.bin in the working folder) before the process dies.
//   fuzz_scene [--runs N] [--max-seconds S] [--seed K] CORPUS_DIR_OR_FILE...
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What the input running now is, for the crash handler (signal handlers can reach only this).
const Bytes* running = nullptr;
std::string targetNameText = "fuzz";
const char* targetName = targetNameText.c_str();

void OnCrash(int signal) {
  if (running) {
    std::fprintf(stderr, "\n%s: signal %d on an input of %zu bytes:\n", targetName, signal,
                 running->size());
    const std::size_t shown = running->size() < 2048 ? running->size() : 2048;
    for (std::size_t i = 0; i < shown; ++i) {
      const unsigned char c = (*running)[i];
      if (c >= 32 && c < 127 && c != '\\')
        std::fputc(c, stderr);
      else
        std::fprintf(stderr, "\\x%02x", c);
    }
    std::fputc('\n', stderr);
    const std::string file = std::string("crash-") + targetName + ".bin";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
      std::fwrite(running->data(), 1, running->size(), out);
      std::fclose(out);
      std::fprintf(stderr, "%s: the input is in %s (run the target with it to repeat)\n",
                   targetName, file.c_str());
    }
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Pieces that reach the corners of our loaders faster than random bytes.
const std::string_view kTokens[] = {"1e999",
                                    "-1e999",
                                    "1e39",
                                    "-1",
                                    "0",
                                    "4294967296",
                                    "9223372036854775808",
                                    "1.5",
                                    "null",
                                    "true",
                                    "false",
                                    "\"\"",
                                    "[]",
                                    "{}",
                                    "[[[[[[",
                                    "{\"a\":",
                                    "\"x\"",
                                    "\\u0000",
                                    "\\ud800",
                                    "\xEF\xBB\xBF",
                                    "\r\n",
                                    ",",
                                    ":",
                                    "\"",
                                    "\n",
                                    "RIFF",
                                    "WAVE",
                                    "fmt ",
                                    "data",
                                    "\xff\xff\xff\xff",
                                    "\"prefab\":",
                                    "\"children\":",
                                    "\"components\":",
                                    "\"type\":",
                                    "\"cmd\":",
                                    "\"frames\":",
                                    "\"value\":",
                                    "\"events\":"};

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : rng_(seed) {}

  Bytes Mutate(const std::vector<Bytes>& corpus) {
    Bytes data = corpus[Below(corpus.size())];
    const int rounds = 1 + static_cast<int>(Below(8));
    for (int i = 0; i < rounds; ++i) MutateOnce(data, corpus);
    if (data.size() > kMaxSize) data.resize(kMaxSize);
    return data;
  }

 private:
  static constexpr std::size_t kMaxSize = 1 << 16;

  std::size_t Below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }

  void MutateOnce(Bytes& data, const std::vector<Bytes>& corpus) {
    const std::size_t at = Below(data.size() + 1);
    switch (Below(7)) {
      case 0:  // flip a bit
        if (!data.empty()) data[Below(data.size())] ^= std::uint8_t(1u << Below(8));
        break;
      case 1:  // a random byte
        if (!data.empty()) data[Below(data.size())] = std::uint8_t(rng_());
        break;
      case 2: {  // cut a range
        if (data.empty()) break;
        const std::size_t from = Below(data.size());
        const std::size_t length = 1 + Below(std::min<std::size_t>(data.size() - from, 64));
        data.erase(data.begin() + from, data.begin() + from + length);
        break;
      }
      case 3: {  // repeat a range (nesting, long lines)
        if (data.empty()) break;
        const std::size_t from = Below(data.size());
        const std::size_t length = 1 + Below(std::min<std::size_t>(data.size() - from, 32));
        const Bytes piece(data.begin() + from, data.begin() + from + length);
        const std::size_t times = 1 + Below(Below(2) ? 4 : 300);
        for (std::size_t t = 0; t < times && data.size() < kMaxSize; ++t)
          data.insert(data.begin() + at, piece.begin(), piece.end());
        break;
      }
      case 4:
      case 5: {  // a token
        const std::string_view token = kTokens[Below(std::size(kTokens))];
        data.insert(data.begin() + at, token.begin(), token.end());
        break;
      }
      default: {  // splice in a piece of another input
        const Bytes& other = corpus[Below(corpus.size())];
        if (other.empty()) break;
        const std::size_t from = Below(other.size());
        const std::size_t length = 1 + Below(other.size() - from);
        data.insert(data.begin() + at, other.begin() + from, other.begin() + from + length);
        break;
      }
    }
  }

  std::mt19937_64 rng_;
};

Bytes ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Run(const Bytes& input) {
  running = &input;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  running = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  targetNameText = std::filesystem::path(argv[0]).filename().string();
  targetName = targetNameText.c_str();
  long runs = 2000;
  double maxSeconds = 10;
  std::uint64_t seed = 1;
  std::vector<Bytes> corpus;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::atol(argv[++i]);
    } else if (arg == "--max-seconds" && i + 1 < argc) {
      maxSeconds = std::atof(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::filesystem::is_directory(argv[i])) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) corpus.push_back(ReadFile(f));
    } else if (std::filesystem::is_regular_file(argv[i])) {
      corpus.push_back(ReadFile(argv[i]));
    } else {
      std::fprintf(stderr, "%s: %s is neither a corpus folder nor an input file\n", targetName,
                   argv[i]);
      return 2;
    }
  }
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, OnCrash);
  if (corpus.empty()) corpus.emplace_back();
  for (const Bytes& input : corpus) Run(input);

  const auto start = std::chrono::steady_clock::now();
  Mutator mutator(seed);
  long done = 0;
  for (; done < runs; ++done) {
    Run(mutator.Mutate(corpus));
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
        maxSeconds)
      break;
  }
  std::printf("%s: %zu corpus inputs and %ld mutations, no crash\n", targetName, corpus.size(),
              done);
  return 0;
}
