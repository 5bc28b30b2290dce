#pragma once

#include <cstddef>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "platform/record_writer.h"

namespace dovrel {

/// Sequential records of raw values. On disk each record follows its length in bytes.
class BinaryFile {
 public:
  BinaryFile(std::fstream stream, std::string name);

  template <class Value>
  void Write(std::span<Value> record) {
    WriteBytes(std::as_bytes(record));
  }

  /// False when there is no further whole record of that length.
  template <class Value>
  [[nodiscard]] bool Read(std::span<Value> record) {
    return ReadBytes(std::as_writable_bytes(record));
  }

  /// False, after a message, when a record could not be written.
  [[nodiscard]] bool Flush(Screen& screen);
  void Rewind();

 private:
  void WriteBytes(std::span<const std::byte> record);
  bool ReadBytes(std::span<std::byte> record);

  std::fstream stream_;
  std::string name_;
};

/// Records of one length, reached by their number, from 1.
class DirectFile {
 public:
  DirectFile(std::fstream stream, int record_length, char padding);

  [[nodiscard]] bool Write(int number, std::string_view record);
  [[nodiscard]] bool Read(int number, std::string& record);

 private:
  void MoveTo(int number);

  std::fstream stream_;
  int record_length_;
  char padding_;
};

}  // namespace dovrel
