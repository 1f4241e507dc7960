/*
 * Loads a HEX or binary file into a separate buffer and trims its trailing bytes. If the result
 * fits both the transfer limit and the target span, it is copied into eeprom_data from offset 0.
 * Otherwise the function returns length 0 and a refusal that puts the loader's own message first.
 */
#include "workstation/images/eeprom_file.h"

#include <algorithm>
#include <memory>

#include "common/files/utf8_path.h"
#include "common/hex/image_loader.h"
#include "common/text/format.h"
#include "common/wire/adapter_wire.h"

namespace workstation::images {

EepromFile LoadEepromFile(const std::filesystem::path& path, std::span<std::uint8_t> eeprom_data) {
  constexpr std::uint32_t kMost = common::wire::kEepromTransferBytes;
  auto file = std::make_unique<common::hex::ImageBuffer>();
  const auto loaded = common::hex::LoadImageFile(path, *file, common::hex::kWorkstationRules);
  const std::uint32_t length = common::hex::TrimmedLength(*file, loaded.value);
  if (length == 0 || length > kMost || length > eeprom_data.size()) {
    std::string refusal = loaded.message.empty() ? std::string() : std::string(loaded.message) + "\n";
    refusal += common::files::Utf8Of(path) + ": " +
               (length == 0 ? std::string("no EEPROM data")
                            : common::text::Format("more than the %u bytes an EEPROM write sends", kMost));
    return {0, refusal};
  }
  std::copy_n(file->begin(), length, eeprom_data.begin());
  return {length, {}};
}

}  // namespace workstation::images
