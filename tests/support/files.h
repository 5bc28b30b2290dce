#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel::test {

/// An empty working directory for as long as the object lives.
class Scratch {
 public:
  Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch();

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

/// A path in the source tree.
std::filesystem::path SourcePath(std::string_view relative);
/// Copies the files of a folder into the working directory.
void CopyFilesOf(const std::filesystem::path& folder);

void WriteFile(const std::filesystem::path& name, std::string_view text);
/// Empty when there is no such file.
std::string ReadFile(const std::filesystem::path& name);
/// Replaces the first `from` in a file; throws when there is none.
void EditFile(const std::filesystem::path& name, std::string_view from, std::string_view to);

using Row = std::vector<double>;

/// The leading numbers of a text.
Row Numbers(const std::string& text);
/// The numbers after the first `label` in a text, as far as the end of its line.
Row NumbersAfter(const std::string& text, std::string_view label);
/// The rows of a series table, without its heading.
std::vector<Row> ReadSeries(const std::filesystem::path& name);

// These pass over the first column, which holds the time. Rows or tables of unequal size throw.
double Largest(const std::vector<Row>& table);
double LargestDifference(const Row& a, const Row& b);
double LargestDifference(const std::vector<Row>& a, const std::vector<Row>& b);

struct RestartRow {
  double x, surface, flow;
};

/// The rows of each channel of a restart file.
std::vector<std::vector<RestartRow>> ReadRestart(
    const std::filesystem::path& name = "netrstrt.dat");

int CountOf(std::string_view text, std::string_view piece);

}  // namespace dovrel::test
