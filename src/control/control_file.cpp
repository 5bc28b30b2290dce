/*
 * Creates the print file, then reads the control file item by item into a RunParameters and echoes
 * it to the print file. ControlReader serves a single call of Read, whose steps share the position
 * in the file and the partly filled run_. Later steps rely on earlier ones: the density rules need
 * the equation set, and the gravity check needs the number of steps. Doubtful values draw a
 * warning and the run goes on, while unusable ones end it. The boundary equations come last
 * because their list has no count and runs to the end of the file.
 */
#include "control/control_file.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "control/capacities.h"
#include "control/file_operations.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

void WriteBanner(RecordWriter& out) {
  out.Record();
  out.Record(X(10), "                   .... Dovrel ....");
  out.Record();
  out.Record(X(10), "    Computation of unsteady, 1-D open-channel flow,");
  out.Record();
  out.Record(X(10), "              Version 95.01, February 1995");
  out.Record(X(1));
  out.Record();
}

/// Reads the items of the control file in their order, and echoes each as it goes.
class ControlReader {
 public:
  ControlReader(InputFile& file, RecordWriter& print, Screen& screen)
      : file_(file), print_(print), screen_(screen) {}

  // The order of these calls is the order of the items in the file. Moving a call that reads would
  // put values into the wrong fields without any error, as long as their types allow it.
  RunParameters Read() {
    ReadTitles();
    ReadEquationSet();
    ReadDensityAndSinuosity();
    run_.UseBoundaryFile = ReadSwitch("the boundary-value switch");
    run_.Perturb = ReadSwitch("the perturbation switch");
    run_.Gravity = ReadAndEcho<Real>("gravity", " Acceleration due to gravity = ");
    ReadClock();
    CheckGravity();
    ReadTheta();
    ReadQuadrature();
    ReadIterationControl();
    ReadOutputControl();
    ReadBoundaryEquations();
    EchoBoundaryEquations();
    return run_;
  }

 private:
  template <class... Items>
  void PrintAndShow(const Items&... items) {
    print_.Line(items...);
    screen_.Line(items...);
  }

  // The caller must name the type, as neither argument reveals it. `what` describes the item to
  // the reader of the file, and `label` goes before the value in the print file.
  template <class Number>
  Number ReadAndEcho(std::string_view what, std::string_view label) {
    Number value = 0;
    file_.Read(what, value);
    print_.Line(label, value);
    return value;
  }

  // Only 1 turns a switch on. Any other number, such as 2 or -1, counts as off and draws no
  // warning.
  bool ReadSwitch(std::string_view what) {
    int value = 0;
    file_.Read(what, value);
    return value == 1;
  }

  /// Ends a run whose error is told in the print file only.
  [[noreturn]] void StopWithPrintedError() {
    // Callers write the details to the print file first, since the screen gets no more than this
    // pointer to them.
    screen_.Line(" ####Error in ", file_.Name(), ": see the end of the print file.");
    AbnormalEnd(print_);
  }

  void ReadTitles() {
    PrintAndShow(" ");
    for (const std::string_view what : {"the first title", "the second title"}) {
      file_.RequireLine(what);
      PrintAndShow(" ", file_.Text(1, kRecordLength));
    }
  }

  void ReadEquationSet() {
    // The order must agree with the values of Wave, because one number selects both: 2 picks
    // kNames[1] and is cast to the Wave of value 2.
    constexpr std::array kNames = {" Full dynamic-wave solution...", " Diffusion-wave solution...",
                                   " Kinematic-wave solution..."};
    int terms = 0;
    file_.Read("the equation set", terms);
    screen_.Line(" ");
    print_.Lines(" ", " ", " Flow-equation particulars:", " ");
    if (terms >= 1 && terms <= std::ssize(kNames)) {
      run_.Terms = static_cast<Wave>(terms);
      PrintAndShow(kNames[terms - 1]);
      return;
    }
    // An unsupported number, such as 4, leaves run_.Terms unassigned. The dynamic wave announced
    // here therefore rests on the default in RunParameters.
    PrintAndShow(" Control-data input...");
    PrintAndShow(" Terms = ", terms, "  not supported...");
    print_.Line(" Dynamic wave assumed.");
    screen_.Line(" Dynamic wave assumed...");
  }

