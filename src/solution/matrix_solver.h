#pragma once

namespace dovrel {

/// Solves the `NetworkMatrix` that it was built for, by Gaussian elimination without pivoting.
class MatrixSolver {
 public:
  virtual ~MatrixSolver() = default;

  /// Leaves the increments in the matrix's right side. When the iteration is a complete forward
  /// elimination the factors replace the coefficients; otherwise the factors already there serve.
  /// A zero pivot is not a failure here: it shows as increments that are not finite.
  [[nodiscard]] virtual bool SolveDovrel() = 0;
};

}  // namespace dovrel
