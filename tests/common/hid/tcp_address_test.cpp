/*
 * Checks ParseHostPort, FormatHostPort, ParseTcpPath and TcpPath. A port must be decimal digits
 * from 0 to 65535, an IPv6 host must stand in brackets, and an empty host or port is refused.
 * Formatting an accepted address gives back the exact text, and every refusal quotes the text in
 * its error.
 */
#include "common/hid/tcp/tcp_address.h"

#include <gtest/gtest.h>

namespace common::hid {
namespace {

struct AddressCase {
  const char* text;
  std::optional<TcpAddress> expected;  // nullopt: refused
};

void PrintTo(const AddressCase& address_case, std::ostream* out) { *out << '"' << address_case.text << '"'; }

class ParseHostPortTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ParseHostPortTest, ReadsHostAndPortOrExplains) {
  std::string error;
  const auto address = ParseHostPort(GetParam().text, error);
  EXPECT_EQ(address, GetParam().expected);
  if (address) {
    EXPECT_EQ(FormatHostPort(*address), GetParam().text) << "formatting is the parser's inverse";
  } else {
    EXPECT_NE(error.find(GetParam().text), std::string::npos) << "the error quotes the text: " << error;
  }
}

// An IPv6 host without brackets ("::1:80"), a bracket that is not closed or not followed by a
// colon, and empty brackets are all refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ParseHostPortTest,
    ::testing::Values(AddressCase{"127.0.0.1:5000", TcpAddress{"127.0.0.1", 5000}},
                      AddressCase{"localhost:65535", TcpAddress{"localhost", 65535}},
                      AddressCase{"0.0.0.0:0", TcpAddress{"0.0.0.0", 0}},  // listen on any free port
                      AddressCase{"[::1]:80", TcpAddress{"::1", 80}}, AddressCase{"localhost", std::nullopt},
                      AddressCase{":5000", std::nullopt}, AddressCase{"host:", std::nullopt},
                      AddressCase{"host:65536", std::nullopt}, AddressCase{"host:123456", std::nullopt},
                      AddressCase{"host:-1", std::nullopt}, AddressCase{"host:50x", std::nullopt},
                      AddressCase{"::1:80", std::nullopt}, AddressCase{"[::1]80", std::nullopt},
                      AddressCase{"[::1:80", std::nullopt}, AddressCase{"[]:80", std::nullopt}));

TEST(ParseTcpPath, NeedsThePrefixAndARealPort) {
  std::string error;
  EXPECT_EQ(ParseTcpPath("tcp:127.0.0.1:5000", error), (TcpAddress{"127.0.0.1", 5000}));
  // The brackets come back around an IPv6 host.
  EXPECT_EQ(TcpPath({"::1", 7}), "tcp:[::1]:7");

  // Beyond what ParseHostPort checks, the "tcp:" prefix is required and port 0 is refused.
  for (const char* refused : {"127.0.0.1:5000", "udp:127.0.0.1:5000", "tcp:127.0.0.1:0", "tcp:127.0.0.1", "tcp:"}) {
    error.clear();
    EXPECT_EQ(ParseTcpPath(refused, error), std::nullopt) << refused;
    EXPECT_NE(error.find(refused), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace common::hid
