/*
 * Checks a single name against the rules for a folder and, with an added length limit, for a
 * package entry. Each check returns the reason for refusal as text, or an empty string when the
 * name passes.
 */
#include "installer/core/entry_name.h"

#include "common/text/format.h"
#include "installer/core/package_layout.h"

namespace installer::core {

std::string RefuseFolderName(std::u16string_view name) {
  if (name.empty()) return "an empty name";
  if (name == u"." || name == u"..") return "a name that means a folder of its own (\".\" or \"..\")";
  if (name.find_first_of(u"/\\:") != std::u16string_view::npos) return "a name with a path separator or a colon";
  return {};
}

std::string RefuseEntryName(std::u16string_view name) {
  // The folder rules run first, so an empty name is reported as empty rather than by its length.
  if (std::string refused = RefuseFolderName(name); !refused.empty()) return refused;
  if (name.size() > kMaxNameLength) {
    return common::text::Format("a name of %d characters (at most %d fit)", static_cast<int>(name.size()),
                                static_cast<int>(kMaxNameLength));
  }
  return {};
}

}  // namespace installer::core
