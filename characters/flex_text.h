#pragma once
// Text helpers of the flex format: numbers, their padding, and the
// substring searches the reader is built from. Nothing here depends on the
// host, so a fuzzer can build the reader on its own.
//
// Numbers always use a point as the decimal separator and never depend on
// the process's locale.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game::flex {

// A flex text that breaks the layout. what() is "file:line: message".
class FlexError : public std::runtime_error {
 public:
  FlexError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// A decimal number with optional sign, point and exponent, with blanks, tabs
// and carriage returns around it ignored. False for anything else, and for
// values outside the float range (infinities and NaN included).
bool parse_number(std::string_view text, float& out);

// The shortest text with at most 7 significant digits that stands for `v`
// ("0.25", "2.5", "1E-05", "1.677722E+07"). Non-finite values give "0".
std::string format_number(float v);

// Sample numbers are padded so that plain decimals show four places: a text
// of 1 character gets ".0000", of 3 "000", of 4 "00", of 5 "0". Whole
// numbers of two or more characters get ".0000" (padding them by length
// alone would change their value), and exponent forms are left as they are.
std::string addtrailingdecnums(std::string_view text);

// Blanks, tabs, carriage returns and line feeds removed from both ends.
std::string_view trim(std::string_view text);

// Start positions of `key` in `text`, without overlap, left to right.
std::vector<size_t> occurrences(std::string_view text, std::string_view key);

// One piece per occurrence of `key`, from that occurrence to the next one or
// to the end; text before the first occurrence is dropped. Pieces are
// [first, second) positions in `text`.
std::vector<std::pair<size_t, size_t>> chunk_at(std::string_view text, std::string_view key);

}  // namespace game::flex