  // The index goes back as it was read, even after the warning. A 2 acts as constant because the
  // caller turns the option on for 1 alone.
  int ReadVariabilityIndex(const std::string& quantity) {
    int index = 0;
    file_.Read("the " + quantity + " index", index);
    if (index != 0 && index != 1) {
      screen_.Line(" ####warning, ", quantity, " index should be");
      screen_.Line("    0 or 1.  Constant ", quantity, " assumed.");
    }
    return index;
  }

  void ReadDensityAndSinuosity() {
    const int density_index = ReadVariabilityIndex("density");
    if (density_index == 0) print_.Line(" Water density is assumed constant.");
    if (density_index == 1) print_.Line(" Water density is allowed to vary.");
    const bool density = density_index == 1;
    const bool sinuosity = ReadVariabilityIndex("sinuosity") == 1;

    // Density varies only with the dynamic wave, and it brings variable sinuosity with it, so it
    // must be settled first. With density 1 and sinuosity 0, the dynamic wave turns both on, but
    // the diffusion wave leaves both off. The kinematic wave holds both constant whatever was
    // asked.
    run_.VariableDensity = density && run_.Terms == Wave::kDynamic;
    run_.VariableSinuosity = (sinuosity || run_.VariableDensity) && run_.Terms != Wave::kKinematic;

    if (run_.VariableDensity) {
      print_.Line(" Water density is allowed to vary with", " time and distance.");
    }
    if (run_.VariableSinuosity) {
      print_.Line(" Sinuosity is allowed to vary with", " depth of flow and distance.");
    }
    // Tells the user why sinuosity varies although its own index did not ask for it.
    if (run_.VariableSinuosity && !sinuosity) {
      print_.Line(" (This option was invoked as a result", "  variable density option.");
    }
    if (run_.Terms == Wave::kDiffusion && density) {
      print_.Line(" Water density held constant with", " difussion-wave option.");
    }
    if (run_.Terms == Wave::kKinematic && (density || sinuosity)) {
      print_.Line(" Water density and sinuosity held", " constant with kinematic-wave option.");
    }
  }

  void ReadClock() {
    run_.MaxTimeSteps = ReadAndEcho<int>("the number of time steps", " Maximum time steps = ");
    run_.StartSeconds =
        ReadAndEcho<int>("the starting time", " Starting elapse time, in seconds, = ");
    run_.TimeIncrement = ReadAndEcho<int>("the time increment", " Time increment, in seconds, = ");
    // Without time steps the increment is never stepped with, so a 0 passes.
    if (run_.MaxTimeSteps > 0 && run_.TimeIncrement < 1) {
      file_.Refuse("a time increment of at least 1 second");
    }

    constexpr int kLatest = std::numeric_limits<int>::max();
    // The product is formed in 64 bits, as it could overflow an int before the comparison. From a
    // start of 0, 30000 steps of 100000 seconds make 3000000000, above the limit of 2147483647,
    // and the run stops.
    if (run_.StartSeconds + std::int64_t{run_.MaxTimeSteps} * run_.TimeIncrement > kLatest) {
      PrintAndShow(" ####error(ReadNetworkControl)");
      PrintAndShow(" Range of allowable elapse seconds exceeded...");
      PrintAndShow(" maximum allowable...", kLatest);
      PrintAndShow(" Abnormal program end.");
      StopRun();
    }
  }

  // Gravity is read before the clock but judged after it, because a run without time steps is let
  // through with any value.
  void CheckGravity() {
    if (run_.MaxTimeSteps < 1 || run_.Gravity > 0) return;
    screen_.Line(" ####Error in ", file_.Name(), ": gravity, item 8, must be above 0.");
    AbnormalEnd(screen_);
  }

