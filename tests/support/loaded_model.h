/*
 * Reads a model's input files into the program's own objects, so that a test can work on the
 * network without starting a program. The files must be written before the constructor runs.
 */
#pragma once

#include <sstream>

#include "control/control_file.h"
#include "control/run_control.h"
#include "network/initial_values.h"
#include "network/network.h"
#include "properties/crosssection/cross_section_properties.h"
#include "support/fixture.h"

namespace dovrel::test {

/// The model in the working directory, with its geometry as tables, as far as its initial values.
struct LoadedModel {
  LoadedModel(FileRegistry& files, Screen& screen)
      : netcntrl(ReadNetworkControl(files, print, screen)),
        properties(files, screen),
        network(screen) {
    network.SetSchematic(ReadSchematic(files, netcntrl, screen).value());
    InitialConditionsFile start(network, files, screen);
    // The && keeps the order: properties first, then the locations that use them, then the initial
    // values.
    EXPECT_TRUE(properties.InitializeChannelProperties(network.NumberOfChannels()) &&
                network.SetCompLocations(properties, netcntrl) &&
                InitializeNetworkFlowValues(network, netcntrl, start, print, screen));
    network.SetConstantStreamDensity();
  }

  // netcntrl is read with print, which writes to printed, so these three must keep their order.
  std::ostringstream printed;
  RecordWriter print{printed};
  RunControl netcntrl;
  CrossSectionProperties properties;
  Network network;
};

}  // namespace dovrel::test
