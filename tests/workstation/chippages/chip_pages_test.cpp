// The sixteen pages as the operations see them: which page serves which
// chip, and the bytes each operation takes, from a fresh workstation.
#include "workstation/chippages/chip_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/support/temp_dir.h"
#include "workstation/chippages/page_layout.h"
#include "workstation/chippages/page_validation.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::chippages {
namespace {

// Interleaves each byte with its bitwise complement, cut to eight bits, so {1, 31} becomes {1,
// 0xFE, 31, 0xE0}; the expectations below use it for writes that send each word followed by its
// complement.
std::vector<std::uint8_t> WithComplements(std::initializer_list<int> bytes) {
  std::vector<std::uint8_t> out;
  for (const int b : bytes) {
    out.push_back(static_cast<std::uint8_t>(b));
    out.push_back(static_cast<std::uint8_t>(~b));
  }
  return out;
}

// Fixture whose constructor loads the configuration and trim pages of all fourteen chip types
// 0..13 from a Parameters.ini that does not exist yet, so each test starts from the pages'
// built-in defaults.
class ChipPagesTest : public ::testing::Test {
 protected:
  ChipPagesTest() {
    for (int type = 0; type <= 13; ++type) {
      pages_.Load(type, PageKind::kConfiguration, parameters_);
      pages_.Load(type, PageKind::kTrim, parameters_);
    }
  }
  // Reloads both pages of one type, so the bytes read next come from a fresh load of that type and
  // not from what earlier steps left on the pages.
  void LoadFor(int type) {
    pages_.Load(type, PageKind::kConfiguration, parameters_);
    pages_.Load(type, PageKind::kTrim, parameters_);
  }

