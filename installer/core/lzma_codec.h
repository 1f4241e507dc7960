#pragma once

#include <lzma.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "installer/core/package_layout.h"

namespace installer::core {

// Every stream of a package, file or directory, is one raw LZMA1 stream with
// the settings of LzmaLib's LzmaCompress at level 5: dictionary 16 MiB, lc 3,
// lp 0, pb 2, fb 32, binary-tree match finder. These are its properties.
[[nodiscard]] LzmaProperties PackageProperties();

struct CompressedBytes {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t length = 0;
  std::string error;  // empty when the bytes are there
};

// Compresses `input` as one raw stream that ends with the end marker, so any
// raw LZMA1 decoder finds its end (LzmaUncompress stops at the known size
// and never reads the marker).
[[nodiscard]] CompressedBytes CompressRaw(std::span<const std::uint8_t> input);

// The dictionary a coder of a stream of `size` bytes needs: the size rounded
// up to a power of two, from 4 KiB to the 16 MiB the properties state. A
// match never reaches further back than the data before it, so a stream
// coded with this window decodes with the stated one (and came out byte for
// byte the same in every file measured).
[[nodiscard]] std::uint32_t WindowFor(std::uint64_t size);

// Decodes raw streams of known uncompressed size, with or without the end
// marker; one decoder serves many streams and keeps its buffers between them.
class RawDecoder {
 public:
  RawDecoder() = default;
  ~RawDecoder();
  RawDecoder(const RawDecoder&) = delete;
  RawDecoder& operator=(const RawDecoder&) = delete;

  // Hands up to the span's size compressed bytes, returning how many it gave
  // (0: there are no more).
  using Source = std::function<std::size_t(std::span<std::uint8_t>)>;
  // Takes decoded bytes in order; false stops the decoding.
  using Sink = std::function<bool(std::span<const std::uint8_t>)>;

  // Decodes exactly `size` bytes. Returns an empty string, else why the
  // stream does not hold them.
  [[nodiscard]] std::string Decode(const LzmaProperties& properties, std::uint64_t size, const Source& source,
                                   const Sink& sink);

 private:
  lzma_stream stream_ = LZMA_STREAM_INIT;
  std::unique_ptr<std::uint8_t[]> input_;
  std::unique_ptr<std::uint8_t[]> output_;
};

}  // namespace installer::core
