#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "platform/record_writer.h"

namespace dovrel {

/// A text file that is being written.
class OutputFile : public RecordWriter {
 public:
  /// `stream` is open on the file `name`, or on a `draft` that is to take the file's place.
  OutputFile(std::unique_ptr<std::ofstream> stream, std::string name, std::string draft,
             Screen& screen);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Discards a draft that was never closed, which leaves the old file whole.
  ~OutputFile();

  [[nodiscard]] const std::string& Name() const { return name_; }

  /// Finishes the file. False, after a message, when any of it could not be written.
  [[nodiscard]] bool Close();

 private:
  std::unique_ptr<std::ofstream> stream_;
  std::string name_;
  std::string draft_;
  Screen& screen_;
};

void ReportWriteError(const std::string& name, Screen& screen);

}  // namespace dovrel