  // A factor outside 0 to 1 is kept as given. The warning goes to the screen and the run
  // continues.
  void ReadTheta() {
    run_.Theta = ReadAndEcho<Real>("the time-weighting factor", " Time-weighting factor = ");
    if (run_.Theta < 0 || run_.Theta > 1) {
      screen_.Line(" ####warning, the time-weighting factor in ", file_.Name(),
                   " is outside 0 to 1.");
    }
  }

  void ReadQuadrature() {
    std::array<std::pair<Real, Real>, kMaxQuadraturePoints> pairs;
    // A coordinate of -1 marks a pair that the input did not fill, since 0 is a valid coordinate.
    // The loop below ends at the first negative one, so pairs after it are ignored.
    pairs.fill({-1, 0});
    file_.Read("up to three quadrature points and weights, then a slash", pairs);

    Real total_weight = 0;
    for (const auto& [coordinate, weight] : pairs) {
      if (coordinate < 0) break;
      run_.QuadPts.push_back({coordinate, weight});
      total_weight += weight;
      // The point is already in the list here, so the size printed is its number: a third point at
      // 1.2 prints 3 and 1.2.
      if (coordinate > 1) {
        print_.Lines(" Control-data input...", " Quadrature location > 1.0");
        print_.Line(run_.QuadPts.size(), coordinate);
        StopWithPrintedError();
      }
    }
    // With no points given, a single one at the middle of the unit interval carries the whole
    // weight.
    if (run_.QuadPts.empty()) {
      run_.QuadPts.push_back({0.5F, 1});
    } else if (std::abs(total_weight - 1) > 1.0e-6F) {
      print_.Lines(" Control-data input...", " Warning....");
      print_.Line(" Total quadrature weights = ", total_weight);
      print_.Line("  ( should be 1.0 )");
      WarnOfWeights(total_weight);
    }

    print_.Line(" Number of quadrature points = ", run_.QuadPts.size());
    print_.Line("  local coordinates..... weights...");
    for (const QuadraturePoint& point : run_.QuadPts) {
      print_.Record(F(15, 6, point.QuadCoord), F(15, 6, point.QuadWeight));
    }
  }

  void WarnOfWeights(Real total) {
    // Rounding to two decimals moves a weight by at most 0.005, and three of them by 0.015. Three
    // weights of 0.33 sum to 0.99, so the print file has its warning while the screen stays quiet.
    constexpr Real kRounding = 0.015F;  // of three weights, each to two decimals
    if (std::abs(total - 1) <= kRounding) return;
    screen_.Line(" ####warning, the quadrature weights in ", file_.Name(), " sum to ", total,
                 ", and are used so.");
    screen_.Line("    Make those of item 13 sum to 1.");
  }

  void ReadIterationControl() {
    run_.MaxIterations =
        ReadAndEcho<int>("the iteration limit", " Maximum number of iterations per time step = ");
    run_.ForwardElimInterval = ReadAndEcho<int>("the forward-elimination interval",
                                                " Interval for complete forward eliminations = ");
    run_.ToleranceQ =
        ReadAndEcho<Real>("the discharge tolerance", " Tolerance for closure on discharge = ");
    run_.ToleranceZ = ReadAndEcho<Real>("the water-surface tolerance",
                                        " Tolerance for closure on water-surface elevation = ");
    print_.Line(" ");
  }

  void ReadOutputControl() {
    run_.PrintLevel = ReadAndEcho<int>("the print level", " Level of printing activity = ");
    // The braces matter: a braced list is evaluated from left to right, so the counter is read
    // before the increment. Function arguments in parentheses would have no such order, and the
    // two items could be exchanged. The same holds for the two other counters below.
    run_.PrintCounter = {
        ReadAndEcho<int>("the print counter", " Initial value of print counter = "),
        ReadAndEcho<int>("the print increment", " Print increment = ")};
    run_.TimeSeriesCounter = {
        ReadAndEcho<int>("the time-series counter",
                         " Initial value of time-series output counter ="),
        ReadAndEcho<int>("the time-series increment", " Time-series increment = ")};
    ReadTimeSeriesRequests();
    print_.Line(" ");
    run_.SpaceSeriesCounter = {
        ReadAndEcho<int>("the space-series counter",
                         " Initial value of spatial-series output counter ="),
        ReadAndEcho<int>("the space-series increment", " Spatial-series output increment = ")};
    run_.Restart = ReadSwitch("the restart switch");
    if (run_.Restart) print_.Line(" Network restart file is requested.");
  }

