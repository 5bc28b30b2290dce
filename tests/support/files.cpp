/*
 * Gives tests a scratch directory, and reads, writes and compares the text files in it. Scratch
 * makes its new directory the current one, so relative names refer to it until the destructor
 * returns to the previous one. The table readers turn lines into rows through Numbers, and the
 * comparisons work on those rows.
 */
#include "support/files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dovrel::test {

namespace fs = std::filesystem;

Scratch::Scratch() : previous_(fs::current_path()) {
  std::string name = fs::temp_directory_path() / "dovrel-XXXXXX";
  // mkdtemp writes the name it has chosen over the X's, so it needs a buffer that it may change.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create " + name);
  path_ = name;
  fs::current_path(path_);
}

// Leaves the directory before removing it. The error codes keep both calls from throwing out of a
// destructor.
Scratch::~Scratch() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

fs::path SourcePath(std::string_view relative) { return fs::path(DOVREL_SOURCE_DIR) / relative; }

void CopyFilesOf(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) WriteFile(entry.path().filename(), ReadFile(entry.path()));
  }
}

void WriteFile(const fs::path& name, std::string_view text) { std::ofstream(name) << text; }

std::string ReadFile(const fs::path& name) {
  std::ostringstream text;
  text << std::ifstream(name).rdbuf();
  return text.str();
}

void EditFile(const fs::path& name, std::string_view from, std::string_view to) {
  std::string text = ReadFile(name);
  // When `from` is not found, replace throws before WriteFile opens the file, which so keeps its
  // text.
  WriteFile(name, text.replace(text.find(from), from.size(), to));
}

Row Numbers(const std::string& text) {
  std::istringstream in(text);
  Row row;
  for (double value = 0; in >> value;) row.push_back(value);
  return row;
}

Row NumbersAfter(const std::string& text, std::string_view label) {
  // A missing label makes the first substr throw. The label is cut off before the line is read, so
  // digits in it do not count.
  const std::string rest = text.substr(text.find(label)).substr(label.size());
  return Numbers(rest.substr(0, rest.find('\n')));
}

std::vector<Row> ReadSeries(const fs::path& name) {
  std::ifstream in(name);
  std::vector<Row> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) rows.push_back(Numbers(line));
  return rows;
}

double Largest(const std::vector<Row>& table) {
  double largest = 0;
  for (const Row& row : table) {
    for (std::size_t i = 1; i < row.size(); ++i) largest = std::max(largest, std::abs(row[i]));
  }
  return largest;
}

double LargestDifference(const Row& a, const Row& b) {
  if (a.size() != b.size()) throw std::runtime_error("rows of different lengths");
  double largest = 0;
  for (std::size_t i = 1; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

double LargestDifference(const std::vector<Row>& a, const std::vector<Row>& b) {
  if (a.size() != b.size()) throw std::runtime_error("tables of different lengths");
  double largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    largest = std::max(largest, LargestDifference(a[i], b[i]));
  }
  return largest;
}

std::vector<std::vector<RestartRow>> ReadRestart(const fs::path& name) {
  std::ifstream in(name);
  std::vector<std::vector<RestartRow>> channels;
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with("/Locations")) channels.emplace_back();
    const Row row = Numbers(line);
    // Only lines of exactly three numbers are rows, and a "/Locations" line must come before the
    // first of them to open its channel.
    if (row.size() == 3) channels.back().push_back({row[0], row[1], row[2]});
  }
  return channels;
}

int CountOf(std::string_view text, std::string_view piece) {
  int count = 0;
  // The search resumes one character on, so overlapping pieces count: "aa" is twice in "aaa".
  for (auto at = text.find(piece); at != text.npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

}  // namespace dovrel::test
