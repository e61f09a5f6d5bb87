// The outside programs the display tests call (xvfb-run, xdotool,
// ImageMagick and the like) and the logs their scripts write.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// Whether TOOL is a command on the PATH (a test skips without it).
inline bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The whole text of the file at PATH ("" when it cannot be read).
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of the file at PATH that start with PREFIX (a script's "step
// NAME ok|FAIL reason" lines).
inline std::vector<std::string> LinesStarting(const std::string& path, const std::string& prefix) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

}  // namespace testsupport