  void ReadTimeSeriesRequests() {
    // Slots start at channel 0, which ends the list in the loop below, so requests that were not
    // given are not mistaken for real ones.
    std::array<std::pair<int, Real>, kMaxTimeSeries> pairs{};
    file_.Read("up to ten time-series channels and distances, then a slash", pairs);
    for (const auto& [channel, distance] : pairs) {
      if (channel <= 0) break;
      run_.TimeSeries.push_back({channel, distance});
    }

    // A full array cannot tell ten requests from more than ten, so exactly ten draw the warning
    // too.
    if (run_.TimeSeries.size() == pairs.size()) {
      screen_.Line(" Control-data input...");
      PrintAndShow(" Warning... maximum output time series is ", kMaxTimeSeries, " ...");
    }
    if (run_.TimeSeries.empty()) {
      print_.Line(" No requested output of time series.");
      return;
    }
    print_.Line(" ");
    print_.Line(" Time-series output selected for", run_.TimeSeries.size(), "  Location(s):");
    print_.Line(" Channel    Location");
    for (const TimeSeriesRequest& request : run_.TimeSeries) {
      print_.Record(I(5, request.TSCH), X(1), F(12, 2, request.TSX));
    }
  }

  /// The list ends with the file. An equation counts once its number of components is read.
  void ReadBoundaryEquations() {
    // After the fiftieth equation the loop ends without looking at what follows in the file.
    while (std::ssize(run_.BoundaryEq) < kMaxBoundaryEquations) {
      int code = 0;
      if (!file_.TryRead("the channel end of a boundary equation", code)) return;
      // The sign tells the end of the channel, so the range is symmetric: -25 to 25. A 0 passes
      // here and is dealt with later.
      if (code < -kMaxChannels || code > kMaxChannels) {
        const std::string limit = std::to_string(kMaxChannels);
        file_.Refuse(Formatted("a boundary equation's channel end from -", limit, " to ", limit));
      }
      int components = 0;
      if (!file_.TryRead("the number of components", components)) return WarnOfCutEquation(code);
      // Must come before resize, where a negative count would turn into a huge unsigned size.
      CheckComponentCount(components);

      // The equation joins the list before its values are read. One that the end of the file cuts
      // short therefore stays in the list and is echoed with the others.
      BoundaryEquation& equation = run_.BoundaryEq.emplace_back();
      equation.BoundaryEqCode = code;
      equation.BoundaryEqComponents.resize(components);
      if (!ReadEquationValues(equation)) return WarnOfCutEquation(code);
    }
  }

  void WarnOfCutEquation(int code) {
    if (code == 0) return;  // no equation, but a 0 that closes the list
    screen_.Line(" ####warning, ", file_.Name(), " ends inside the boundary equation of end ", code,
                 ",");
    screen_.Line("    which is not applied. Give all its lines, down to its first and last hour.");
  }

  void CheckComponentCount(int components) {
    if (components >= 0 && components <= kMaxComponents) return;
    print_.Lines(" **** Error(ReadNetworkControl)", " Number of boundary-equation components.",
                 " Out of range.");
    print_.Line(" Read...", components);
    print_.Line(" Range... 0 to ", kMaxComponents);
    StopWithPrintedError();
  }

