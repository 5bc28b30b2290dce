/*
 * Reads tables of cross sections, adjusts their widths and keeps one TableGeometry for each
 * channel. InitializeChannelProperties comes first: it fills channels_ and option_, on which
 * lookups and the writing methods depend. Both writers start through StartTableFile, which will
 * not overwrite the source tables, and report success only if the file also closes without error.
 * One geometry option ends the run after a trapezoidal fit instead.
 */
#include "properties/crosssection/cross_section_properties.h"

#include <algorithm>
#include <utility>

#include "control/file_operations.h"
#include "platform/run_stopped.h"
#include "properties/crosssection/table_check.h"
#include "properties/crosssection/table_reader.h"
#include "properties/crosssection/table_writer.h"
#include "properties/crosssection/trapezoid_fit.h"
#include "properties/crosssection/width_adjustment.h"

namespace dovrel {
namespace {

constexpr int kShownNameLength = 64;

// Stopping is the normal end for this option, so the status is success when the fit was written.
[[noreturn]] void FitTrapezoidsAndStop(std::span<const ChannelTables> channels, Screen& screen) {
  const bool written = SingleTrap(channels, screen);
  if (written) screen.Line(" Single trapezoidal approximation completed.");
  screen.Line(" Program stopped, print level = -1.");
  StopRun(written ? kSuccess : kFailure);
}

/// Adjusted widths can fall below zero, and leave a line with no conveyance that the reader takes.
bool HasUnusableLine(const Table& table) {
  // The first line is left out of the test, and subspan(1) requires that a table has at least that
  // line.
  return !std::ranges::all_of(std::span(table.lines).subspan(1), &DepthLine::IsUsable);
}

}  // namespace

bool CrossSectionProperties::InitializeChannelProperties(int channels) {
  auto file = ReadTableFile(files_.GetFileName("cxgeom.dat"), channels, screen_);
  if (!file) return false;
  option_ = file->option;
  if (option_.WriteIntervening()) files_.CheckOutput("intpgeom.dat");
  if (option_.FitTrapezoids()) files_.CheckOutput("geomtrap.dat");

  // Widths are adjusted in place before anything else uses the tables, so the trapezoidal fit and
  // the stored geometry both see the adjusted values.
  for (int channel = 1; channel <= channels; ++channel) {
    for (Table& table : file->channels[channel - 1]) {
      AdjustChannelWidths(table);
      if (option_.EchoWidths()) EchoAdjustedWidths(table, screen_);
      WarnIfMisjudged(table, channel, screen_);
    }
  }
  // This does not return. It must come before the next loop, which moves the tables out of `file`.
  if (option_.FitTrapezoids()) FitTrapezoidsAndStop(file->channels, screen_);
  for (int channel = 1; channel <= channels; ++channel) {
    // Appending in channel order puts channel n at index n - 1, where Geometry looks for it.
    channels_.emplace_back(channel, std::move(file->channels[channel - 1]), screen_);
  }
  if (option_.HermiteBottom()) {
    screen_.Line(" Channel bottom is interpolated using", " Hermite cubics...");
    for (TableGeometry& channel : channels_) channel.InitChnlBtmHermites();
  }
  return true;
}

bool CrossSectionProperties::WriteInterveningProperties(
    std::span<const std::span<const Real>> distances) {
  // Nothing was asked for, so nothing has failed.
  if (!option_.WriteIntervening()) return true;
  const std::string name = files_.GetFileName("intpgeom.dat");
  screen_.Line(" Writing channel properties for computational", " locations to file...");
  screen_.Line(Formatted(A(kShownNameLength, name)));
  const auto file = StartTableFile(name);
  if (!file) return false;

  // Channels count from 1, so 0 means that none was found. Only the first such channel is kept for
  // the warning.
  int unusable_channel = 0;
  for (int channel = 1; channel <= std::ssize(channels_); ++channel) {
    const ChannelTables tables =
        InterpolatedTables(channels_[channel - 1], channel, distances[channel - 1]);
    WriteChannelTables(channel, tables, *file);
    if (unusable_channel == 0 && std::ranges::any_of(tables, HasUnusableLine))
      unusable_channel = channel;
  }
  file->Line(" ");
  // An unusable line takes precedence over values too wide for their columns, so at most one of
  // these warnings appears. Neither changes the result, which depends on Close alone.
  if (unusable_channel != 0) {
    screen_.Line(" Warning: ", file->Name(), " cannot be read back: in channel ", unusable_channel,
                 " a conveyance is negative or not a number.");
    screen_.Line(" Give its tables depth lines at the bank and close above it.");
  } else if (!file->EveryNumberFitted()) {
    screen_.Line(" Warning: some values are too large for their columns in ", file->Name());
    screen_.Line(" It cannot be read back.");
  }
  return file->Close();
}

bool CrossSectionProperties::EchoChannelProperties(const std::string& name) {
  const auto file = StartTableFile(name);
  if (!file) return false;
  for (int channel = 1; channel <= std::ssize(channels_); ++channel) {
    WriteChannelTables(channel, channels_[channel - 1].Tables(), *file);
  }
  return file->Close();
}

std::unique_ptr<OutputFile> CrossSectionProperties::StartTableFile(const std::string& name) {
  // Writing over the source would destroy the tables the run was given, so that case is treated
  // like a file that cannot be opened: a message and null.
  const bool is_source = SameFile(name, files_.GetFileName("cxgeom.dat"));
  auto file = is_source ? nullptr : OpenNewText(name, screen_);
  if (file) {
    file->Record("0");
  } else {
    screen_.Record("Unable to open properties file...", A(kShownNameLength, name));
  }
  return file;
}

}  // namespace dovrel
