/*
 * Drives one simulation from its control file to its closing lines and turns the outcome into an
 * exit status. RunProgram opens the master and print files, builds a Run and calls Execute, which
 * defines the network, steps through time and finishes the results. Setup steps mostly report
 * failure by returning false after a message, while a stop is thrown as RunStopped and caught in
 * RunProgram. A failed write of results is remembered in all_written_, so the remaining results
 * are still attempted.
 */
#include "programs/run.h"

#include <csignal>
#include <iostream>
#include <tuple>
#include <utility>
#include <vector>

#include "control/control_file.h"
#include "control/file_operations.h"
#include "control/perturbation.h"
#include "network/density.h"
#include "network/initial_values.h"
#include "network/network.h"
#include "network/restart_file.h"
#include "output/balance.h"
#include "output/series.h"
#include "platform/run_stopped.h"
#include "solution/ends/boundary_values.h"
#include "solution/ends/constraints.h"
#include "solution/time_step.h"

namespace dovrel {
namespace {

/// A run from its control file to its last table. It owns every module.
class Run {
 public:
  Run(const Program& program, FileRegistry& files, RecordWriter& print, Screen& screen)
      : program_(program),
        masterfiles_(files),
        print_(print),
        screen_(screen),
        netcntrl_(InitializeNetworkControl()),
        properties_(program.make_properties(files, screen)) {}

  /// False when the run reached its end but could not write all of its results.
  [[nodiscard]] bool Execute() {
    // Only DepthBelowTables is caught here, to save what has been computed. Other stops pass
    // straight to RunProgram, with no flush of the series and no restart file. The bare throw
    // keeps the exception's own status.
    try {
      if (!DefineNetwork()) {
        screen_.Line(" System definition not complete,");
        AbnormalEnd(screen_);
      }
      StepThroughTime();
      return Finish();
    } catch (const DepthBelowTables& where) {
      SaveBeforeStopping(where);
      throw;
    }
  }

 private:
  bool Fail(std::string_view line) {
    screen_.Line(line);
    return false;
  }

  // Runs inside the constructor's initializer list, so it may use only members declared before
  // netcntrl_. The boundary equations are moved out first, because RunControl then takes over the
  // rest of the parameters.
  RunControl InitializeNetworkControl() {
    RunParameters parameters = ReadNetworkControl(masterfiles_, print_, screen_);
    equations_.equations = std::exchange(parameters.BoundaryEq, {});
    if (parameters.Perturb) PerturbBoundaryEq(equations_, masterfiles_, screen_);
    return RunControl(std::move(parameters));
  }

  bool DefineNetwork() {
    if (netcntrl_.NetworkPrintLevel() > 0) screen_.Line(" Defining network...");
    if (!InitializeChannelNetwork()) {
      return Fail(" Initialization of the network of channels failed...");
    }
    netbndval_.InitializeNetworkBoundaryVal(network_.NumberOfChannels(), masterfiles_);
    if (!bufout_.InitSpaceTimeSeries()) {
      return Fail(" Initialization of space- and time-series buffers failed...");
    }
    // Unlike the failures above, this one stops the run at once, without the "System definition
    // not complete" lines that a false return leads to.
    if (!networkcoef_.InitializeSolver(network_, masterfiles_)) {
      screen_.Line(" Initialization of Skyline-matrix solver failed...");
      StopRun();
    }
    is_defined_ = true;
    return true;
  }

  // Each step builds on the one before: the schematic gives the number of channels, the properties
  // are read for that many, and the computational locations are set from those properties.
  bool InitializeChannelNetwork() {
    if (!InitializeNetworkSchematic()) {
      return Fail(" Attempt to read network schematic data failed...");
    }
    if (!properties_->InitializeChannelProperties(network_.NumberOfChannels())) {
      return Fail(" Initialization of channel properties failed...");
    }
    if (!network_.SetCompLocations(*properties_, netcntrl_)) {
      return Fail(" Attempt to set computational locations failed...");
    }
    bufout_.SetNetworkTimeSeriesLocations();

    // These are views of the distances held by the channels, so nothing may change those distances
    // until the write is done.
    std::vector<std::span<const Real>> distances;
    for (const Channel& channel : network_.Channels()) distances.push_back(channel.Distances());
    // A failure here does not end the run; it only makes the final status a failure.
    all_written_ &= properties_->WriteInterveningProperties(distances);

    if (!InitializeNetworkFlowValues(network_, netcntrl_, chinitialflow_, print_, screen_)) {
      return Fail(" Attempt to set initial flow channel values failed...");
    }
    if (netcntrl_.VariableStreamDensity()) return netdense_.InitializeNetworkDensity(masterfiles_);
    network_.SetConstantStreamDensity();
    return true;
  }

  bool InitializeNetworkSchematic() {
    auto schematic = ReadSchematic(masterfiles_, netcntrl_, screen_);
    if (!schematic) return false;
    network_.SetSchematic(std::move(*schematic));
    return channelconstraint_.InitStreamConstraint(masterfiles_) ||
           Fail(" Attempt to initialize network constraints failed...");
  }

  void StepThroughTime() {
    // The driver is handed a reference to the solver, so the solver is declared first and is
    // destroyed last.
    const auto solver = program_.make_solver(networkcoef_, netcntrl_, screen_);
    TimeStepDriver driver(network_, netcntrl_, {equations_, netbndval_, netdense_},
                          {channelconstraint_, networkcoef_, *solver}, {bufout_, print_, screen_});
    networkbalance_.InitNetBalance();
    // The loop keeps no counter of its own and relies on the step number in netcntrl_ moving on.
    // With no steps to do, the run goes directly to its closing output.
    while (netcntrl_.NetworkTimeStep() < netcntrl_.NetworkTimeSteps()) {
      if (!driver.UpdateNetwork()) {
        screen_.Line(" Network update failed,");
        AbnormalEnd(screen_);
      }
      networkbalance_.UpdateNetBalance();
    }
  }

