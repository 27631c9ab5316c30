// Runs a fuzz target over its seed corpus and over mutations of each seed drawn from a fixed seed,
// so that every build checks the targets the same way in seconds. Long runs use libFuzzer
// (tools/fuzz.sh) with the same targets.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The edits libFuzzer starts with: flipped bits, bytes set to edge values, bytes inserted or
// dropped, a stretch copied elsewhere, a cut tail.
void Mutate(Bytes& bytes, std::mt19937& random) {
    static constexpr uint8_t EdgeBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, '"', '{',
                                            '}',  '[',  ']',  ',',  ':',  '-', '9'};
    auto at = [&](size_t limit) { return std::uniform_int_distribution<size_t>(0, limit)(random); };
    const int edits = 1 + static_cast<int>(at(3));
    for (int i = 0; i < edits; ++i) {
        if (bytes.empty()) {
            bytes.push_back(EdgeBytes[at(std::size(EdgeBytes) - 1)]);
            continue;
        }
        const size_t pos = at(bytes.size() - 1);
        switch (at(5)) {
            case 0:
                bytes[pos] ^= static_cast<uint8_t>(1u << at(7));
                break;
            case 1:
                bytes[pos] = EdgeBytes[at(std::size(EdgeBytes) - 1)];
                break;
            case 2:
                bytes.insert(bytes.begin() + static_cast<long>(pos), EdgeBytes[at(std::size(EdgeBytes) - 1)]);
                break;
            case 3:
                bytes.erase(bytes.begin() + static_cast<long>(pos));
                break;
            case 4: {
                const size_t length = std::min<size_t>(at(64), bytes.size() - pos);
                const Bytes stretch(bytes.begin() + static_cast<long>(pos),
                                    bytes.begin() + static_cast<long>(pos + length));
                bytes.insert(bytes.begin() + static_cast<long>(at(bytes.size())), stretch.begin(),
                             stretch.end());
                break;
            }
            default:
                bytes.resize(pos);
                break;
        }
    }
}

}  // namespace

// Usage: <target> <corpus folder> [mutations per seed]
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> [mutations per seed]\n", argv[0]);
        return 2;
    }
    const int mutations = argc > 2 ? std::atoi(argv[2]) : 100;
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    if (seeds.empty()) {
        std::fprintf(stderr, "%s: no seeds in %s\n", argv[0], argv[1]);
        return 2;
    }
    std::mt19937 random(20261225);
    size_t runs = 0;
    for (const auto& seed : seeds) {
        const Bytes original = ReadBytes(seed);
        LLVMFuzzerTestOneInput(original.data(), original.size());
        ++runs;
        for (int i = 0; i < mutations; ++i) {
            Bytes input = original;
            Mutate(input, random);
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++runs;
        }
    }
    std::printf("%zu inputs from %zu seeds\n", runs, seeds.size());
    return 0;
}
