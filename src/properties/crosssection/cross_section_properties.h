#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control/file_registry.h"
#include "platform/output_file.h"
#include "properties/channel_properties.h"
#include "properties/crosssection/table_geometry.h"
#include "properties/crosssection/tables.h"

namespace dovrel {

/// Channel properties from tables of surveyed cross sections.
class CrossSectionProperties final : public ChannelProperties {
 public:
  CrossSectionProperties(FileRegistry& files, Screen& screen) : files_(files), screen_(screen) {}

  /// With geometry option 5 this writes "geomtrap.dat" and stops the run.
  [[nodiscard]] bool InitializeChannelProperties(int channels) override;

  [[nodiscard]] const ChannelGeometry& Geometry(int channel) const override {
    return channels_[channel - 1];
  }

  /// With geometry option 4 this writes "intpgeom.dat".
  [[nodiscard]] bool WriteInterveningProperties(
      std::span<const std::span<const Real>> distances) override;

  /// Writes the tables as they are held, with adjusted widths, to any file but their own.
  [[nodiscard]] bool EchoChannelProperties(const std::string& name);

 private:
  /// A new table file, as far as its geometry option; null after a message.
  /// It is never the file that the tables came from.
  std::unique_ptr<OutputFile> StartTableFile(const std::string& name);

  FileRegistry& files_;
  Screen& screen_;
  GeometryOption option_;
  std::vector<TableGeometry> channels_;
};

}  // namespace dovrel
