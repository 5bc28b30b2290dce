/*
 * Reads the two ends of each channel from the geometry file, checks them, and answers questions
 * about the channel between them. ReadEndPoints works through the channels in file order and
 * returns them only if each one was read and accepted. The resulting EndPoints interpolate
 * dimensions, while EndDistances confirms that the user's locations name the two ends. The layout
 * decides whether side slopes are read and how IDs are compared.
 */
#include "properties/end_points.h"

#include <cmath>

#include "control/capacities.h"
#include "control/file_operations.h"
#include "control/string_operations.h"

namespace dovrel {
namespace {

// The ID is taken from the first kIdLength columns before the numbers are read. Without side
// slopes dWdH keeps its default of 0, so the walls are vertical.
bool ReadEnd(InputFile& file, EndPointLayout layout, std::string& id, Dimensions& end) {
  if (!file.NextLine()) return false;
  id = file.Text(1, kIdLength);
  if (!layout.has_side_slopes) {
    return file.TryRead("distance, width and bottom elevation", end.Distance, end.Width,
                        end.BtmElev);
  }
  return file.TryRead("distance, bottom width, bottom elevation and width increase", end.Distance,
                      end.Width, end.BtmElev, end.dWdH);
}

/// False at the end of the file.
bool ReadHydraulicProperties(InputFile& file, EndPointLayout layout, EndPoints& ends,
                             Screen& screen) {
  int number = 0;
  if (!file.TryRead("a channel number", number)) return false;
  // A wrong number is only reported: the data that follow are still taken for the expected
  // channel, so the order in the file decides which channel they describe.
  if (number != ends.channel) {
    screen.Line(" Channel sequence error...");
    screen.Line(" Read number", number);
    screen.Line(" Changed to ", ends.channel);
  }
  // The && chain stops at the first failed read and must keep the order of the file: Manning's n,
  // the upstream end, then the downstream end.
  return file.TryRead("Manning's n", ends.ManningsN) &&
         ReadEnd(file, layout, ends.UpstreamID, ends.Up) &&
         ReadEnd(file, layout, ends.DownstreamID, ends.Down);
}

// Manning's n must be positive because the shapes store its inverse. A width of 0 is accepted,
// since with side slopes it describes a triangle.
bool CheckValues(const EndPoints& ends, const std::string& file_name, Screen& screen) {
  const auto refuse = [&](std::string_view reason) {
    screen.Line(" ####Error in ", file_name, ", channel ", ends.channel, ": ", reason);
    return false;
  };
  if (ends.ManningsN <= 0) return refuse("Manning's n must be above 0.");
  if (ends.Up.Width < 0 || ends.Down.Width < 0) return refuse("a width is negative.");
  return true;
}

void EchoHeading(int channel, Screen& screen) {
  screen.Line(" ");
  screen.Line(" Channel ", channel, "...");
  screen.Record();
  screen.Record("             Cross-sectional properties...");
  screen.Record();
}

void Echo(const EndPoints& ends, EndPointLayout layout, Screen& screen) {
  const auto echo_end = [&](std::string_view label, const Dimensions& end) {
    screen.Put(label, F(10, 2, end.Distance), F(10, 2, end.Width), F(10, 2, end.BtmElev));
    if (layout.has_side_slopes) screen.Put(F(10, 2, end.dWdH));
    screen.Record();
  };
  screen.Record("               Distance     Width   Btm_elev",
                layout.has_side_slopes ? "      dWdH" : "");
  screen.Record(" Branch", I(3, ends.channel));
  echo_end(" Upstream.....", ends.Up);
  echo_end(" Downstream...", ends.Down);
  screen.Record(" Effective n..", F(6, 3, ends.ManningsN));
  screen.Record();
}

}  // namespace

// The share runs from 0 at the upstream end to 1 at the downstream end. With ends at 0 and 1000
// and widths 20 and 30, x = 250 gives a share of 0.25 and a width of 22.5. An x outside the ends
// extrapolates, and the two distances must differ.
Dimensions EndPoints::At(Real x) const {
  const Real share = (x - Up.Distance) / (Down.Distance - Up.Distance);
  return {x, std::lerp(Up.Width, Down.Width, share), std::lerp(Up.BtmElev, Down.BtmElev, share),
          std::lerp(Up.dWdH, Down.dWdH, share)};
}

// Negative where the bottom falls downstream: from 100 to 98 over a distance of 1000 gives -0.002.
Real EndPoints::BtmSlope() const {
  return (Down.BtmElev - Up.BtmElev) / (Down.Distance - Up.Distance);
}

// Channel 3 owns locations 5 (upstream) and 6 (downstream). Any other number gets a message and
// the upstream distance, so the caller cannot tell this case from the return value.
Real EndPoints::UserStreamDistance(int number, Screen& screen) const {
  if (number == 2 * channel) return Down.Distance;
  if (number != 2 * channel - 1) {
    screen.Line(" Requested user-supplied location does not");
    screen.Line(" fall within current branch...(", channel, ")");
    screen.Lines(" (UserStreamDistance)", " Upstream most location returned...");
  }
  return Up.Distance;
}

std::optional<std::vector<EndPoints>> ReadEndPoints(int channels, EndPointLayout layout,
                                                    FileRegistry& files, Screen& screen) {
  const std::string name = files.GetFileName("cxgeom.dat");
  const auto file = OpenOldText(name, screen);
  if (!file) {
    screen.Line(" Could not open ", name);
    return std::nullopt;
  }
  int echo_index = 0;
  // The index stands ahead of the channels in the file and has to be read first; a value above 0
  // turns on the echo.
  file->Read("the echo index", echo_index);

  std::vector<EndPoints> usable;
  for (int channel = 1; channel <= channels; ++channel) {
    EndPoints ends;
    ends.channel = channel;
    if (echo_index > 0) EchoHeading(channel, screen);
    if (!ReadHydraulicProperties(*file, layout, ends, screen)) {
      screen.Line(" End of file...reading Channel", channel);
      // Going on after a failure lets the screen name each channel that could not be read. The
      // count after the loop turns the failure into an empty result.
      continue;
    }
    // The echo comes before the check, so the values of a refused channel can be seen next to the
    // reason.
    if (echo_index > 0) Echo(ends, layout, screen);
    if (CheckValues(ends, file->Name(), screen)) usable.push_back(ends);
  }
  // A channel adds at most one entry, so equal counts mean that none was skipped and entry i
  // describes channel i + 1.
  if (std::ssize(usable) == channels) return usable;
  screen.Line(" Failed to initialize", channels - std::ssize(usable), " channels...");
  return std::nullopt;
}

std::optional<std::vector<Real>> EndDistances(const EndPoints& ends,
                                              std::span<const std::string> ids,
                                              EndPointLayout layout, Screen& screen) {
  if (ids.size() != 2) {
    screen.Line(" ***ERROR (UserStreamLocations)...");
    screen.Line(" Channel ", ends.channel, " has ", ids.size(),
                " user locations; this program needs exactly 2, the ends.");
    return std::nullopt;
  }
  // Exact equality is tried first. Only a layout that ignores leading blanks gets a second try, in
  // which "  A1" matches "A1".
  const auto matches = [&](const std::string& id, const std::string& own, std::string_view side) {
    if (id == own) return true;
    if (layout.ignores_leading_blanks && LeftTrim(id, screen) == LeftTrim(own, screen)) return true;
    screen.Line(" ***ERROR (UserStreamLocations)...");
    screen.Line(" ID mismatch...", side, "...channel ", ends.channel);
    screen.Record(A(kIdLength, id), X(2), A(kIdLength, own));
    return false;
  };
  // Both ends are compared before either result is tested, so one run reports mismatches at both.
  const bool upstream_matches = matches(ids[0], ends.UpstreamID, "upstream");
  const bool downstream_matches = matches(ids[1], ends.DownstreamID, "downstream");
  if (!upstream_matches || !downstream_matches) return std::nullopt;
  return std::vector{ends.Up.Distance, ends.Down.Distance};
}

}  // namespace dovrel
