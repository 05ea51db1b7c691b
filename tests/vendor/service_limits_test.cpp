// The limits the service keeps against clients it cannot trust: how many users it
// remembers and which public addresses it will put into its answers.
#include <gtest/gtest.h>

#include <string>

#include "LogServiceAnswers.h"
#include "ServiceOptions.h"

namespace {

TEST(UserDirectory, RemembersAtMostItsCapForgettingTheOldestFirst) {
  vendor::UserDirectory users(3);
  const std::string first = users.userIdFor("guid-1");
  const std::string second = users.userIdFor("guid-2");
  users.userIdFor("guid-3");
  EXPECT_EQ(users.userIdFor("guid-1"), first);  // a known GUID is no new entry
  const std::string fourth = users.userIdFor("guid-4");
  EXPECT_EQ(users.size(), 3u);
  // guid-1 was first seen longest ago: gone, so it comes back as a new user.
  const std::string again = users.userIdFor("guid-1");
  EXPECT_NE(again, first);
  EXPECT_EQ(users.size(), 3u);
  EXPECT_EQ(users.userIdFor("guid-4"), fourth);
  EXPECT_NE(users.userIdFor("guid-2"), second);  // dropped when guid-1 came back
  for (int i = 0; i < 1000; ++i) users.userIdFor("flood-" + std::to_string(i));
  EXPECT_EQ(users.size(), 3u);
}

TEST(PublicBase, OnlyPlainHttpAddressesAreHandedOut) {
  for (const char* base : {"http://127.0.0.1:18080", "https://downloads.example.test",
                           "http://[::1]:8080", "https://example.test/service"}) {
    EXPECT_TRUE(vendor::isPublicBase(base)) << base;
  }
  for (const char* base :
       {"", "http://", "https:///x", "ftp://example.test", "example.test", "http://a b",
        "http://example.test/", "http://x'onclick='y", "http://x\"", "http://x<y>",
        "http://x\\y", "http://x?y=1", "http://x#y", "http://x\ny", "http://\xC3\xA9.test"}) {
    EXPECT_FALSE(vendor::isPublicBase(base)) << base;
  }
}

}  // namespace
