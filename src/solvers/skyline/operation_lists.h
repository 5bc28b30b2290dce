#pragma once

#include <array>
#include <cstdint>

#include "control/capacities.h"
#include "platform/record_writer.h"
#include "solution/network_matrix.h"

namespace dovrel {

#include "solvers/skyline/skyline6.inc"

/// A list of fixed size that goes on counting when it is full, to tell how large it should be.
template <class Entry, int kSize>
struct OperationList {
  std::array<Entry, kSize> entries{};
  int required = 0;

  void Append(Entry entry) {
    if (required < kSize) entries[required] = entry;
    ++required;
  }
  [[nodiscard]] bool Exceeded() const { return required > kSize; }
};

/// Every step of an elimination, as the storage positions that take part in it.
struct OperationLists {
  struct Element {
    int position;
    int column;
  };

  /// For each pivot: its position, then those of the elements to its right.
  OperationList<int, kS3Size> S3;
  /// For each row that a pivot eliminates: the position of the multiplier, then those updated.
  OperationList<int, kS4Size> S4;
  /// For each pivot: the rows that it eliminates.
  OperationList<std::int16_t, kS5Size> S5;
  /// For each row from the last but one up: the elements right of its diagonal, then the diagonal.
  OperationList<Element, kS7Size> S7;

  // For each pivot: the rows that it eliminates, and its entries in S3 (as many as in S7).
  std::array<std::int16_t, kMaxEquations + 1> NROWS{};
  std::array<std::int16_t, kMaxEquations + 1> NCOLS{};

  /// Lists the elimination of the marked elements of `matrix`, and marks its fill-in. The half
  /// bandwidth must be at most `HBW`.
  void Build(NetworkMatrix& matrix);

  [[nodiscard]] bool Exceeded() const {
    return S3.Exceeded() || S4.Exceeded() || S5.Exceeded() || S7.Exceeded();
  }
  void ReportOperationCounts(int equations, Screen& screen) const;
  void ReportDimensions(int half_band, Screen& screen) const;
};

}  // namespace dovrel
