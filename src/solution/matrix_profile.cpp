/*
 * Finds which elements of the network matrix need storage and gives each a position. The segment
 * equations set a first profile, the end conditions then exchange and widen rows, and the
 * connections between channels widen them further. Positions come last, since each depends on the
 * extent of all the rows and columns before it.
 */
#include "solution/matrix_profile.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "solution/ends/condition_code.h"

namespace dovrel {

void MatrixProfile::ExtentMatrix(const Network& network) {
  equations_ = 2 * network.TotalStreamLocations();
  // Each row and column starts at its own diagonal, so the diagonal is always stored and Include
  // can only widen from there.
  std::iota(first_column_.begin(), first_column_.end(), 0);
  std::iota(first_row_.begin(), first_row_.end(), 0);
  for (const Channel& channel : network.Channels()) {
    upstream_row_[channel.Number()] = FlowColumn(channel.UpstreamPointer());
    downstream_row_[channel.Number()] = SurfaceColumn(channel.DownstreamPointer());
    for (int g = channel.UpstreamPointer(); g < channel.DownstreamPointer(); ++g) {
      segments_[g] = {.MassRow = SurfaceColumn(g), .MomentumRow = FlowColumn(g + 1)};
      for (int column = FlowColumn(g); column <= SurfaceColumn(g + 1); ++column) {
        Include(segments_[g].MassRow, column);
        Include(segments_[g].MomentumRow, column);
      }
    }
  }
}

void MatrixProfile::MaxBandMatrix(const Network& network) {
  for (const Channel& channel : network.Channels()) {
    ModForUpstreamCode(channel);
    ModForDownstreamCode(channel);
  }
  // A separate pass, because ConstraintRow must already give the rows as they stand after the
  // exchanges above.
  for (const Channel& channel : network.Channels()) {
    for (const End end : kBothEnds) ModForConnections(network, channel, end);
  }
}

void MatrixProfile::ModForUpstreamCode(const Channel& channel) {
  const EndEquation equation = EquationOf(channel.Plan().upstream.code);
  const int g = channel.UpstreamPointer();
  int& row = upstream_row_[channel.Number()];
  if (IsStageType(equation)) {
    // For g = 1 the constraint moves from row 1 to row 2, the column of its surface, and
    // continuity takes row 1. Since `row` is a reference, it now means row 2, whose old reach to
    // column 1 is dropped. Row 1 must then take in columns 1 to 4, which widens the half band to
    // 3.
    std::swap(row, segments_[g].MassRow);
    first_column_[row] = row;
    for (int column = FlowColumn(g); column <= SurfaceColumn(g + 1); ++column) {
      Include(segments_[g].MassRow, column);
    }
  }
  if (IsStructure(equation)) {
    Include(row, FlowColumn(g));
    Include(row, SurfaceColumn(g));
  }
}

void MatrixProfile::ModForDownstreamCode(const Channel& channel) {
  const EndEquation equation = EquationOf(channel.Plan().downstream.code);
  const int g = channel.DownstreamPointer();
  int& row = downstream_row_[channel.Number()];
  if (IsFlowType(equation)) {
    std::swap(row, segments_[g - 1].MomentumRow);
    first_column_[row] = row;
    // One call is enough: the row now has its diagonal at the last surface column, and everything
    // from its first column up to there is stored.
    Include(segments_[g - 1].MomentumRow, FlowColumn(g - 1));
  }
  if (equation == EndEquation::kSlope) Include(row, SurfaceColumn(g - 1));
  if (IsStructure(equation)) Include(row, FlowColumn(g));
}

void MatrixProfile::ModForConnections(const Network& network, const Channel& channel, End end) {
  const EndCondition& condition = channel.Plan().At(end);
  const EndEquation equation = EquationOf(condition.code);
  if (!UsesConnections(equation)) return;
  const int row = ConstraintRow(channel.Number(), end);
  for (const int connection : condition.connections) {
    const int g = network.EndLocation(connection);
    if (g == 0) continue;
    if (IsStructure(equation) || IsFlowType(equation)) Include(row, FlowColumn(g));
    if (IsStructure(equation) || IsStageType(equation)) Include(row, SurfaceColumn(g));
  }
}

void MatrixProfile::Include(int row, int column) {
  first_column_[row] = std::min(first_column_[row], column);
  first_row_[column] = std::min(first_row_[column], row);
  half_band_ = std::max(half_band_, std::abs(column - row));
}

bool MatrixProfile::Reorder() {
  for (int i = 1; i <= equations_; ++i) {
    // If row 2 and column 2 both begin at 1, with the first diagonal at position 1, element (1,2)
    // gets position 2, (2,1) gets 3 and the diagonal 4. Widening the profile after this would make
    // the positions wrong.
    row_start_[i] = diagonal_[i - 1] + 1 + (i - first_row_[i]);
    diagonal_[i] = row_start_[i] + (i - first_column_[i]);
  }
  return NSKY() <= kMaxMatrixElements;
}

}  // namespace dovrel
