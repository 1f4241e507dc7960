// The window creates all sixteen chip pages at start-up and each loads its
// settings: with a Parameters.ini that holds every key of every page this
// must stay well under the 5 ms a user could notice.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "common/files/utf8_path.h"
#include "workstation/chippages/chip_pages.h"

namespace {

using workstation::chippages::ChipPages;
using workstation::chippages::PageKind;

// Every chip type's pages saved once: all sections, all keys.
std::filesystem::path FullParametersIni() {
  const auto folder = std::filesystem::temp_directory_path() /
                      common::files::PathFromUtf8("orvik-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  common::ini::PrivateProfile parameters(folder / "Parameters.ini");
  ChipPages pages(parameters, 0);
  for (int type = 0; type <= 13; ++type) {
    for (const PageKind kind : {PageKind::kConfiguration, PageKind::kTrim}) {
      pages.Load(type, kind, parameters);
      (void)pages.Page(type, kind)->Save(parameters);
    }
  }
  return parameters.path();
}

// Creation runs every page's initialisation, which loads its settings, with
// the chip the workstation last closed with.
void CreateAndLoadAllPages(benchmark::State& state) {
  const auto path = FullParametersIni();
  const common::ini::PrivateProfile parameters(path);
  for (auto _ : state) {
    ChipPages pages(parameters, 3);
    benchmark::DoNotOptimize(pages.Page(0, PageKind::kConfiguration));
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(CreateAndLoadAllPages)->Unit(benchmark::kMillisecond);

}  // namespace
