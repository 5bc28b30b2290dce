#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/file_registry.h"
#include "control/run_control.h"
#include "solution/ends/dam_breach.h"
#include "solution/ends/log_relations.h"

namespace dovrel {

/// The relations of "strmcnst.dat". Of two blocks with one code, the first serves.
class UserRelations {
 public:
  UserRelations(const RunControl& netcntrl, Screen& screen)
      : netcntrl_(netcntrl), screen_(screen) {}

  /// Reads the file.
  [[nodiscard]] bool InitUserStreamConstraint(FileRegistry& files);

  /// The row of an end; nothing, after a message, when its code has no relation that can serve.
  [[nodiscard]] std::optional<RelationRow> Evaluate(const RelationState& end);

  void WarnOfOpenBreaches() const;

 private:
  [[nodiscard]] bool ReadBlock(InputFile& file);
  template <class Relation>
  [[nodiscard]] bool Keep(const std::optional<Relation>& relation, std::vector<Relation>& relations,
                          std::string_view kind, const InputFile& file);

  // Null after a message.
  [[nodiscard]] DamBreach* GetDAMBRKData(int code);
  [[nodiscard]] const LogRelation* GetLogStreamConstraintData(int code) const;
  void ReportMissing(std::string_view routine, int code) const;

  const RunControl& netcntrl_;
  Screen& screen_;
  std::string file_name_;
  std::vector<DamBreach> coefdambrk_;
  std::vector<LogRelation> coeflogstrmcnst_;
};

}  // namespace dovrel
