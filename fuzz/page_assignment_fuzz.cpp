// Any CONTROL=VALUE lines as orvik-cli page set takes them, on any chip's
// configuration or trim page: a refused assignment changes nothing, and the
// bytes the operations take from the pages come out whatever was accepted.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini/private_profile.h"
#include "workstation/chippages/chip_pages.h"
#include "workstation/cli/page_assignment.h"
#include "workstation/shell/chip_catalogue.h"

using workstation::chippages::ChipPage;
using workstation::chippages::ChipPages;
using workstation::chippages::PageKind;

namespace {

// A Parameters.ini that can be neither read nor written: every page has its
// defaults, and the pages that save on every change (MCU01's) fail at once
// instead of syncing a file to disk for each assignment.
const common::ini::PrivateProfile& EmptyParameters() {
  static const common::ini::PrivateProfile unreachable{"/dev/null/Parameters.ini"};
  return unreachable;
}

// Building the pages is what costs: one set per chip, built on its first
// input; each input then reloads the two pages it touches.
ChipPages& PagesFor(int IC_type) {
  static std::vector<std::unique_ptr<ChipPages>> pages(workstation::shell::ChipCatalogue().size());
  auto& held = pages[static_cast<std::size_t>(IC_type)];
  if (!held) held = std::make_unique<ChipPages>(EmptyParameters(), IC_type);
  return *held;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int IC_type = data[0] % static_cast<int>(workstation::shell::ChipCatalogue().size());
  const PageKind kind = (data[0] & 0x80) != 0 ? PageKind::kTrim : PageKind::kConfiguration;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  ChipPages& pages = PagesFor(IC_type);
  pages.Load(IC_type, PageKind::kConfiguration, EmptyParameters());
  pages.Load(IC_type, PageKind::kTrim, EmptyParameters());
  ChipPage* page = pages.Page(IC_type, kind);
  if (page == nullptr) std::abort();
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    const std::string assignment(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::vector<std::uint8_t> before(page->bytes().begin(), page->bytes().end());
    std::string error;
    if (!workstation::cli::AssignControl(*page, assignment, error)) {
      if (error.empty() || !std::equal(before.begin(), before.end(), page->bytes().begin(), page->bytes().end())) {
        std::abort();
      }
    }
  }
  const std::array<std::uint8_t, 2> read_back{0x12, 0x34};
  (void)pages.ConfigWordWrite(IC_type);
  (void)pages.ConfigWordSecondStep(IC_type);
  (void)pages.ConfigStage(IC_type, read_back);
  (void)pages.TrimWordWrite(IC_type);
  (void)pages.ProductionFileBytes(IC_type);
  return 0;
}
