// Runs a fuzz target over a committed corpus without fuzzing: every file of every folder given,
// in name order, once. Links in place of libFuzzer's main, so the default build checks that
// the seeds still keep every promise. An empty or missing folder fails: a lost corpus is noticed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR...\n", argv[0]);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(argv[i], error))
      if (entry.is_regular_file()) files.push_back(entry.path());
    if (error || files.empty()) {
      std::fprintf(stderr, "no inputs in %s\n", argv[i]);
      return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // A copy of its own size, so that the sanitizers see any read past the input.
      std::vector<std::uint8_t> exact(bytes);
      LLVMFuzzerTestOneInput(exact.data(), exact.size());
    }
    std::printf("%zu inputs of %s keep every promise\n", files.size(), argv[i]);
  }
  return 0;
}
