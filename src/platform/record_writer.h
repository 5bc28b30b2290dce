#pragma once

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/real.h"

namespace dovrel {

/// Writes lines of text, in free or in fixed format, without allocating.
class RecordWriter {
 public:
  explicit RecordWriter(std::ostream& stream);

  /// Free format: one blank, then the items. Texts stand as they are; numbers are set off from
  /// their neighbours, and a Real is the shortest text that reads back to the same value.
  template <class... Items>
  void Line(const Items&... items) {
    BeginLine();
    (AppendItem(items), ...);
    EndRecord();
  }

  /// One free-format line for each text.
  template <class... Texts>
  void Lines(const Texts&... texts) {
    (Line(texts), ...);
  }

  /// Fixed format: exactly the fields.
  template <class... Fields>
  void Record(const Fields&... fields) {
    Put(fields...);
    EndRecord();
  }

  /// The leading fields of a record that a later `Record` finishes.
  template <class... Fields>
  void Put(const Fields&... fields) {
    ((every_number_fitted_ &= AppendField(record_, fields)), ...);
  }

  /// False once a fixed-format field has held asterisks or a value that is not finite.
  [[nodiscard]] bool EveryNumberFitted() const { return every_number_fitted_; }

 private:
  void BeginLine();
  void AppendItem(std::string_view text);
  void AppendItem(Real value);
  void AppendItem(std::integral auto value) { AppendInteger(static_cast<std::int64_t>(value)); }
  template <class Number>
  void AppendItem(std::span<Number> values) {
    for (const auto value : values) AppendItem(value);
  }
  void AppendInteger(std::int64_t value);
  void AppendNumber(std::string_view digits);
  void EndRecord();

  std::ostream& stream_;
  std::string record_;
  bool after_number_ = false;
  bool every_number_fitted_ = true;
};

/// Where progress lines, warnings and errors go.
class Screen : public RecordWriter {
 public:
  using RecordWriter::RecordWriter;
};

}  // namespace dovrel