  // Declared before parameters_ and pages_ because members are built in declaration order: the
  // directory must exist before the profile path is formed from it.
  test_support::TempDir dir_;
  common::ini::PrivateProfile parameters_{dir_ / "Parameters.ini"};
  // Built with type 0 selected; the constructor body then loads every type 0..13 on top.
  ChipPages pages_{parameters_, 0};
};

TEST_F(ChipPagesTest, EachChipGetsThePagesTheCatalogueNames) {
  // Compares each catalogue entry's pages with those its family names, by class name and dialog
  // id, so a chip wired to another family's page fails here.
  for (const shell::ChipEntry& chip : shell::ChipCatalogue()) {
    ASSERT_NE(pages_.Page(chip.IC_type, PageKind::kConfiguration), nullptr);
    EXPECT_EQ(pages_.Page(chip.IC_type, PageKind::kConfiguration)->model().class_name,
              shell::FamilyOf(chip.family).config_page.class_name);
    EXPECT_EQ(pages_.Page(chip.IC_type, PageKind::kConfiguration)->model().dialog_id,
              shell::FamilyOf(chip.family).config_page.dialog_id);
    EXPECT_EQ(pages_.Page(chip.IC_type, PageKind::kTrim)->model().class_name,
              shell::FamilyOf(chip.family).trim_page.class_name);
    EXPECT_EQ(pages_.Page(chip.IC_type, PageKind::kTrim)->model().dialog_id,
              shell::FamilyOf(chip.family).trim_page.dialog_id);
  }
  // Types outside 0..13 get no page and an empty write, both for 14 just past the last type and
  // for -1.
  EXPECT_EQ(pages_.Page(14, PageKind::kConfiguration), nullptr);
  EXPECT_EQ(pages_.Page(-1, PageKind::kTrim), nullptr);
  EXPECT_TRUE(pages_.ConfigWordWrite(14).empty());
}

TEST_F(ChipPagesTest, OperationByteCountsPerChip) {
  struct Row {
    int type;
    std::size_t config_write, second_step, trim_write, production;
  };
  // Columns are the sizes of configuration write, second step, trim write and production bytes.
  // Types 10 to 13 send each configuration word with its complement (22 = 11 words, 50 = 25
  // words); 15 for types 8 and 9 is CFG0 alone plus seven paired words; type 0 has no
  // configuration write but two production bytes, and types 10 to 12 have none.
  for (const Row& row :
       {Row{0, 0, 0, 3, 2}, Row{1, 7, 0, 4, 1}, Row{2, 9, 0, 5, 1}, Row{3, 10, 0, 5, 1}, Row{4, 10, 0, 5, 1},
        Row{5, 9, 0, 5, 1}, Row{6, 10, 0, 5, 1}, Row{7, 9, 0, 5, 1}, Row{8, 15, 0, 8, 1}, Row{9, 15, 0, 8, 1},
        Row{10, 22, 3, 11, 0}, Row{11, 22, 3, 11, 0}, Row{12, 22, 3, 11, 0}, Row{13, 50, 2, 38, 1}}) {
    LoadFor(row.type);
    EXPECT_EQ(pages_.ConfigWordWrite(row.type).size(), row.config_write) << row.type;
    EXPECT_EQ(pages_.ConfigWordSecondStep(row.type).size(), row.second_step) << row.type;
    EXPECT_EQ(pages_.TrimWordWrite(row.type).size(), row.trim_write) << row.type;
    EXPECT_EQ(pages_.ProductionFileBytes(row.type).size(), row.production) << row.type;
  }
}

TEST_F(ChipPagesTest, DefaultBytesTheWritesSend) {
  // Type 13 is still as the fixture loaded it, so no LoadFor is needed; the 25 words give the 50
  // bytes of the table.
  EXPECT_EQ(pages_.ConfigWordWrite(13), WithComplements({1,   31,  63,  201, 45,  255, 63,  100, 127, 15, 255, 7, 3,
                                                         255, 255, 255, 3,   255, 255, 255, 34,  106, 40, 24,  0}));
  EXPECT_EQ(pages_.ConfigWordSecondStep(13), (std::vector<std::uint8_t>{0xFF, 0xFF}));
  LoadFor(11);
  EXPECT_EQ(pages_.ConfigWordWrite(11), WithComplements({127, 127, 255, 13, 78, 255, 255, 255, 255, 100, 239}));
  EXPECT_EQ(pages_.ConfigWordSecondStep(11), (std::vector<std::uint8_t>{255, 255, 255}));
  // The trim write of type 11 carries no complements, and its first five bytes equal the first
  // five configuration words.
  EXPECT_EQ(pages_.TrimWordWrite(11), (std::vector<std::uint8_t>{127, 127, 255, 13, 78, 63, 31, 24, 100, 255, 255}));
  EXPECT_EQ(pages_.ProductionFileBytes(0), (std::vector<std::uint8_t>{0x87, 0x0F})) << "CFG_1, then CFG_0";
  EXPECT_EQ(pages_.ProductionFileBytes(1), (std::vector<std::uint8_t>{0xEA}));
  // With no read-back bytes, type 1's configuration stage is its production byte 0xEA, and type
  // 12's stage is empty.
  EXPECT_EQ(pages_.ConfigStage(1, {}), (std::vector<std::uint8_t>{0xEA}));
  EXPECT_TRUE(pages_.ConfigStage(12, {}).empty());
}

TEST_F(ChipPagesTest, Zq3120LockKeepsTheChipsWordsInTheConfigurationStage) {
  // The third read-back byte 0x55 differs from what the page holds, so the result shows which
  // bytes the stage takes from the chip.
  const std::uint8_t read_back[] = {0x0E, 0x87, 0x55};
  // While 1053 stays checked the stage keeps the chip's first word 0x0E instead of the page's
  // CFG_0 0x0F; the third byte is 0x07 here and below, never the read-back 0x55.
  EXPECT_EQ(pages_.ConfigStage(0, read_back), (std::vector<std::uint8_t>{0x0E, 0x87, 0x07})) << "locked by default";
  // Unchecking 1053 releases the lock, so the stage's first byte becomes the page's own 0x0F.
  pages_.Page(0, PageKind::kConfiguration)->Check(1053, false);
  EXPECT_EQ(pages_.ConfigStage(0, read_back), (std::vector<std::uint8_t>{0x0F, 0x87, 0x07}));
}

// The pages as the window creates them, whichever chip is selected then:
// each configuration page shows only its CFG0 group, and the boxes the page
// never lets a user change are disabled for good.
TEST_F(ChipPagesTest, CreationInitialisesEveryPageWithTheSelectedChip) {
  // Types 10 to 13 have no such boxes; their locked lists are empty.
  struct Case {
    int type;
    std::vector<int> locked;  // disabled, whatever trim mode does
  };
  for (const Case& c :
       {Case{0, {1030, 1031, 1034, 1035, 1036, 1037}}, Case{1, {1063}}, Case{2, {1092, 1097}}, Case{3, {1190, 1191}},
        Case{4, {1190, 1191}}, Case{5, {1271, 1272}}, Case{6, {1190, 1191}}, Case{7, {1271, 1272}},
        Case{8, {1363, 1364}}, Case{9, {1363, 1364}}, Case{10, {}}, Case{11, {}}, Case{12, {}}, Case{13, {}}}) {
    SCOPED_TRACE(c.type);
    // A separate ChipPages built with c.type selected, so the check covers what construction sets
    // up rather than what the fixture loaded.
    ChipPages pages(parameters_, c.type);
    ChipPage& page = *pages.Page(c.type, PageKind::kConfiguration);
    EXPECT_FALSE(page.save_button_visible());
    for (const ControlModel& control : page.model().controls)
      EXPECT_EQ(page.control(control.id).visible, !control.trim_field) << control.id;
    for (const int id : c.locked) EXPECT_FALSE(page.control(id).enabled) << id;

    // Leaving trim mode shows the trim-derived fields (never those of the
    // MCU04 page) and unlocks nothing.
    pages.Load(c.type, PageKind::kConfiguration, parameters_);
    page.ShowTrimFields(true);
    // False only for type 13, where the save button and the trim-field controls stay hidden after
    // ShowTrimFields(true).
    const bool shown = c.type != 13;
    EXPECT_EQ(page.save_button_visible(), shown);
    for (const ControlModel& control : page.model().controls)
      EXPECT_EQ(page.control(control.id).visible, shown || !control.trim_field) << control.id;
    for (const int id : c.locked) EXPECT_FALSE(page.control(id).enabled) << id;
  }
}

TEST_F(ChipPagesTest, CreationLoadsThePagesForTheSelectedChip) {
  // Construction with type 4 loads that chip's pages with no Load call: both titles and the
  // ten-byte configuration write already belong to type 4.
  ChipPages zq3160(parameters_, 4);
  EXPECT_EQ(zq3160.Page(4, PageKind::kConfiguration)->title(), "ZQ3160配置字界面");
  EXPECT_EQ(zq3160.Page(4, PageKind::kTrim)->title(), "ZQ3160修调界面");
  EXPECT_EQ(zq3160.ConfigWordWrite(4),
            (std::vector<std::uint8_t>{0x03, 0x3F, 0x1F, 0x1F, 0xFE, 0x07, 0xFF, 0xFF, 0xFF, 0xFF}));

  // These two trim pages load when trim mode is entered or they are shown.
  ChipPages zq3106(parameters_, 7);
  EXPECT_EQ(zq3106.Page(7, PageKind::kConfiguration)->title(), "ZQ3106配置字界面");
  EXPECT_EQ(zq3106.Page(7, PageKind::kTrim)->title(), "ZQ3106修调界面") << "the resource title";
  // Type 7's trim page is not loaded yet, so its write is five zero bytes, the trim write size the
  // table gives for type 7.
  EXPECT_EQ(zq3106.TrimWordWrite(7), (std::vector<std::uint8_t>(5, 0)));
  ChipPages mcu01(parameters_, 9);
  EXPECT_EQ(mcu01.Page(9, PageKind::kConfiguration)->title(), "ZQ4802AM16配置字界面");
  // Before loading, type 9's trim page carries this title, not the one MCU01's LoadSettings sets
  // for type 9.
  EXPECT_EQ(mcu01.Page(9, PageKind::kTrim)->title(), "ZQ4802AX修调界面");
  mcu01.Load(9, PageKind::kTrim, parameters_);
  // After the explicit Load the write equals MCU01's trim defaults for type 9, whose second byte
  // 0x7E differs from type 8's 0x7F.
  EXPECT_EQ(mcu01.TrimWordWrite(9), (std::vector<std::uint8_t>{31, 0x7E, 0x3F, 11, 255, 45, 42, 0x18}));
}

// Every page of every chip, with the bindings of the type it was loaded for.
TEST_F(ChipPagesTest, EveryPageModelIsValid) {
  // A set, so a page class shared by several chip types counts once; sixteen distinct classes are
  // expected at the end.
  std::set<std::string> validated;
  for (const shell::ChipEntry& chip : shell::ChipCatalogue()) {
    LoadFor(chip.IC_type);
    for (const PageKind kind : {PageKind::kConfiguration, PageKind::kTrim}) {
      const ChipPage& page = *pages_.Page(chip.IC_type, kind);
      SCOPED_TRACE(page.model().class_name + " for " + std::to_string(chip.IC_type));
      // ValidatePage returns one message per problem, so an empty vector means the model passed
      // every check.
      EXPECT_EQ(ValidatePage(page.model()), std::vector<std::string>{});
      EXPECT_FALSE(page.model().load.empty());
      for (const ControlModel& control : page.model().controls) {
        // After LoadFor, a list filled on load must hold one entry per choice in the model.
        if (control.filled_on_load) {
          EXPECT_EQ(page.control(control.id).entries.size(), control.choices.size()) << control.id;
        }
      }
      validated.insert(page.model().class_name);
    }
  }
  EXPECT_EQ(validated.size(), 16u);
}

// A window lays every page out by the bytes its controls write.
TEST_F(ChipPagesTest, PagesGroupTheirControlsByTheByteTheyWrite) {
  struct Case {
    int IC_type;
    PageKind kind;
    std::vector<ByteGroup> groups;
  };
  // Each group pairs a byte index with the ids of the controls writing it, in order; type 1's trim
  // page has two controls sharing each of bytes 2 and 3.
  const Case cases[] = {
      // The lock box writes no byte itself: it joins the group before it, CFG2's.
      {0,
       PageKind::kConfiguration,
       {{0, {1030, 1031}}, {1, {1034, 1035, 1036, 1037}}, {2, {1044, 1045, 1046, 1047, 1053}}}},
      {1, PageKind::kTrim, {{0, {1142}}, {1, {1143}}, {2, {1144, 1145}}, {3, {1146, 1147}}}},
  };
  for (const Case& c : cases) {
    const auto groups = GroupByByte(pages_.Page(c.IC_type, c.kind)->model());
    ASSERT_EQ(groups.size(), c.groups.size()) << c.IC_type;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].byte, c.groups[i].byte);
      EXPECT_EQ(groups[i].control_ids, c.groups[i].control_ids) << c.IC_type << " byte " << i;
    }
  }
  // Every control of every page lands in exactly one group.
  for (int type = 0; type <= 13; ++type) {
    for (const PageKind kind : {PageKind::kConfiguration, PageKind::kTrim}) {
      const PageModel& model = pages_.Page(type, kind)->model();
      // Multisets rather than sets, so an id placed in two groups or listed twice makes the counts
      // differ and the comparison fail.
      std::multiset<int> grouped;
      for (const ByteGroup& group : GroupByByte(model))
        grouped.insert(group.control_ids.begin(), group.control_ids.end());
      std::multiset<int> ids;
      for (const ControlModel& control : model.controls) ids.insert(control.id);
      EXPECT_EQ(grouped, ids) << model.class_name;
    }
  }
}

