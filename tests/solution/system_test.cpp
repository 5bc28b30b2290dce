// The linear system: its layout, its coefficients and its solution.

#include <cmath>

#include "solution/ends/constraints.h"
#include "solution/flow_equations.h"
#include "solvers/profile/profile_solver.h"
#include "solvers/skyline/skyline_solver.h"
#include "support/loaded_model.h"

namespace dovrel::test {
namespace {

using Dense = std::vector<Row>;

/// The equations of the model in the working directory. Its vectors count from 0.
struct System : LoadedModel {
  System(FileRegistry& files, Screen& screen)
      : LoadedModel(files, screen),
        boundary(netcntrl, screen),
        matrix(netcntrl, screen),
        constraints(network, boundary, netcntrl, matrix, screen) {
    // InitializeSolver is called only once InitStreamConstraint has succeeded. A failure here is
    // recorded but does not stop the constructor.
    EXPECT_TRUE(constraints.InitStreamConstraint(files) && matrix.InitializeSolver(network, files));
    size = matrix.Profile().NEQ();
    netcntrl.IncrementNetworkTimeStep();
  }

  /// Writes the rows of the next iteration, and returns their right side.
  Row Assemble() {
    // Each call moves the shared netcntrl on by one iteration, so a caller that solves must call
    // this exactly once per solution.
    netcntrl.IncrementNetworkIteration();
    matrix.InitializeMatrix();
    FlowEquations equations(network, netcntrl, matrix);
    for (const Channel& channel : network.Channels()) {
      equations.WriteRows(channel);
      for (const End end : kBothEnds) EXPECT_TRUE(constraints.SetConstraint(channel, end));
    }
    Row right_side;
    for (int row = 1; row <= size; ++row) right_side.push_back(matrix.Imbalance(row));
    return right_side;
  }

  Dense Coefficients() {
    Dense dense(size, Row(size));
    for (int row = 1; row <= size; ++row) {
      for (int column = 1; column <= size; ++column) {
        if (!matrix.Profile().Holds(row, column)) continue;
        dense[row - 1][column - 1] = matrix.COEF()[matrix.Profile().Position(row, column)];
      }
    }
    return dense;
  }

  // Two unknowns belong to each location, the flow before the surface: unknown 4 is the flow at
  // location 3, and unknown 5 its surface.
  void Shift(int unknown, Real by) {
    network.Increment(unknown / 2 + 1, unknown % 2 == 0 ? by : 0, unknown % 2 == 0 ? 0 : by);
  }

  /// Each coefficient must be minus the derivative of its row's right side.
  void ExpectExactCoefficients() {
    Assemble();
    const Dense coefficients = Coefficients();
    for (int unknown = 0; unknown < size; ++unknown) {
      const Real step = unknown % 2 == 0 ? 16 : 0.03125F;
      Shift(unknown, step);
      const Row above = Assemble();
      Shift(unknown, -2 * step);
      const Row below = Assemble();
      Shift(unknown, step);
      for (int row = 0; row < size; ++row) {
        // Below minus above supplies the minus sign. For a right side of -3x about x = 0, a step
        // of 16 gives (48 + 48) / 32 = 3, which must be the coefficient.
        const double difference = (below[row] - above[row]) / static_cast<double>(2 * step);
        // The tolerance is relative, so where the right side does not respond the coefficient must
        // be exactly 0. A dependence that the profile has no place for fails too, because
        // Coefficients leaves a 0 there.
        EXPECT_NEAR(coefficients[row][unknown], difference, 2e-3 * std::abs(difference))
            << "row " << row + 1 << ", column " << unknown + 1;
      }
    }
  }

