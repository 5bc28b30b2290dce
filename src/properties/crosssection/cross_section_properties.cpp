#include "properties/crosssection/cross_section_properties.h"

#include <utility>

#include "control/file_operations.h"
#include "platform/run_stopped.h"
#include "properties/crosssection/table_reader.h"
#include "properties/crosssection/table_writer.h"
#include "properties/crosssection/trapezoid_fit.h"
#include "properties/crosssection/width_adjustment.h"

namespace dovrel {
namespace {

constexpr int kShownNameLength = 64;

[[noreturn]] void FitTrapezoidsAndStop(std::span<const ChannelTables> channels, Screen& screen) {
  const bool written = SingleTrap(channels, screen);
  if (written) screen.Line(" Single trapezoidal approximation completed.");
  screen.Line(" Program stopped, print level = -1.");
  StopRun(written ? kSuccess : kFailure);
}

}  // namespace

bool CrossSectionProperties::InitializeChannelProperties(int channels) {
  auto file = ReadTableFile(files_.GetFileName("cxgeom.dat"), channels, screen_);
  if (!file) return false;
  option_ = file->option;

  for (ChannelTables& tables : file->channels) {
    for (Table& table : tables) {
      AdjustChannelWidths(table);
      if (option_.EchoWidths()) EchoAdjustedWidths(table, screen_);
    }
  }
  if (option_.FitTrapezoids()) FitTrapezoidsAndStop(file->channels, screen_);
  for (int channel = 1; channel <= channels; ++channel) {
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
  if (!option_.WriteIntervening()) return true;
  const std::string name = files_.GetFileName("intpgeom.dat");
  screen_.Line(" Writing channel properties for computational", " locations to file...");
  screen_.Line(Formatted(A(kShownNameLength, name)));
  const auto file = StartTableFile(name);
  if (!file) return true;  // the run can do without it

  for (int channel = 1; channel <= std::ssize(channels_); ++channel) {
    const TableGeometry& geometry = channels_[channel - 1];
    WriteChannelTables(channel, InterpolatedTables(geometry, channel, distances[channel - 1]),
                       *file);
  }
  file->Line(" ");
  if (!file->EveryNumberFitted()) {
    screen_.Line(" Warning: some values are too large for their columns in ", file->Name());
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
