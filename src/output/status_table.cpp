/*
 * Prints a table for each channel in turn, reading the present values straight from the network.
 */
#include "output/status_table.h"

namespace dovrel {

void ReportNetworkStatus(const Network& network, RecordWriter& print) {
  for (const Channel& channel : network.Channels()) {
    // A lone channel gets no heading. Location numbers restart at 1 in each channel, so only the
    // heading tells channels apart.
    if (network.NumberOfChannels() > 1) {
      print.Line(" ");
      print.Line("        Channel...", channel.Number());
    }
    print.Lines(" ", "CompCxNo  Location   Discharge   WS_Elev     Depth");
    for (int i = 1; i <= channel.NumberOfStreamLocations(); ++i) {
      print.Record(I(4, i), X(2), F(11, 2, channel.StreamDistance(i)),
                   F(11, 2, channel.StreamFlow(i)), F(11, 2, channel.StreamSurfaceElevation(i)),
                   F(11, 2, channel.StreamDepth(i)));
    }
  }
}

}  // namespace dovrel
