/*
 * Builds the permission notice for device nodes this user cannot open. It joins a fixed prefix,
 * the node paths separated by commas, and a fixed suffix describing the fix, picking each text in
 * the requested language.
 */
#include "common/hid/access_diagnosis.h"

namespace common::hid {
namespace {

constexpr common::text::TextPair kNoPermission{"无权限打开 ", "No permission to open "};
constexpr common::text::TextPair kHowToFix{
    "：请安装软件包 orvik（含 udev 规则），或把 packaging/70-orvik-adapter.rules 复制到 /etc/udev/rules.d/ "
    "后重新插入编程器",
    ": install the orvik package (it brings the udev rule), or copy packaging/70-orvik-adapter.rules to "
    "/etc/udev/rules.d/ and plug the adapter in again"};

}  // namespace

std::string DescribeUnopenableNodes(const std::vector<std::string>& nodes, common::text::Language language) {
  // No nodes yields an empty string, so the notice adds nothing.
  if (nodes.empty()) return {};
  std::string line(kNoPermission.Pick(language));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) line += ", ";
    line += nodes[i];
  }
  return line += kHowToFix.Pick(language);
}

}  // namespace common::hid
