// Writes the mixed source tree the package benchmark packs: source-like
// text, structured binary records, incompressible bytes and sparse data, in
// many small files, a few medium ones and one large one, the same bytes on
// every run. Usage: make_package_tree FOLDER [MEBIBYTES]   (default 64)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/files/utf8_path.h"

namespace {

namespace fs = std::filesystem;
using common::files::PathFromUtf8;

class Random {
 public:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

 private:
  std::uint64_t state_ = 0x5EED;
};

constexpr std::string_view kWords[] = {
    "int",  "unsigned", "char",    "return", "if",    "else",  "for",      "while",  "static", "const",
    "void", "struct",   "uint8_t", "0x00",   "0xFF",  "=",     "==",       "+",      "(",      ")",
    "{",    "}",        ";",       "[i]",    "reg",   "TK_CH", "baseline", "raw",    "delta",  "count",
    "P1_0", "SFR",      "EA",      "TR0",    "timer", "touch", "scan",     "config", "flash",  "eeprom"};

// Keywords and operators from a short list, names and numbers made up, as
// in source code.
void Text(Random& random, std::string& out, std::size_t size) {
  while (out.size() < size) {
    out.append(random.Below(4) * 2, ' ');
    for (std::size_t words = 3 + random.Below(8); words > 0; --words) {
      if (random.Below(3) == 0) {
        for (std::size_t letters = 3 + random.Below(8); letters > 0; --letters) {
          out += static_cast<char>('a' + random.Below(26));
        }
      } else {
        out += kWords[random.Below(std::size(kWords))];
      }
      out += ' ';
    }
    out += random.Below(5) == 0 ? "// " + std::to_string(random.Below(100000)) + "\n" : "\n";
  }
}

void Records(Random& random, std::string& out, std::size_t size) {
  for (std::uint32_t counter = 0; out.size() < size; ++counter) {
    char record[32] = "REC";
    for (int i = 0; i < 4; ++i) record[4 + i] = static_cast<char>(counter >> (8 * i));
    for (int i = 8; i < 32; ++i) record[i] = static_cast<char>(random.Below(i < 20 ? 4 : 256));
    out.append(record, sizeof record);
  }
}

void Noise(Random& random, std::string& out, std::size_t size) {
  while (out.size() < size) out += static_cast<char>(random.Next());
}

void Sparse(Random& random, std::string& out, std::size_t size) {
  while (out.size() < size) out += random.Below(50) == 0 ? static_cast<char>(random.Next()) : '\0';
}

using Filler = void (*)(Random&, std::string&, std::size_t);
constexpr Filler kFillers[] = {Text, Records, Noise, Sparse};

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [MEBIBYTES]\n", argv[0]);
    return 2;
  }
  const fs::path root = fs::path(argv[1]) / "Custom";
  const std::size_t total = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 64) << 20;
  Random random;
  std::string bytes;

  // A large file of alternating text and records: 3/8 of the tree.
  for (std::size_t block = 0; bytes.size() < total * 3 / 8; ++block) {
    kFillers[block % 2](random, bytes, bytes.size() + (64 << 10));
  }
  WriteFile(root / "Bin51" / "MPT51.DLL", bytes);
  std::size_t written = bytes.size();

  // Medium files, 512 KiB to 2 MiB, up to 11/16 of the tree.
  for (int file = 0; written < total * 11 / 16; ++file) {
    bytes.clear();
    kFillers[file % 4](random, bytes, (512 << 10) + random.Below(3 << 19));
    WriteFile(root / "Lib" / PathFromUtf8("module" + std::to_string(file) + ".lib"), bytes);
    written += bytes.size();
  }

  // Small files, up to 64 KiB, in a few dozen folders, for the rest.
  for (int file = 0; written < total; ++file) {
    bytes.clear();
    kFillers[file % 4 == 2 ? 0 : file % 4](random, bytes, 256 + random.Below(64 << 10));
    bytes.resize(std::min(bytes.size(), total - written));
    const fs::path folder = PathFromUtf8("Chips/Family" + std::to_string(file % 40));
    WriteFile(root / folder / PathFromUtf8("part" + std::to_string(file) + ".h"), bytes);
    written += bytes.size();
  }
  std::printf("%zu bytes in %s\n", written, common::files::Utf8Of(root).c_str());
  return 0;
}
