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
#include "solution/boundary_values.h"
#include "solution/constraints.h"
#include "solution/time_step.h"

namespace dovrel {
namespace {

/// A run from its control file to its last table. It owns every module.
class Run {
 public:
  Run(const Program& program, FileRegistry& files, RecordWriter& print, Screen& screen)
      : program_(program),
        files_(files),
        print_(print),
        screen_(screen),
        netcntrl_(ReadNetworkControl(files, print, screen)),
        properties_(program.make_properties(files, screen)) {}

  /// False when the run reached its end but could not write all of its results.
  [[nodiscard]] bool Execute() {
    try {
      SetUpBoundaryEquations();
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

  void SetUpBoundaryEquations() {
    equations_.equations = netcntrl_.Parameters().BoundaryEq;
    if (netcntrl_.Parameters().Perturb) PerturbBoundaryEq(equations_, files_, screen_);
  }

  bool DefineNetwork() {
    if (netcntrl_.NetworkPrintLevel() > 0) screen_.Line(" Defining network...");
    if (!InitializeChannelNetwork()) {
      return Fail(" Initialization of the network of channels failed...");
    }
    boundary_values_.InitializeNetworkBoundaryVal(network_.NumberOfChannels(), files_);
    if (!series_.InitSpaceTimeSeries()) {
      return Fail(" Initialization of space- and time-series buffers failed...");
    }
    if (!matrix_.InitializeSolver(network_, files_)) {
      screen_.Line(" Initialization of Skyline-matrix solver failed...");
      StopRun();
    }
    is_defined_ = true;
    return true;
  }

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
    series_.SetNetworkTimeSeriesLocations();

    std::vector<std::span<const Real>> distances;
    for (const Channel& channel : network_.Channels()) distances.push_back(channel.Distances());
    all_written_ &= properties_->WriteInterveningProperties(distances);

    if (!InitializeNetworkFlowValues(network_, netcntrl_, files_, print_, screen_)) {
      return Fail(" Attempt to set initial flow channel values failed...");
    }
    if (netcntrl_.VariableStreamDensity()) return density_.InitializeNetworkDensity(files_);
    network_.SetConstantStreamDensity();
    return true;
  }

  bool InitializeNetworkSchematic() {
    auto schematic = ReadSchematic(files_, netcntrl_, screen_);
    if (!schematic) return false;
    network_.SetSchematic(std::move(*schematic));
    return constraints_.InitStreamConstraint(files_) ||
           Fail(" Attempt to initialize network constraints failed...");
  }

  void StepThroughTime() {
    const auto solver = program_.make_solver(matrix_, netcntrl_, screen_);
    TimeStepDriver driver(network_, netcntrl_, {equations_, boundary_values_, density_},
                          {constraints_, matrix_, *solver}, {series_, print_, screen_});
    balance_.InitNetBalance();
    while (netcntrl_.NetworkTimeStep() < netcntrl_.NetworkTimeSteps()) {
      if (!driver.UpdateNetwork()) {
        screen_.Line(" Network update failed,");
        AbnormalEnd(screen_);
      }
      balance_.UpdateNetBalance();
    }
  }

  bool Finish() {
    all_written_ &= WriteNetworkRestartFile(network_, netcntrl_, files_, screen_);
    all_written_ &= series_.FlushSeries();
    balance_.ReportNetBalance(print_);
    all_written_ &= matrix_.CloseDiagnostics();
    WriteClosingLines();
    return files_.CloseMaster() && all_written_;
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

  void SaveBeforeStopping(const DepthBelowTables& where) {
    screen_.Line(" Flushing series buffer...");
    std::ignore = series_.FlushSeries();
    screen_.Line(" Writing restart file if requested...");
    // A half-formed state must not replace a good restart file, nor a failed one the run's start.
    if (is_defined_ &&
        !SameFile(files_.GetFileName("netrstrt.dat"), files_.GetFileName("initcond.dat"))) {
      std::ignore = WriteNetworkRestartFile(network_, netcntrl_, files_, screen_);
    }
    screen_.Line("*** error(CxShapeFunction)..branch,X", where.channel, where.x);
    screen_.Lines(" ", " Abnormal program end.");
  }

  const Program& program_;
  FileRegistry& files_;
  RecordWriter& print_;
  Screen& screen_;
  RunControl netcntrl_;
  std::unique_ptr<ChannelProperties> properties_;
  BoundaryEquations equations_;
  Network network_{screen_};
  DensityInput density_{network_, netcntrl_, screen_};
  SeriesBuffer series_{network_, netcntrl_, files_, screen_};
  NetworkBalance balance_{network_, netcntrl_};
  BoundaryValues boundary_values_{netcntrl_, screen_};
  NetworkMatrix matrix_{netcntrl_, screen_};
  Constraints constraints_{network_, boundary_values_, netcntrl_, matrix_, screen_};
  bool is_defined_ = false;
  bool all_written_ = true;
};

/// Lets a write that exceeds a size limit, or finds its pipe closed, fail like any other.
void KeepWriteErrorsFromKillingTheRun() {
#if defined(SIGXFSZ) && defined(SIGPIPE)
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace

int RunProgram(const Program& program, std::ostream& out) {
  KeepWriteErrorsFromKillingTheRun();
  Screen screen(out);
  FileRegistry files(screen);
  std::unique_ptr<OutputFile> print;
  int status = kFailure;
  try {
    files.OpenMaster();
    print = OpenPrintFile(files, screen);
    if (std::make_unique<Run>(program, files, *print, screen)->Execute()) status = kSuccess;
  } catch (const RunStopped& stop) {
    status = stop.status;
  }
  if (print && !print->Close()) status = kFailure;
  if (!out.flush()) {
    Screen last_resort(std::cerr);
    ReportWriteError("standard output", last_resort);
    status = kFailure;
  }
  return status;
}

}  // namespace dovrel
