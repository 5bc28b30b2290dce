/*
 * Keeps the clock of the run and decides when a time step has closed. StoreNetworkClosure saves
 * the largest changes of an iteration; the closure test and the status lines read them from there,
 * so reporting must follow storing.
 */
#include "control/run_control.h"

#include <utility>

namespace dovrel {
namespace {

void WriteStatusHeader(RecordWriter& out) {
  for (int line = 0; line < 4; ++line) out.Record();
  out.Record("  Time          ....Q....            ....Z....");
  out.Record("  Step Iter. Channel  Section     Channel  Section");
}

}  // namespace

RunControl::RunControl(RunParameters parameters)
    : run_(std::move(parameters)), seconds_(run_.StartSeconds) {}

void RunControl::IncrementNetworkTimeStep() {
  ++time_step_;
  seconds_ += run_.TimeIncrement;
}

bool RunControl::StoreNetworkClosure(LargestChange flow, LargestChange surface) {
  flow_change_ = flow;
  surface_change_ = surface;
  return NetworkClosed();
}

bool RunControl::NetworkClosed() const {
  return (QClosed() && ZClosed()) || iteration_ >= run_.MaxIterations;
}

bool RunControl::IntermediateNetworkResults(RecordWriter& print, Screen& screen) const {
  if (run_.PrintLevel <= 0) return false;
  // The first iteration of a print interval writes the header for the status line that
  // CloseNetworkIteration adds when the interval ends.
  const bool opens_print_interval = run_.PrintCounter.count == 0 && iteration_ == 1;
  if (opens_print_interval || PrintsEveryIteration()) WriteStatusHeader(print);
  if (PrintsEveryIteration()) ReportNetworkIterationStatus(print);
  if (NetworkClosed()) ScreenNetworkStatus(screen);
  return PrintsEveryIteration();
}

OutputDue RunControl::CloseNetworkIteration(RecordWriter& print) {
  total_iterations_ += iteration_;
  // Advance comes first in the condition so that the step is counted even when printing every
  // iteration suppresses the tables. With an increment of 3, the output is due at every third
  // step.
  const OutputDue due{.status_tables = run_.PrintCounter.Advance() && !PrintsEveryIteration(),
                      .time_snapshot = run_.TimeSeriesCounter.Advance(),
                      .space_snapshot = run_.SpaceSeriesCounter.Advance()};
  if (due.status_tables) ReportNetworkIterationStatus(print);
  return due;
}

void RunControl::ReportNetworkIterationStatus(RecordWriter& out) const {
  out.Put(I(5, time_step_), I(5, iteration_));
  // An asterisk marks a change still above its tolerance, as can happen when the iterations are
  // spent.
  out.Put(I(8, flow_change_.channel), I(8, flow_change_.section), QClosed() ? " " : "*", X(4));
  out.Record(I(8, surface_change_.channel), I(8, surface_change_.section), ZClosed() ? " " : "*");
}

void RunControl::ScreenNetworkStatus(Screen& screen) const {
  constexpr int kStepsPerHeader = 20;
  // Steps 1, 21, 41 and so on get a header.
  if (time_step_ % kStepsPerHeader == 1) {
    WriteStatusHeader(screen);
    screen.Line(" ");
  }
  ReportNetworkIterationStatus(screen);
}

}  // namespace dovrel
