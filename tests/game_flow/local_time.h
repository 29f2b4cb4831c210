#pragma once
// A wall-clock instant given in local time, for the dated save names.
#include <chrono>
#include <ctime>

inline std::chrono::system_clock::time_point local_time(int y, int mo, int d, int hh, int mm, int ss) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = hh;
  t.tm_min = mm;
  t.tm_sec = ss;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}
