// The configuration pages of the ZQ3103 and ZQ3106 groups: two protection
// boxes that the user never unlocks, and a production file's user byte that
// sets them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/temp_dir.h"
#include "workstation/chippages/families/zq3103.h"
#include "workstation/chippages/families/zq3106.h"

namespace workstation::chippages {
namespace {

// Describes one family's page under test: make builds a fresh page, IC_type goes to Initialise,
// and the ids name the controls to check.
struct ProtectedPage {
  const char* name;
  std::function<std::unique_ptr<ConfigPage>()> make;
  int IC_type;
  int inf, main;            // the protection boxes
  std::vector<int> hidden;  // the other fields, until trim mode was left once
  int trim_field;           // one of them
};

// The table is built once on the first call as a function-local static and is shared by both
// tests.
const std::vector<ProtectedPage>& Pages() {
  static const std::vector<ProtectedPage> pages = {
      {"ZQ3103",
       [] { return std::make_unique<Zq3103ConfigPage>(); },
       4,
       1190,
       1191,
       {1192, 1193, 1194, 1195, 1196, 1197, 1198, 1200, 1201, 1202, 1203},
       1200},
      {"ZQ3106",
       [] { return std::make_unique<Zq3106ConfigPage>(); },
       7,
       1271,
       1272,
       {1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1282, 1283},
       1283},
  };
  return pages;
}

class ProtectedPagesTest : public ::testing::Test {
 protected:
  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
};

TEST_F(ProtectedPagesTest, InitialisationShowsOnlyTheLockedProtectionBoxes) {
  for (const ProtectedPage& p : Pages()) {
    SCOPED_TRACE(p.name);
    // Each family gets its own page, so one family's state cannot leak into the next.
    const auto page = p.make();
    page->Initialise(parameters_, p.IC_type, common::text::Language::kChinese);
    for (const int id : {p.inf, p.main}) {
      EXPECT_TRUE(page->control(id).visible) << id;
      EXPECT_FALSE(page->control(id).enabled) << id;
    }
    for (const int id : p.hidden) EXPECT_FALSE(page->control(id).visible) << id;
    EXPECT_FALSE(page->save_button_visible());

    // Showing the trim fields reveals the hidden group and the save button, but it leaves both
    // protection boxes disabled.
    page->ShowTrimFields(true);
    EXPECT_TRUE(page->control(p.trim_field).visible);
    EXPECT_TRUE(page->save_button_visible());
    EXPECT_FALSE(page->control(p.inf).enabled) << "leaving trim mode never unlocks protection";
    EXPECT_FALSE(page->control(p.main).enabled) << "leaving trim mode never unlocks protection";
  }
}

// CFG0 bit 1 sets the information-block box, a clear bit 0 the main-block box.
TEST_F(ProtectedPagesTest, ProductionFileUserByteSetsTheProtectionBoxes) {
  struct Case {
    std::uint8_t cfg0;
    bool inf;
    bool main;
    const char* label;
  };
  for (const ProtectedPage& p : Pages()) {
    SCOPED_TRACE(p.name);
    const auto page = p.make();
    page->Initialise(parameters_, p.IC_type, common::text::Language::kChinese);
    // CFG5 is recorded so the test can show that applying the file byte touches nothing else.
    const std::uint8_t cfg5 = page->byte(5);
    // The cases run in sequence on one page, so each must fully overwrite the previous boxes. 0xFE
    // has bit 1 set and bit 0 clear, which checks both boxes, while 0x01 checks neither.
    for (const Case& c : {Case{0x00, false, true, "CFG_0 = 0x00"}, Case{0x01, false, false, "CFG_0 = 0x01"},
                          Case{0x02, true, true, "CFG_0 = 0x02"}, Case{0xFE, true, true, "CFG_0 = 0xfe"},
                          Case{0xFF, true, false, "CFG_0 = 0xff"}}) {
      // The byte is kept exactly as given and appears in the CFG_ label form.
      page->ApplyFileConfig(c.cfg0);
      EXPECT_EQ(page->ProductionFileByte(), c.cfg0);
      EXPECT_EQ(page->control(p.inf).checked, c.inf) << int{c.cfg0};
      EXPECT_EQ(page->control(p.main).checked, c.main) << int{c.cfg0};
      EXPECT_EQ(page->label(0), c.label);
      EXPECT_FALSE(page->control(p.inf).enabled);
      EXPECT_FALSE(page->control(p.main).enabled);
    }
    EXPECT_EQ(page->byte(5), cfg5) << "the file carries only CFG0";
  }
}

}  // namespace
}  // namespace workstation::chippages