TEST(PageValidation, FindsTheSlipsOfAFamilyTable) {
  const auto valid = [] {
    // The valid model has two bytes labelled with ids 20 and 21, a two-choice combo writing byte
    // 0, a check box whose unchecked and checked choices write byte 1, an edit on byte 1 with
    // shift 4, and load bindings of each source kind, the last reading byte 1 directly.
    PageModel model{.class_name = "CTest", .dialog_id = 1, .title = "t", .title_id = 10};
    model.save_button_id = 11;
    model.bytes = {{"CFG0", 20, "CFG_0 = 0x%02x", "CFG_0 = 0x%02x"}, {"CFG1", 21, "CFG_1 = 0x%02x", "CFG_1 = 0x%02x"}};
    model.controls = {
        {30, ControlKind::kCombo, "list", {"a", "b"}, {{{0, 0x03, 0x00}}, {{0, 0x03, 0x01}}}},
        {31, ControlKind::kCheck, "box", {}, {{{1, 0x01, 0x00}}, {{1, 0x01, 0x01}}}},
        {32, ControlKind::kEdit, "edit", {}, {}, EditRule{1, 0x0F, 4}},
    };
    model.load = {{{"S", "list", 0}, Binding::Source::kSelection, 30},
                  {{"S", "box", 0}, Binding::Source::kCheck, 31},
                  {{"S", "edit", 0}, Binding::Source::kEditValue, 32},
                  {{"S", "cfg1", 0}, Binding::Source::kByte, 1}};
    // Save copies load, so a slip put into either list is the only fault in the model.
    model.save = model.load;
    return model;
  };
  EXPECT_EQ(ValidatePage(valid()), std::vector<std::string>{});

  struct Case {
    const char* slip;
    std::function<void(PageModel&)> make;
    const char* found;
  };
  // Each case changes one field of a fresh valid model; found is a fragment of the expected
  // message, e.g. load[3].target = 2 names a byte index past the two bytes 0 and 1.
  for (const Case& c : std::initializer_list<Case>{
           {"a byte key beyond the bytes", [](PageModel& m) { m.load[3].target = 2; }, "names byte 2"},
           {"a key for no control", [](PageModel& m) { m.save[0].target = 99; }, "names no control (99)"},
           {"a check state read into a list", [](PageModel& m) { m.load[1].target = 30; },
            "is read as a check box but 30 is a combo box"},
           {"a choice writing past the last byte", [](PageModel& m) { m.controls[0].choices[1][0].byte = 2; },
            "writes byte 2"},
           {"an edit past the last byte", [](PageModel& m) { m.controls[2].edit->byte = -1; }, "edits byte -1"},
           {"an edit shifted out of its byte", [](PageModel& m) { m.controls[2].edit->shift = 5; },
            "shifts its value out of the byte"},
           {"a control id used twice", [](PageModel& m) { m.controls.push_back(m.controls[0]); }, "id 30 is both"},
           {"a label id used twice", [](PageModel& m) { m.bytes[1].label_id = 20; }, "id 20 is both"},
           {"a label on a control's id", [](PageModel& m) { m.bytes[0].label_id = 32; }, "id 32 is both"},
           {"a list with a choice too few", [](PageModel& m) { m.controls[0].choices.pop_back(); },
            "has 2 entries and 1 choices"},
           {"a check box with one choice", [](PageModel& m) { m.controls[1].choices.pop_back(); },
            "has 1 choices, not unchecked and checked"},
           {"a list filled on load that starts full", [](PageModel& m) { m.controls[0].filled_on_load = true; },
            "is filled on load"},
       }) {
    PageModel model = valid();
    c.make(model);
    const auto problems = ValidatePage(model);
    // Exactly one problem: a second message would mean one slip tripped two checks.
    ASSERT_EQ(problems.size(), 1u) << c.slip;
    EXPECT_NE(problems[0].find(c.found), std::string::npos) << c.slip << ": " << problems[0];
    // rfind from position 0 can match only at the start, so each message must begin with the class
    // name and ": ".
    EXPECT_EQ(problems[0].rfind("CTest: ", 0), 0u) << problems[0];
  }
}

}  // namespace
}  // namespace workstation::chippages
