/*
 * Closes a written file and, where it was written as a draft, renames it into place only once the
 * stream has closed without failure.
 */
#include "platform/output_file.h"

#include <cstdio>
#include <utility>

namespace dovrel {

// The base binds to the stream object before the pointer moves; the object itself stays put, so
// that reference remains valid.
OutputFile::OutputFile(std::unique_ptr<std::ofstream> stream, std::string name, std::string draft,
                       Screen& screen)
    : RecordWriter(*stream),
      stream_(std::move(stream)),
      name_(std::move(name)),
      draft_(std::move(draft)),
      screen_(screen) {}

OutputFile::~OutputFile() {
  if (!draft_.empty()) std::remove(draft_.c_str());
}

bool OutputFile::Close() {
  stream_->close();
  if (stream_->fail() || (!draft_.empty() && std::rename(draft_.c_str(), name_.c_str()) != 0)) {
    ReportWriteError(name_, screen_);
    return false;
  }
  // With no draft name left, the destructor removes nothing. After a failure the name stays, and
  // the draft is deleted.
  draft_.clear();
  return true;
}

void ReportWriteError(const std::string& name, Screen& screen) {
  screen.Line(" ####Error writing ", name, ": not all of it could be written. Is the disk full?");
}

}  // namespace dovrel
