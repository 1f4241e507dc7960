// Any answer to a configuration read-back or a trim write, for any chip:
// the checks stay inside the report, and a rejected read-back of a chip in
// the catalogue says why.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "workstation/operations/config_readback.h"
#include "workstation/operations/trim_answer.h"
#include "workstation/shell/chip_catalogue.h"

using namespace workstation::operations;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto chips = static_cast<int>(workstation::shell::ChipCatalogue().size());
  const int IC_type = data[0] % (chips + 2);  // two past the catalogue
  const std::uint8_t flags = data[1];
  data += 2;
  size -= 2;
  common::hid::Report answer{};
  const std::size_t taken = std::min(size, answer.size() - 1);
  std::memcpy(answer.data() + 1, data, taken);
  // What is left stands for the trim bytes sent, as many as the page gave.
  const std::vector<std::uint8_t> sent(data + taken, data + size);

  ReadBackContext context;
  context.IC_type = IC_type;
  context.language = (flags & 1) != 0 ? common::text::Language::kEnglish : common::text::Language::kChinese;
  context.zq3120_locked = (flags & 2) != 0;
  Lines lines;
  const ConfigReadBack read_back = CheckConfigReadBack(answer, context, lines);
  if (!read_back.good && lines.empty() && IC_type < chips) std::abort();

  Lines trim_lines;
  (void)ShowTrimAnswer(answer, IC_type, sent, trim_lines);
  return 0;
}
