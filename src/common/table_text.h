// The texts of the generated tables, held as places in one block of texts instead of pointers.
// The program is position independent, so every pointer in a table is relocated, that is
// written, when it starts, and the pages of the table become the process's own. A table of
// these places needs no relocation: it stays read-only and shared, and is read only when used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

namespace lh {

// A text of Block: size bytes from offset. Reads as a std::string_view.
template <const char* Block>
class BlockText {
 public:
  constexpr BlockText() = default;
  constexpr BlockText(std::uint32_t offset, std::uint32_t size) : offset_(offset), size_(size) {}

  std::string_view view() const { return {Block + offset_, size_}; }
  operator std::string_view() const { return view(); }

  // What readers of the tables ask of a text.
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  char operator[](std::size_t i) const { return view()[i]; }
  char front() const { return view().front(); }
  char back() const { return view().back(); }
  bool starts_with(std::string_view s) const { return view().starts_with(s); }
  bool ends_with(std::string_view s) const { return view().ends_with(s); }
  std::size_t find(std::string_view s, std::size_t from = 0) const { return view().find(s, from); }
  std::size_t find(char c, std::size_t from = 0) const { return view().find(c, from); }
  std::string_view substr(std::size_t from, std::size_t n = std::string_view::npos) const {
    return view().substr(from, n);
  }

  friend bool operator==(BlockText a, std::string_view b) { return a.view() == b; }
  template <class Stream>
  friend Stream& operator<<(Stream& out, BlockText t) {
    out << t.view();
    return out;
  }

 private:
  std::uint32_t offset_ = 0;
  std::uint32_t size_ = 0;
};

// A list of texts: count entries of Entries from first.
template <class Text, const Text* Entries>
class BlockList {
 public:
  constexpr BlockList() = default;
  constexpr BlockList(std::uint32_t first, std::uint32_t count) : first_(first), count_(count) {}

  const Text* begin() const { return Entries + first_; }
  const Text* end() const { return begin() + count_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Text& operator[](std::size_t i) const { return begin()[i]; }
  const Text& front() const { return begin()[0]; }
  const Text& back() const { return begin()[count_ - 1]; }

 private:
  std::uint32_t first_ = 0;
  std::uint32_t count_ = 0;
};

// The texts of a row or a list as views, to compare them with others.
template <class Texts>
std::vector<std::string_view> texts(const Texts& row) {
  return std::vector<std::string_view>(std::begin(row), std::end(row));
}

}  // namespace lh
