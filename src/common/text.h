// Text helpers: the model keeps UTF-8 strings and counts characters as code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// Number of code points in a UTF-8 text (malformed bytes count as one each).
std::size_t codePointCount(std::string_view text);

// The first `count` code points of a UTF-8 text (all of it when shorter).
std::string leftChars(std::string_view text, std::size_t count);

// The code points of a UTF-8 text; a malformed byte stands as U+FFFD.
std::u32string codePoints(std::string_view text);

// Lines joined by CR LF, without a line break after the last one.
std::string joinLines(const std::vector<std::string_view>& lines);

}  // namespace lh
