// This process's memory as the kernel reports it, for the tests that bound
// what a load may cost.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace testsupport {

// A line of /proc/self/status in KiB (VmRSS, VmHWM, VmSize); -1 when absent.
// Writing "5" to /proc/self/clear_refs starts VmHWM again from VmRSS.
inline int64_t StatusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  const std::string k = std::string(key) + ":";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(k, 0) == 0) return std::stoll(line.substr(k.size()));
  return -1;
}

}  // namespace testsupport
