#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "control/file_registry.h"
#include "control/run_control.h"
#include "network/network.h"
#include "solution/boundary_values.h"
#include "solution/network_matrix.h"
#include "solution/rating_file.h"
#include "solution/user_relations.h"

namespace dovrel {

/// Writes the row of each channel end, as its condition code asks. Below, bv is the boundary value.
class Constraints {
 public:
  Constraints(const Network& network, const BoundaryValues& boundary, const RunControl& netcntrl,
              NetworkMatrix& matrix, Screen& screen);

  /// Checks the ends of the schematic, and reads the rating tables and relations that they use.
  [[nodiscard]] bool InitStreamConstraint(FileRegistry& files);

  /// False, after a message, when the end's code has no row.
  [[nodiscard]] bool SetConstraint(const Channel& channel, End end);

  /// Whether the end's row was last written without a value from its rating table.
  [[nodiscard]] bool IsOutsideRating(const Channel& channel, End end) const {
    return outside_table_[channel.Pointer(end)];
  }

 private:
  class Row;

  /// Z = bv.
  void ForceStreamSurface(Row& row) const;
  /// Q = bv.
  void ForceStreamFlow(Row& row) const;
  /// The surface at the end stands above that of the next location by bv times their distance.
  void ForceStreamSurfaceSlope(Row& row) const;
  /// Z = Z of the first connected end + bv.
  void ForceEqualStreamSurface(Row& row) const;
  /// What leaves the junction through its channels, less what arrives through them, is bv.
  void ForceSumStreamFlow(Row& row) const;
  /// The headwater is that of the table.
  void Force3ParmStreamSurface(Row& row);
  /// The discharge is that of the table.
  void Force3ParmStreamFlow(Row& row);
  [[nodiscard]] bool ForceUserStreamConstraint(Row& row);

  struct Structure;
  /// Looks an end up in its table; nothing, after a message, unless it has just one connection.
  [[nodiscard]] std::optional<Structure> Rate(const Row& row, std::string_view routine);
  [[nodiscard]] Real Q(int g) const { return network_.GlobalStreamFlow(g); }
  [[nodiscard]] Real Z(int g) const { return network_.GlobalStreamSurfaceElevation(g); }

  const Network& network_;
  const BoundaryValues& boundary_;
  NetworkMatrix& matrix_;
  Screen& screen_;
  RatingTables tables_;
  UserRelations relations_;
  std::array<bool, kMaxLocations + 1> outside_table_{};  ///< by the global location of the end
};

}  // namespace dovrel