  // Members are built in the order of their declaration, and constraints is built from the other
  // two, so it must stay after them.
  BoundaryValues boundary;
  NetworkMatrix matrix;
  Constraints constraints;
  int size = 0;
};

/// Gaussian elimination with partial pivoting, in double precision.
Row DenseSolve(Dense a, Row b) {
  // Both arguments are copies, so the caller's matrix survives for use with another right side.
  const std::size_t n = b.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t best = i;
    for (std::size_t r = i; r < n; ++r) best = std::abs(a[r][i]) > std::abs(a[best][i]) ? r : best;
    std::swap(a[i], a[best]);
    std::swap(b[i], b[best]);
    // Rows above the pivot are cleared as well as those below, which leaves a diagonal matrix and
    // needs no back substitution.
    for (std::size_t r = 0; r < n; ++r) {
      const double factor = r == i ? 0 : a[r][i] / a[i][i];
      for (std::size_t c = i; c < n; ++c) a[r][c] -= factor * a[i][c];
      b[r] -= factor * b[i];
    }
  }
  for (std::size_t i = 0; i < n; ++i) b[i] /= a[i][i];
  return b;
}

class Systems : public Fixture {
 protected:
  template <class Solver>
  void ExpectTheDenseSolution() {
    Model model = Island();
    model.elimination_interval = 2;
    model.Write("dovrel");
    System system(files, screen);
    system.boundary.SetNetworkBoundaryValue(1, {1500});
    system.boundary.SetNetworkBoundaryValue(-4, {5.5F});
    Solver solver(system.matrix, system.netcntrl, screen);
    // Lives outside the loop, because the second right side is solved with the matrix of the first
    // iteration.
    Dense factorised;
    for (int iteration = 1; iteration <= 3; ++iteration) {
      const Row right_side = system.Assemble();
      if (iteration != 2) factorised = system.Coefficients();  // the second reuses the factors
      const Row expected = DenseSolve(factorised, right_side);
      ASSERT_TRUE(solver.SolveDovrel());
      for (int g = 1; g <= system.network.TotalStreamLocations(); ++g) {
        EXPECT_NEAR(system.matrix.IncrementalQ(g), expected[2 * g - 2], 2e-3);
        EXPECT_NEAR(system.matrix.IncrementalZ(g), expected[2 * g - 1], 1e-5);
        system.network.Increment(g, system.matrix.IncrementalQ(g), system.matrix.IncrementalZ(g));
      }
    }
  }
};

TEST_F(Systems, TheSkylineSolverAgreesWithADenseSolve) { ExpectTheDenseSolution<SkylineSolver>(); }

TEST_F(Systems, TheProfileSolverAgreesWithADenseSolve) { ExpectTheDenseSolution<ProfileSolver>(); }

TEST_F(Systems, ConstraintsChangePlacesWithTheirNeighbours) {
  Model{.channels = {{.length = 2000, .up = {1}, .down = {2}}}}.Write("dovrel");
  const System system(files, screen);
  const MatrixProfile& profile = system.matrix.Profile();
  std::vector<int> row_starts;
  std::vector<int> diagonals;
  for (int i = 1; i <= profile.NEQ(); ++i) {
    row_starts.push_back(profile.LE(i));
    diagonals.push_back(profile.IDIAG(i));
  }
  // The part of row i up to its diagonal lies from LE(i) to IDIAG(i): row 6 takes 18 to 21 for
  // columns 3 to 6, while rows 2 and 5 begin at their diagonal. The places between a diagonal and
  // the next row start hold the next column above its diagonal, such as 9 to 11 for column 4.
  EXPECT_THAT(row_starts, ElementsAre(1, 3, 6, 12, 15, 18));
  EXPECT_THAT(diagonals, ElementsAre(1, 3, 8, 13, 15, 21));
  // Chain pairs code 2 with a flow and code 1 with a surface, so here the surface is given
  // upstream and the flow downstream. These are unknowns 2 and 5 of the six, and rows 2 and 5 put
  // them on the diagonal.
  EXPECT_THAT(
      (std::vector{profile.Segment(1).MassRow, profile.ConstraintRow(1, End::kUpstream),
                   profile.ConstraintRow(1, End::kDownstream), profile.Segment(2).MomentumRow}),
      ElementsAre(1, 2, 5, 6));
  EXPECT_THAT((std::vector{profile.IB(), profile.NSKY(), profile.SkyScript(1, 3),
                           profile.SkyScript(6, -3)}),
              ElementsAre(7, 21, 9, 18));
}

TEST_F(Systems, EveryEquationSetHasExactCoefficients) {
  const std::pair<int, int> sets[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}};
  for (const auto& [terms, sinuosity] : sets) {
    SCOPED_TRACE(testing::Message() << "terms " << terms << ", sinuosity " << sinuosity);
    ChannelModel channel{.length = 2000, .width = 40, .dwdh = 4, .table_depths = {0, 1, 10}};
    // The depth grows by 0.5 along the channel and stays between the table lines at 1 and 10, so
    // no shift crosses a line where a table changes slope.
    channel.depth = [](double x) { return 4 + x / 4000; };
    Model{.terms = terms,
          .sinuosity = sinuosity,
          .quadrature = "0.2 0.4 0.7 0.6",
          .channels = {channel}}
        .Write("dovrel");
    // Both sinuosities of the first table grow from 1 to 1.9 and 1.6 at its top line.
    EditFile("cxgeom.dat", "1.000 1.000 80.0", "1.900 1.600 80.0");
    System system(files, screen);
    Channel& loaded = system.network.Channels()[0];
    for (int i = 1; i <= 3; ++i) {
      loaded.SetStreamFlow(i, static_cast<Real>(700 + 100 * i));
      loaded.SetNewStreamDensity(i, 1 + static_cast<Real>(i) / 20);
    }
    system.ExpectExactCoefficients();
  }
}

TEST_F(Systems, EveryConstraintHasExactCoefficients) {
  // Headwater = 0.9 tailwater + |Q| / 500, which makes both forms of the rating linear.
  WriteFile("tables30.dat", "tables30.dat\n");
  // Each code gets one table for forward flow and, under its negative, one for reverse flow. At a
  // tailwater of 20 and 9000 cfs the headwater is 18 + 18 = 36. The reverse table runs from -9000
  // to 0, so its pairs of values change places.
  for (const std::string code : {"31", "32"}) {
    WriteFile("tables30.dat", ReadFile("tables30.dat") + "TAB\n        " + code +
                                  "  2  2\n0.\n0 20\n0 9000\n0 18 18 36\n" + "TAB\n       -" +
                                  code + "  2  2\n0.\n0 20\n-9000 0\n18 36 0 18\n");
  }
  // Code 351 is linearised on its curve, so that is made to pass through 800 cfs at a depth of 6.5.
  WriteFile("strmcnst.dat", "begin\n351\n0.22981\n0.5\n1\nend\nbegin\n352\n90\n1.5\n1\nend\n");
  for (const int code : {1, 2, 4, 11, 12, 31, 32, 351, 352}) {
    for (const double flow : {800, -800}) {
      SCOPED_TRACE(testing::Message() << "code " << code << ", flow " << flow);
      Model model = Chain(2, {.length = 2000, .depth = [](double) { return 5.5; }, .flow = flow});
      // Both sides of the junction get the code under test. Channel 1 names the head of channel 2
      // as 2, which in turn names the tail of channel 1 as -1.
      model.channels[0].down = {code, {2}};
      model.channels[1].up = {code, {-1}};
      model.Write("dovrel");
      System(files, screen).ExpectExactCoefficients();
    }
  }
}

}  // namespace
}  // namespace dovrel::test
