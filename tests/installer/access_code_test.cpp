/*
 * Checks the access code and the profile beside the program. A code matches only when it equals
 * the expected one exactly, case included. The profile's [User] entry makes a power user only with
 * that exact code, and a missing profile gives the vendor Custom and no power user.
 */
#include "installer/core/access_code.h"

#include <gtest/gtest.h>

#include "installer/core/program_profile.h"
#include "tests/support/temp_dir.h"

namespace installer::core {
namespace {

TEST(AccessCode, OnlyTheWholeCodeInItsCaseMatches) {
  EXPECT_EQ(BuiltAccessCode(), "BuildRole7316") << "the build's default";
  struct Case {
    const char* given;
    bool matches;
  };
  // Each near miss differs in just one way: case, a digit dropped or added, a trailing space,
  // nothing at all, or one changed character at the end or the start.
  for (const Case& c : {Case{"BuildRole7316", true}, Case{"buildrole7316", false}, Case{"BuildRole731", false},
                        Case{"BuildRole73166", false}, Case{"BuildRole7316 ", false}, Case{"", false},
                        Case{"BuildRole7317", false}, Case{"CuildRole7316", false}}) {
    EXPECT_EQ(MatchesAccessCode(c.given, "BuildRole7316"), c.matches) << c.given;
  }
}

TEST(ProgramProfile, VendorAndPowerUserComeFromTheProfileBesideTheExecutable) {
  EXPECT_EQ(ProgramProfilePath("/opt/parcelor/parcelor-cli"), "/opt/parcelor/parcelor-cli.ini");
  EXPECT_EQ(ProgramProfilePath("C:/Tools/Parcelor.exe"), "C:/Tools/Parcelor.ini");

  test_support::TempDir dir;
  const common::ini::PrivateProfile missing(dir / "none.ini");
  EXPECT_EQ(ReadVendor(missing), "Custom");
  EXPECT_FALSE(IsPowerUser(missing, "BuildRole7316"));

  const common::ini::PrivateProfile set(
      dir.Write("p.ini", "[Custom]\r\nVender=Acme\r\n[User]\r\nUser=BuildRole7316\r\n"));
  EXPECT_EQ(ReadVendor(set), "Acme");
  EXPECT_TRUE(IsPowerUser(set, "BuildRole7316"));
  EXPECT_FALSE(IsPowerUser(set, "AnotherCode"));

  const common::ini::PrivateProfile wrong_case(dir.Write("q.ini", "[User]\r\nUser=buildrole7316\r\n"));
  EXPECT_FALSE(IsPowerUser(wrong_case, "BuildRole7316"));
}

}  // namespace
}  // namespace installer::core
