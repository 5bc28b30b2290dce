/*
 * Reads the blocks of a relation file into two lists, one for dam breaches and one for log
 * relations, and later turns the iterate at an end into a Newton row. The hundreds of a condition
 * code choose the list and the formula, and the whole code then finds the relation within that
 * list. Reading has to come first, because evaluation searches only what was stored. Failures come
 * back as false or an empty result.
 */
#include "solution/ends/user_relations.h"

#include <algorithm>

#include "control/capacities.h"
#include "control/file_operations.h"

namespace dovrel {
namespace {

constexpr std::string_view kInitError = " ####Error(InitUserStreamConstraint)";

}  // namespace

bool UserRelations::InitUserStreamConstraint(FileRegistry& files) {
  const std::string name = files.GetFileName("strmcnst.dat");
  const auto file = OpenOldText(name, screen_);
  if (!file) {
    screen_.Line(kInitError);
    screen_.Line(" Could not open ", name);
    return false;
  }
  file_name_ = file->Name();
  while (file->NextLine()) {
    // Between blocks the loop looks only for the next "begin", so the remaining lines of a block
    // that was passed over are skipped here too.
    if (file->Text(1, 5) == "begin" && !ReadBlock(*file)) return false;
  }
  return true;
}

bool UserRelations::ReadBlock(InputFile& file) {
  int code = 0;
  file.Read("the condition code of a relation", code);
  // The sign and the last two digits play no part in the type: -215 gives -2 and then 2, a
  // semi-log relation, while 1215 gives 12 and matches no case.
  switch (RelationTypeOf(code)) {
    case RelationType::kDamBreach:
      return Keep(ReadDAMBRKData(file, code, screen_), coefdambrk_, "dam breaches", file);
    case RelationType::kSemiLog:
    case RelationType::kLog:
      return Keep(ReadLogStreamConstraint(file, code, screen_), coeflogstrmcnst_, "log relations",
                  file);
  }
  return true;  // a block of another type is passed over
}

template <class Relation>
bool UserRelations::Keep(const std::optional<Relation>& relation, std::vector<Relation>& relations,
                         std::string_view kind, const InputFile& file) {
  if (!relation) return false;
  // Tested before the relation is added, so neither list grows beyond kMaxRelations. Each kind has
  // its own count, and a repeated code takes up a place although lookup stops at the first.
  if (std::ssize(relations) == kMaxRelations) {
    screen_.Line(kInitError);
    screen_.Line(" ", file.Name(), " holds more than ", kMaxRelations, kind, ".");
    return false;
  }
  relations.push_back(*relation);
  return true;
}

std::optional<RelationRow> UserRelations::Evaluate(const RelationState& end) {
  const int code = end.RelationCode;
  switch (RelationTypeOf(code)) {
    case RelationType::kDamBreach: {
      DamBreach* const dam = GetDAMBRKData(code);
      if (dam == nullptr) return std::nullopt;
      const RelationRow row = FreadsDAMBRK(*dam, end, netcntrl_, screen_);
      // The flag is read after the row is computed, from the stored dam itself. A failed check
      // discards that row.
      if (dam->BreachStarted && !CheckBreach(*dam, file_name_, screen_)) return std::nullopt;
      return row;
    }
    case RelationType::kSemiLog: {
      // The semi-log relation has only a surface form, so an odd code such as 201 goes on and 202
      // is refused.
      if (!end.IsSurfaceRow()) {
        screen_.Line(" *** error(ForceUserStreamConstraint)");
        screen_.Line(" Boundary-condition code...", code);
        return std::nullopt;
      }
      const LogRelation* const relation = GetLogStreamConstraintData(code);
      if (relation == nullptr) return std::nullopt;
      return ZSemiLogStreamConstraint(*relation, end, screen_);
    }
    case RelationType::kLog: {
      const LogRelation* const relation = GetLogStreamConstraintData(code);
      if (relation == nullptr) return std::nullopt;
      return end.IsSurfaceRow() ? ZLogStreamConstraint(*relation, end, screen_)
                                : QLogStreamConstraint(*relation, end);
    }
  }
  screen_.Line(" ####Error(ForceUserStreamConstraint)");
  screen_.Line(" Condition code...", code, " not implemented.");
  return std::nullopt;
}

void UserRelations::WarnOfOpenBreaches() const {
  for (const DamBreach& dam : coefdambrk_) {
    if (!dam.BreachStarted) continue;
    screen_.Line(" ####Warning(WriteNetworkRestartFile)");
    screen_.Line(" The breach of code ", dam.BreachCode,
                 " is open, and a restart file does not carry it.");
    screen_.Line(" A run restarted from here finds the dam whole. Restart from before the breach.");
  }
}

DamBreach* UserRelations::GetDAMBRKData(int code) {
  // The search compares the whole code with its sign, so 115 does not find -115. The result points
  // into the list, so it holds only until the list next grows, which happens during reading alone.
  const auto found = std::ranges::find(coefdambrk_, code, &DamBreach::BreachCode);
  if (found != coefdambrk_.end()) return &*found;
  ReportMissing("GetDAMBRKData", code);
  return nullptr;
}

const LogRelation* UserRelations::GetLogStreamConstraintData(int code) const {
  const auto found = std::ranges::find(coeflogstrmcnst_, code, &LogRelation::LogCode);
  if (found != coeflogstrmcnst_.end()) return &*found;
  ReportMissing("GetLogStreamConstraintData", code);
  return nullptr;
}

void UserRelations::ReportMissing(std::string_view routine, int code) const {
  screen_.Line(" ####Error(", routine, ")");
  screen_.Line(" Could not find boundary-condition code...", code);
}

}  // namespace dovrel
