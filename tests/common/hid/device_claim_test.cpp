// Claims on a device: one holder at a time, free again once released.
#include "common/hid/device_claim.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/hid/loopback_transport.h"

namespace common::hid {
namespace {

// A device path no other test run uses, so parallel runs do not meet.
std::string UniquePath() { return "/dev/hidraw-test-" + std::to_string(std::random_device{}()); }

// The lock file's claim holds across processes; a second open of the same
// lock file is as good as another process for flock and share modes.
TEST(DeviceClaim, TheLockFileAllowsOneHolderAtATime) {
  const std::string path = UniquePath();
  auto first = ClaimAcrossProcesses(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ClaimAcrossProcesses(path), nullptr) << "held by the first";
  EXPECT_NE(ClaimAcrossProcesses(path + "-other"), nullptr) << "another device is free";
  first.reset();
  EXPECT_NE(ClaimAcrossProcesses(path), nullptr) << "released";
}

TEST(DeviceClaim, LoopbackDevicesAreClaimedWithinTheTransport) {
  LoopbackTransport transport;
  auto first = transport.Claim("boot");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(transport.Claim("boot"), nullptr);
  EXPECT_NE(LoopbackTransport().Claim("boot"), nullptr) << "another transport's devices are its own";
  first.reset();
  EXPECT_NE(transport.Claim("boot"), nullptr);
}

}  // namespace
}  // namespace common::hid
