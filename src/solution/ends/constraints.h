#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "control/file_registry.h"
#include "control/run_control.h"
#include "network/network.h"
#include "solution/ends/boundary_values.h"
#include "solution/ends/rating_file.h"
#include "solution/ends/structure.h"
#include "solution/ends/user_relations.h"
#include "solution/network_matrix.h"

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

  /// Whether the state of a closed step is one that the end's rating, if it has one, cannot give.
  [[nodiscard]] bool IsOutsideRating(const Channel& channel, End end) const;

  /// A restart file carries neither an open breach nor the direction of a relation that is dry.
  void WarnOfWhatARestartLoses() const;

 private:
  class Row;

  /// The coefficients of a row on the increments of its own end.
  struct OwnTerms {
    Real dq = 0;
    Real dz = 0;
  };

  /// What an end with a rating or a relation carries from one iteration to the next.
  struct EndMemory {
    bool lookup_failed = false;
    std::optional<bool> started_in_reverse;
    OwnTerms factorised;
  };

  [[nodiscard]] bool WriteRow(Row& row);
  /// Distrusts reused factors when the row has changed its direction, its form or its scale.
  void CompareWithFactors(const Row& row);

  void WarnIfDirectionIsLost(const Channel& channel, End end) const;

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
  /// The discharge is that of the table, and 0 while the structure is dry.
  void Force3ParmStreamFlow(Row& row);
  [[nodiscard]] bool ForceUserStreamConstraint(Row& row);

  struct Sides {
    int upstream;
    int downstream;

    [[nodiscard]] int Head(const Structure& at) const {
      return at.IsReversed() ? downstream : upstream;
    }
    [[nodiscard]] int Tail(const Structure& at) const {
      return at.IsReversed() ? upstream : downstream;
    }
  };

  /// False, after a message, unless a rated end has just one connection.
  [[nodiscard]] bool CheckConnection(const Row& row, std::string_view routine) const;
  /// The global locations on the two sides of a rated end.
  [[nodiscard]] Sides SidesOf(const Channel& channel, End end) const;
  [[nodiscard]] Structure StructureAt(const Channel& channel, End end) const;
  void ForceNoFlow(Row& row, Sides sides);
  /// The rated headwater, or else values that let the iteration go on.
  [[nodiscard]] Headwater Rate(const Row& row, const Structure& at);

  [[nodiscard]] Real Q(int g) const { return network_.GlobalStreamFlow(g); }
  [[nodiscard]] WaterSurface Z(int g) const { return network_.GlobalStreamSurface(g); }

  const Network& network_;
  const BoundaryValues& boundary_;
  const RunControl& netcntrl_;
  NetworkMatrix& matrix_;
  Screen& screen_;
  RatingTables tables_;
  UserRelations relations_;
  std::array<EndMemory, kMaxLocations + 1> memory_{};  ///< by the global location of the end
};

}  // namespace dovrel