  bool Finish() {
    // `&=` does not short-circuit, so each write is attempted even after an earlier one has
    // failed.
    all_written_ &= WriteRestart();
    all_written_ &= bufout_.FlushSeries();
    networkbalance_.ReportNetBalance(print_);
    all_written_ &= networkcoef_.CloseDiagnostics();
    WriteClosingLines();
    // CloseMaster stands first so that an earlier failure cannot skip it.
    return masterfiles_.CloseMaster() && all_written_;
  }

  bool RestartReplacesStart() {
    return SameFile(masterfiles_.GetFileName("netrstrt.dat"),
                    masterfiles_.GetFileName("initcond.dat"));
  }

  bool WriteRestart() {
    // A restart file that was not asked for counts as success, not as a failed write.
    if (!netcntrl_.NetworkRestart()) return true;
    // Both conditions are needed: rejected initial conditions matter only where the restart file
    // would overwrite the very file they came from.
    if (chinitialflow_.WasRejected() && RestartReplacesStart()) {
      screen_.Line(" ####Error(WriteNetworkRestartFile)");
      screen_.Line(" No restart file is written, and ", masterfiles_.GetFileName("initcond.dat"),
                   " is kept:");
      return Fail(" it holds a state that this run could not start from.");
    }
    if (!WriteNetworkRestartFile(network_, masterfiles_, screen_)) return false;
    channelconstraint_.WarnOfWhatARestartLoses();
    return true;
  }

  void WriteClosingLines() {
    constexpr std::string_view kDashes = "   -----------------------------";
    const auto iterations = netcntrl_.TotalNetworkIterations();
    screen_.Lines(" ", kDashes, " ");
    screen_.Line(" ", iterations, " total network iterations...");
    print_.Lines(" Normal program end.", " ", kDashes, " ");
    print_.Line(iterations, "  total network iterations...");
    print_.Lines(" ", kDashes);
    screen_.Lines(" ", "   Normal program end.", " ", kDashes, " ");
  }

  // Write results are ignored because the run is already ending on the exception. The restart rule
  // is stricter than in WriteRestart: here a file that doubles as the initial conditions is kept
  // even if it was not rejected.
  void SaveBeforeStopping(const DepthBelowTables& where) {
    screen_.Line(" Flushing series buffer...");
    std::ignore = bufout_.FlushSeries();
    screen_.Line(" Writing restart file if requested...");
    // A half-formed state must not replace a good restart file, nor a failed one the run's start.
    if (is_defined_ && !RestartReplacesStart()) std::ignore = WriteRestart();
    screen_.Line("*** error(CxShapeFunction)..branch,X", where.channel, where.x);
    screen_.Lines(" ", " Abnormal program end.");
  }

  // Members are built in this order, and later ones take references to earlier ones. In
  // particular, equations_ must exist before netcntrl_, whose initializer fills it, and
  // networkcoef_ comes before channelconstraint_, which refers to it.
  const Program& program_;
  FileRegistry& masterfiles_;
  RecordWriter& print_;
  Screen& screen_;
  BoundaryEquations equations_;
  RunControl netcntrl_;
  std::unique_ptr<ChannelProperties> properties_;
  Network network_{screen_};
  InitialConditionsFile chinitialflow_{network_, masterfiles_, screen_};
  DensityInput netdense_{network_, netcntrl_, screen_};
  SeriesBuffer bufout_{network_, netcntrl_, masterfiles_, screen_};
  NetworkBalance networkbalance_{network_, netcntrl_};
  BoundaryValues netbndval_{netcntrl_, screen_};
  NetworkMatrix networkcoef_{netcntrl_, screen_};
  Constraints channelconstraint_{network_, netbndval_, netcntrl_, networkcoef_, screen_};
  bool is_defined_ = false;
  bool all_written_ = true;
};

/// Lets a write that exceeds a size limit, or finds its pipe closed, fail like any other.
void KeepWriteErrorsFromKillingTheRun() {
#if defined(SIGXFSZ) && defined(SIGPIPE)
  // With the signals ignored, the write itself returns an error, which the stream keeps as its
  // failed state for the later checks.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace

int RunProgram(const Program& program, std::ostream& out) {
  KeepWriteErrorsFromKillingTheRun();
  Screen screen(out);
  FileRegistry files(screen);
  // Declared outside the try block so that it can still be closed after a stop, and so that it
  // outlives the Run that writes to it.
  std::unique_ptr<OutputFile> print;
  int status = kFailure;
  try {
    files.OpenMaster();
    print = OpenPrintFile(files, screen);
    if (std::make_unique<Run>(program, files, *print, screen)->Execute()) status = kSuccess;
  } catch (const RunStopped& stop) {
    // A stop is not necessarily a failure: StopRun(kSuccess) ends the run early with status 0.
    status = stop.status;
  }
  if (print && !print->Close()) status = kFailure;
  // The screen itself has failed here, so the message goes to standard error instead.
  if (!out.flush()) {
    Screen last_resort(std::cerr);
    ReportWriteError("standard output", last_resort);
    status = kFailure;
  }
  return status;
}

}  // namespace dovrel
