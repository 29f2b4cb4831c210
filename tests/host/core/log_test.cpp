#include <gtest/gtest.h>

#include <string>

#include "host/core/log.h"

namespace host_test {
using namespace host;

// A full log drops its oldest lines and keeps the newest, in order.
TEST(Log, AFullLogKeepsItsNewestLinesInOrder) {
  Log log;
  log.set_capacity(10);
  for (int i = 0; i < 95; ++i) log.info(std::to_string(i));
  const auto& kept = log.entries();
  ASSERT_LE(kept.size(), 10u);
  ASSERT_GE(kept.size(), 9u);
  EXPECT_EQ(kept.back().text, "94");
  for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(std::stoi(kept[i].text), std::stoi(kept[i - 1].text) + 1);
  EXPECT_FALSE(log.contains("84"));
}

}  // namespace host_test
