#pragma once
// The input of the line-based fuzz targets: the bytes split at "\n", and numbers read from
// a line the way the input fields read them, with a default where a line is missing or wrong.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/NumberText.h"

inline std::vector<std::string> SplitLines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(data[i]);
  }
  return lines;
}

inline const std::string& LineAt(const std::vector<std::string>& lines, std::size_t index) {
  static const std::string none;
  return index < lines.size() ? lines[index] : none;
}

inline double FloatLine(const std::vector<std::string>& lines, std::size_t index, double otherwise) {
  double value = 0;
  return TryStrToFloat(LineAt(lines, index), value) ? value : otherwise;
}

inline std::int32_t IntLine(const std::vector<std::string>& lines, std::size_t index, std::int32_t otherwise) {
  std::int32_t value = 0;
  return TryStrToInt(LineAt(lines, index), value) ? value : otherwise;
}