  // Reads the values in the order of the file and stops at the first one missing. Only the `value`
  // members are set, so the deviations and step scales keep their defaults.
  bool ReadEquationValues(BoundaryEquation& equation) {
    if (!file_.TryRead("a base value", equation.Base.value)) return false;
    for (Harmonic& harmonic : equation.BoundaryEqComponents) {
      if (!file_.TryRead("an amplitude", harmonic.Amplitude.value) ||
          !file_.TryRead("a period", harmonic.Period.value) ||
          !file_.TryRead("a phase", harmonic.Phase.value)) {
        return false;
      }
    }
    return file_.TryRead("a start time", equation.StartHour) &&
           file_.TryRead("an end time", equation.EndHour);
  }

  // Runs after the whole list is read, and also does the last check, as EchoChannelEnd refuses a
  // channel end of 0.
  void EchoBoundaryEquations() {
    if (run_.BoundaryEq.empty()) return;
    print_.Line(" ");
    print_.Line(" Number of user-supplied boundary equations ...", run_.BoundaryEq.size());
    print_.Lines(" ", " Note, period and phase angles are in hours,",
                 " start and end times are in simulated hours,",
                 " elapsed since the beginning of the current", " model execution.", " ");
    for (const BoundaryEquation& equation : run_.BoundaryEq) {
      EchoChannelEnd(equation.BoundaryEqCode);
      EchoEquationValues(equation);
    }
    print_.Lines(" ", " ");
  }

  // A 0 that is followed by a number of components was stored as an equation and stops the run
  // here. A 0 with nothing after it never entered the list.
  void EchoChannelEnd(int code) {
    print_.Line(" ");
    if (code > 0) {
      print_.Line("  Upstream end, channel ... ", code);
    } else if (code < 0) {
      print_.Line("  Downstream end, channel... ", -code);
    } else {
      print_.Lines(" Control-data input...", " *** Error (ReadNetworkControl)",
                   " Reading boundary equations...", " \"0\" channel number not recognized...");
      StopWithPrintedError();
    }
  }

  void EchoEquationValues(const BoundaryEquation& equation) {
    print_.Line("    Components ......", equation.BoundaryEqComponents.size());
    print_.Line("    Base ............", equation.Base.value);
    int number = 0;
    for (const Harmonic& harmonic : equation.BoundaryEqComponents) {
      print_.Line(" ");
      print_.Line("    Component .......", ++number);
      print_.Line("    Amplitude .......", harmonic.Amplitude.value);
      print_.Line("    Period ..........", harmonic.Period.value);
      print_.Line("    Phase angle .....", harmonic.Phase.value);
      print_.Line(" ");
    }
    print_.Line("    Start time ......", equation.StartHour);
    print_.Line("    End time ........", equation.EndHour);
  }

  // The file and both writers belong to the caller and must outlive the reader.
  InputFile& file_;
  RecordWriter& print_;
  Screen& screen_;
  RunParameters run_;
};

}  // namespace

// The screen gets its banner before the print file exists, and a failure to create that file can
// be told on the screen alone. The caller owns the file returned.
std::unique_ptr<OutputFile> OpenPrintFile(FileRegistry& files, Screen& screen) {
  screen.Lines(" Reading program-control data...", " ");
  WriteBanner(screen);
  const std::string name = files.GetFileName("netprint.dat");
  auto print = OpenNewText(name, screen);
  if (!print) {
    screen.Line(" Failed to open print file.");
    screen.Line(" File name : ", name);
    AbnormalEnd(screen);
  }
  WriteBanner(*print);
  return print;
}

// The print file must be open already, since it takes the echo and the errors. The control file is
// closed on return, when `file` goes out of scope.
RunParameters ReadNetworkControl(FileRegistry& files, RecordWriter& print, Screen& screen) {
  const std::string name = files.GetFileName("control.dat");
  const auto file = OpenOldText(name, screen);
  if (!file) {
    print.Line(" Control-data input...");
    for (RecordWriter* out : std::array<RecordWriter*, 2>{&print, &screen}) {
      out->Line(" Failed to open control input file.");
      out->Line(" File name : ", name);
    }
    AbnormalEnd(print);
  }
  return ControlReader(*file, print, screen).Read();
}

}  // namespace dovrel
