/*
 * Stores records in binary streams, either in sequence behind a length prefix or at places
 * computed from a record number. Sequential writes return nothing; a failure stays in the stream
 * until Flush reports it, so Flush has to come before Rewind, which clears it.
 */
#include "platform/binary_file.h"

#include <cstdint>
#include <utility>

#include "platform/output_file.h"

namespace dovrel {

BinaryFile::BinaryFile(std::fstream stream, std::string name)
    : stream_(std::move(stream)), name_(std::move(name)) {}

void BinaryFile::WriteBytes(std::span<const std::byte> record) {
  const auto length = static_cast<std::int32_t>(record.size());
  stream_.write(reinterpret_cast<const char*>(&length), sizeof length);
  stream_.write(reinterpret_cast<const char*>(record.data()), length);
}

bool BinaryFile::ReadBytes(std::span<std::byte> record) {
  std::int32_t length = 0;
  stream_.read(reinterpret_cast<char*>(&length), sizeof length);
  // A record of another length is refused with its prefix already consumed, so reading can go on
  // only after a rewind.
  return stream_ && length == std::ssize(record) &&
         stream_.read(reinterpret_cast<char*>(record.data()), length);
}

bool BinaryFile::Flush(Screen& screen) {
  if (stream_.flush()) return true;
  ReportWriteError(name_, screen);
  return false;
}

void BinaryFile::Rewind() {
  stream_.clear();
  stream_.seekg(0);
}

DirectFile::DirectFile(std::fstream stream, int record_length, char padding)
    : stream_(std::move(stream)), record_length_(record_length), padding_(padding) {}

bool DirectFile::Write(int number, std::string_view record) {
  if (std::ssize(record) > record_length_) return false;
  MoveTo(number);
  stream_ << record << std::string(record_length_ - record.size(), padding_);
  return !stream_.flush().fail();
}

bool DirectFile::Read(int number, std::string& record) {
  MoveTo(number);
  record.resize(record_length_);
  return !stream_.read(record.data(), record_length_).fail();
}

void DirectFile::MoveTo(int number) {
  // A seek has no effect on a failed stream, so an earlier read past the end must be cleared
  // first. With a length of 80, record 3 starts at (3 - 1) * 80 = 160.
  stream_.clear();
  stream_.seekg((std::streamoff{number} - 1) * record_length_);
}

}  // namespace dovrel
