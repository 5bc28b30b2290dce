#pragma once

#include <iosfwd>
#include <memory>

#include "control/file_registry.h"
#include "control/run_control.h"
#include "platform/record_writer.h"
#include "properties/channel_properties.h"
#include "solution/matrix_solver.h"
#include "solution/network_matrix.h"

namespace dovrel {

/// What sets one program apart from the others.
struct Program {
  std::unique_ptr<ChannelProperties> (*make_properties)(FileRegistry&, Screen&);
  std::unique_ptr<MatrixSolver> (*make_solver)(NetworkMatrix&, const RunControl&, Screen&);
};

template <class Properties, class Solver>
inline constexpr Program kProgram{
    [](FileRegistry& files, Screen& screen) -> std::unique_ptr<ChannelProperties> {
      return std::make_unique<Properties>(files, screen);
    },
    [](NetworkMatrix& matrix, const RunControl& netcntrl,
       Screen& screen) -> std::unique_ptr<MatrixSolver> {
      return std::make_unique<Solver>(matrix, netcntrl, screen);
    }};

/// One whole run in the working directory, with `out` as its screen. Returns the exit status.
[[nodiscard]] int RunProgram(const Program& program, std::ostream& out);

}  // namespace dovrel
