/*
 * ParseFileFilter splits a bar-separated filter string into description and pattern pairs, with
 * patterns split on ';' and the list ending at the first empty pair.
 */
#include "workstation/images/file_dialogs.h"

#include <gtest/gtest.h>

namespace workstation::images {
namespace {

TEST(FileFilter, PairsOfDescriptionAndPatternsUpToTheEmptyPair) {
  struct Case {
    std::string_view text;
    std::vector<FileFilter> filters;
  };
  const Case cases[] = {
      {kOpenImageFilter, {{"烧录文件(*.hex/*.vx/*.nvx/*.mvx)", {"*.hex", "*.vx", "*.nvx", "*.mvx"}}}},
      {kSaveProductionFilter, {{"Save Files (*.vx)", {"*.vx"}}}},
      {"A|*.a|B|*.b;;*.c|", {{"A", {"*.a"}}, {"B", {"*.b", "*.c"}}}},
      {"A|*.a", {{"A", {"*.a"}}}},
      {"", {}},
      {"No patterns||A|*.a|", {}},
  };
  // Empty patterns between ";;" are dropped, and a missing final bar still keeps the last pair. A
  // pair with no patterns ends the list, so anything after it is lost, even a valid pair.
  for (const Case& c : cases) EXPECT_EQ(ParseFileFilter(c.text), c.filters) << c.text;
}

}  // namespace
}  // namespace workstation::images
