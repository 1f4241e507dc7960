// Reading a full 64 KiB image, the largest a chip takes; the goal is at least
// 300 MB/s of HEX text so that opening a file never shows a wait.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/hex/hex_dump.h"
#include "common/hex/hex_reader.h"
#include "common/hex/image_checksum.h"
#include "tests/support/hex_text.h"

namespace {

using namespace common::hex;

// The generator has a fixed seed, so every run and every benchmark here works on the same image of
// kImageSize bytes.
std::vector<std::uint8_t> RandomImage() {
  std::vector<std::uint8_t> image(kImageSize);
  std::mt19937 random(7);
  for (auto& byte : image) byte = static_cast<std::uint8_t>(random());
  return image;
}

// The HEX text is built once, outside the timed loop, so only the erase and the read are measured.
void HexText(benchmark::State& state, std::size_t record_size, std::string_view line_end) {
  const std::string text = test_support::IntelHexFile(RandomImage(), record_size, line_end);
  const auto image = std::make_unique<ImageBuffer>();
  for (auto _ : state) {
    // The erase runs inside the timed loop before each read, so its cost counts in every
    // iteration.
    Erase(*image);
    const LoadResult result = ReadHexText(text, *image, kWorkstationRules);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(image->data());
  }
  // The rate is counted in bytes of HEX text, not image bytes, which is what the 300 MB/s goal is
  // stated in.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(HexText, records_16_lf, 16, "\n");
BENCHMARK_CAPTURE(HexText, records_32_crlf, 32, "\r\n");

void Checksum(benchmark::State& state) {
  const auto image = RandomImage();
  for (auto _ : state) benchmark::DoNotOptimize(ImageChecksum(image));
  // Here the rate is in image bytes, since the checksum reads the raw image.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(Checksum);

void Dump(benchmark::State& state) {
  const auto image = RandomImage();
  for (auto _ : state) benchmark::DoNotOptimize(HexDump(image));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(Dump);

}  // namespace
