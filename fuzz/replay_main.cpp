// Runs a fuzz target's entry point over given inputs without libFuzzer: once over empty
// input, then once over each file named (a directory stands for the files in it). The
// normal build links the targets with this, so they are compiled with everything else and
// the tests run each over its seeds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunOver(const std::string& bytes) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  RunOver("");
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given = argv[i];
    if (std::filesystem::is_directory(given)) {
      for (const auto& entry : std::filesystem::directory_iterator(given)) inputs.push_back(entry.path());
    } else {
      inputs.push_back(given);
    }
  }
  for (const auto& input : inputs) {
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      return 1;
    }
    RunOver(std::string(std::istreambuf_iterator<char>(file), {}));
  }
  std::printf("%zu inputs run\n", inputs.size() + 1);
  return 0;
}
