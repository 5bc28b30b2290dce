#pragma once

#include <array>

#include "control/capacities.h"
#include "network/network.h"

namespace dovrel {

// The unknowns are the increments of discharge and surface at every global location g.
[[nodiscard]] constexpr int FlowColumn(int g) { return 2 * g - 1; }
[[nodiscard]] constexpr int SurfaceColumn(int g) { return 2 * g; }

/// The rows of a segment's two equations.
struct SegmentRows {
  int MassRow = 0;
  int MomentumRow = 0;
};

/// Which row holds which equation, and where each element of the matrix is stored. Rows, columns
/// and storage positions count from 1.
///
/// A channel owns two rows a location: its upstream constraint, a continuity and a momentum row for
/// each segment, and its downstream constraint. A constraint changes places with its neighbour
/// where that puts its own unknown on the diagonal, for the solvers do not pivot.
///
/// Row i is stored from its first column to the diagonal, and column i from its first row to just
/// above it; the column comes first.
class MatrixProfile {
 public:
  // Set-up, in this order.

  /// Numbers the rows and lays out the profile of the segment equations.
  void ExtentMatrix(const Network& network);
  /// Moves and widens the rows of the ends, for their conditions and their connections.
  void MaxBandMatrix(const Network& network);
  /// Assigns the storage positions. False when there are more than the matrix can hold.
  [[nodiscard]] bool Reorder();

  [[nodiscard]] int NEQ() const { return equations_; }
  /// The number of stored elements.
  [[nodiscard]] int NSKY() const { return diagonal_[equations_]; }
  /// The bandwidth, and how far from the diagonal it reaches.
  [[nodiscard]] int IB() const { return 2 * half_band_ + 1; }
  [[nodiscard]] int HalfBand() const { return half_band_; }

  /// The rows of the segment that begins at global location g.
  [[nodiscard]] const SegmentRows& Segment(int g) const { return segments_[g]; }
  [[nodiscard]] int ConstraintRow(int channel, End end) const {
    return (end == End::kUpstream ? upstream_row_ : downstream_row_)[channel];
  }

  [[nodiscard]] int FirstColumn(int row) const { return first_column_[row]; }
  [[nodiscard]] int FirstRow(int column) const { return first_row_[column]; }
  [[nodiscard]] bool Holds(int row, int column) const {
    return column <= row ? column >= FirstColumn(row) : row >= FirstRow(column);
  }

  // The positions of a row's diagonal and of its first element.
  [[nodiscard]] int IDIAG(int row) const { return diagonal_[row]; }
  [[nodiscard]] int LE(int row) const { return row_start_[row]; }

  /// The position of the element `offset` columns from a row's diagonal; it must be in the profile.
  [[nodiscard]] int SkyScript(int row, int offset) const {
    return offset <= 0 ? IDIAG(row) + offset : LE(row + offset) - offset;
  }
  [[nodiscard]] int Position(int row, int column) const { return SkyScript(row, column - row); }

 private:
  void ModForUpstreamCode(const Channel& channel);
  void ModForDownstreamCode(const Channel& channel);
  void ModForConnections(const Network& network, const Channel& channel, End end);
  /// Widens the profile, and the band, to take in an element.
  void Include(int row, int column);

  int equations_ = 0;
  int half_band_ = 2;
  std::array<SegmentRows, kMaxLocations + 1> segments_{};
  std::array<int, kMaxChannels + 1> upstream_row_{};
  std::array<int, kMaxChannels + 1> downstream_row_{};
  std::array<int, kMaxEquations + 1> first_column_{};
  std::array<int, kMaxEquations + 1> first_row_{};
  std::array<int, kMaxEquations + 1> diagonal_{};
  std::array<int, kMaxEquations + 1> row_start_{};
};

}  // namespace dovrel
