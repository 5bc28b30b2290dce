#pragma once

#include "network/network.h"
#include "platform/record_writer.h"

namespace dovrel {

/// Prints discharge, surface and depth at every location.
void ReportNetworkStatus(const Network& network, RecordWriter& print);

}  // namespace dovrel
