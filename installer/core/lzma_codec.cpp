/*
 * Encodes package data as raw LZMA1 with fixed settings through liblzma, and decodes it in fixed
 * chunks between a source and a sink. PackageProperties encodes the settings' property bytes.
 * CompressRaw shrinks the window to fit the input and encodes the whole buffer at once.
 * RawDecoder::Decode sets up a decoder from property bytes and a known output size, then pumps
 * data until the stream ends. Errors come back as text, with an empty string meaning success.
 */
#include "installer/core/lzma_codec.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace installer::core {
namespace {

// This is the 16 MiB window that PackageProperties declares.
constexpr std::uint32_t kDictionarySize = 0x1000000;
constexpr std::uint32_t kSmallestDictionary = 4096;
// Decode reads and writes 256 KiB at a time.
constexpr std::size_t kChunk = 256 << 10;

lzma_options_lzma PackageOptions() {
  lzma_options_lzma options{};
  // Preset 5 fills in the match-finder settings; the lines below fix the window and the literal
  // and position bits.
  lzma_lzma_preset(&options, 5);
  options.dict_size = kDictionarySize;
  options.lc = 3;
  options.lp = 0;
  options.pb = 2;
  options.nice_len = 32;
  return options;
}

std::string CodecError(lzma_ret result) {
  switch (result) {
    case LZMA_MEM_ERROR:
      return "not enough memory for the LZMA coder";
    case LZMA_OPTIONS_ERROR:
      return "LZMA properties this decoder does not support";
    case LZMA_DATA_ERROR:
      return "the LZMA data is damaged";
    case LZMA_BUF_ERROR:
      return "the LZMA data is cut short";
    default:
      return "LZMA coder error " + std::to_string(static_cast<int>(result));
  }
}

}  // namespace

std::uint32_t WindowFor(std::uint64_t size) {
  if (size >= kDictionarySize) return kDictionarySize;
  // The window is the next power of two, at least 4096: sizes 0 and 100 give 4096, 5000 gives
  // 8192, and anything from 16 MiB up gives the full window.
  return std::max(kSmallestDictionary, std::bit_ceil(static_cast<std::uint32_t>(size)));
}

LzmaProperties PackageProperties() {
  lzma_options_lzma options = PackageOptions();
  const lzma_filter filter{LZMA_FILTER_LZMA1, &options};
  LzmaProperties properties{};
  // These properties always state the full window, while CompressRaw may code a file with a
  // smaller one.
  lzma_properties_encode(&filter, properties.data());
  return properties;
}

CompressedBytes CompressRaw(std::span<const std::uint8_t> input) {
  lzma_options_lzma options = PackageOptions();
  // Tables sized for 16 MiB would cost a small file far more than coding it.
  options.dict_size = WindowFor(input.size());
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

  CompressedBytes out;
  // Room as LzmaCompress's callers give it; left untouched where unused.
  const std::size_t room = 2 * input.size() + 0x8000;
  out.bytes.reset(new (std::nothrow) std::uint8_t[room]);
  if (!out.bytes) {
    out.error = CodecError(LZMA_MEM_ERROR);
    return out;
  }
  const lzma_ret result =
      lzma_raw_buffer_encode(filters, nullptr, input.data(), input.size(), out.bytes.get(), &out.length, room);
  if (result != LZMA_OK) {
    // On failure no buffer is returned, only the error text.
    out.bytes.reset();
    out.error = CodecError(result);
  }
  return out;
}

RawDecoder::~RawDecoder() { lzma_end(&stream_); }

std::string RawDecoder::Decode(const LzmaProperties& properties, std::uint64_t size, const Source& source,
                               const Sink& sink) {
  lzma_filter filter{LZMA_FILTER_LZMA1EXT, nullptr};
  if (lzma_properties_decode(&filter, nullptr, properties.data(), properties.size()) != LZMA_OK) {
    return CodecError(LZMA_OPTIONS_ERROR);
  }
  auto* options = static_cast<lzma_options_lzma*>(filter.options);
  // The stated window may be anything; no more than the output is ever needed.
  options->dict_size = std::min(options->dict_size, WindowFor(size));
  // The stream may end with an end marker or simply at the given size, and both are accepted.
  options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  lzma_set_ext_size(*options, size);
  const lzma_filter filters[] = {filter, {LZMA_VLI_UNKNOWN, nullptr}};
  const lzma_ret started = lzma_raw_decoder(&stream_, filters);
  // lzma_properties_decode allocated the options with the default allocator, since none was
  // passed, so they are released with free.
  std::free(options);
  if (started != LZMA_OK) return CodecError(started);

  // The buffers are made once and kept across calls on the same decoder.
  if (!input_) input_.reset(new std::uint8_t[kChunk]);
  if (!output_) output_.reset(new std::uint8_t[kChunk]);
  std::uint64_t produced = 0;
  // Setting this to zero forces a first read from the source.
  stream_.avail_in = 0;
  for (;;) {
    if (stream_.avail_in == 0) {
      stream_.next_in = input_.get();
      stream_.avail_in = source({input_.get(), kChunk});
    }
    stream_.next_out = output_.get();
    stream_.avail_out = kChunk;
    // An empty read means the source is exhausted, so the coder is told to finish.
    const lzma_action action = stream_.avail_in == 0 ? LZMA_FINISH : LZMA_RUN;
    const lzma_ret result = lzma_code(&stream_, action);
    const std::size_t got = kChunk - stream_.avail_out;
    produced += got;
    // A sink that returns false stops decoding with the text "stopped".
    if (got > 0 && !sink({output_.get(), got})) return "stopped";
    if (result == LZMA_STREAM_END) break;
    if (result != LZMA_OK) return CodecError(result);
    // Finishing with nothing more produced means the input ran out before the stream ended.
    if (action == LZMA_FINISH && got == 0) return CodecError(LZMA_BUF_ERROR);
  }
  // A byte count that differs from size after the stream ends means the data is damaged.
  if (produced != size) return CodecError(LZMA_DATA_ERROR);
  return {};
}

}  // namespace installer::core
