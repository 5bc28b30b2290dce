/*
 * Translates logical file names into actual names and unit numbers. The constructor loads the
 * defaults, OpenMaster lays the lines of the master file over them and stops the run if an output
 * would destroy an input or another output, and CloseMaster writes a new master file. A lookup
 * through GetFileName or GetFileUnit marks its entry as used, as does a line of the master file,
 * and only used entries are written back. Names are kept padded to one width, so they must be
 * padded before they are compared.
 */
#include "control/file_registry.h"

#include <algorithm>
#include <utility>

#include "control/capacities.h"
#include "control/file_operations.h"
#include "control/string_operations.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

constexpr std::string_view kMasterFile = "master.fil";

// In the order of the master file. Some name no file of today's programs, but old master files
// still list them.
constexpr std::pair<std::string_view, int> kDefaultUnits[] = {
    {"intpgeom.dat", 51}, {"netspc1.out", 52},  {"notused2.dat", 53}, {"notused3.dat", 54},
    {"nettran.in", 55},   {"nettran.out", 56},  {"control.dat", 57},  {"schemat.dat", 58},
    {"rawgeom.dat", 59},  {"cxgeom.dat", 30},   {"netspcz.dat", 31},  {"netbnd.dat", 32},
    {"netts.dat", 33},    {"tables30.dat", 34}, {"initcond.dat", 35}, {"temp.txt", 36},
    {"perturb.dat", 37},  {"bndval.dat", 38},   {"neterror.dat", 39}, {"netspcq.dat", 40},
    {"netprint.dat", 41}, {"nettsq.dat", 42},   {"nettsz.dat", 43},   {"density.dat", 44},
    {"strmcnst.dat", 45}, {"netrstrt.dat", 46},
};

// These are logical names. CheckOutput turns them into actual ones, so renamed files are protected
// as well.
constexpr std::string_view kInputs[] = {"control.dat", "schemat.dat",  "cxgeom.dat",
                                        "netbnd.dat",  "tables30.dat", "strmcnst.dat",
                                        "density.dat", "initcond.dat", "perturb.dat"};
// Those that the geometry option asks for are checked by the run that writes them.
constexpr std::string_view kOutputs[] = {
    "netprint.dat", "nettsq.dat", "nettsz.dat", "netspcq.dat", "netspcz.dat", "netrstrt.dat",
    "neterror.dat", "temp.txt",   "TIME.TMP",   "SPACE.TMP",   kMasterFile};

// "netts.dat" has nine characters and gains three blanks.
std::string Padded(std::string_view name) { return Formatted(A(kFileNameLength, name)); }

}  // namespace

// Until the master file says otherwise, each actual name equals its logical name, and no entry is
// in use.
FileRegistry::FileRegistry(Screen& screen) : screen_(screen) {
  for (const auto& [name, unit] : kDefaultUnits) {
    entries_.push_back({Padded(name), Padded(name), unit, false});
  }
}

void FileRegistry::OpenMaster() {
  const auto file = OpenOldText(kMasterFile, screen_);
  if (file) {
    while (file->NextReadableLine()) ReadMasterLine(file->Text(1, kRecordLength));
  } else {
    screen_.Line(" Warning(MasterInit): ", "Master file does not exist, using defaults.");
    screen_.Line(" ");
  }
  // Waits until all lines are read, because a later line can rename either file of a pair.
  for (const std::string_view output : kOutputs) CheckOutput(output);
  // But the print file is written before that option is known.
  for (const std::string_view output : {"intpgeom.dat", "geomtrap.dat"})
    CheckApart(output, "netprint.dat");
}

void FileRegistry::CheckOutput(std::string_view output) {
  const std::string name = ActualName(output);
  for (const std::string_view input : kInputs) {
    // The one overlap allowed: a run may write its restart over the initial conditions that it
    // started from.
    const bool carries_state_over = output == "netrstrt.dat" && input == "initcond.dat";
    // With the line "nettsq.dat cxgeom.dat 42" in the master file, an existing cxgeom.dat stops
    // the run here. SameFile needs an existing file, as a missing input cannot be destroyed.
    if (carries_state_over || !SameFile(name, ActualName(input))) continue;
    screen_.Line(" Error(MasterInit): writing ", output, " as ", name, " would destroy ", input,
                 ".");
    AbnormalEnd(screen_);
  }
  for (const std::string_view other : kOutputs) CheckApart(output, other);
}

void FileRegistry::CheckApart(std::string_view output, std::string_view other) {
  const std::string name = ActualName(output);
  // CheckOutput passes the whole list, so an output also meets itself and is skipped.
  // SameDestination catches clashes between files that do not exist yet.
  if (other == output || !SameDestination(name, ActualName(other))) return;
  screen_.Line(" Error(MasterInit): writing ", output, " as ", name, " would overwrite ", other,
               ".");
  AbnormalEnd(screen_);
}

// Searches without marking the entry, so the checks add nothing to the next master file. Names
// outside the registry, such as TIME.TMP, stand for themselves.
std::string FileRegistry::ActualName(std::string_view logical_name) {
  const Entry* const entry = SearchForFile(logical_name);
  return entry == nullptr ? Padded(logical_name) : entry->actual_name;
}

// Takes a copy, because ParseBuffer eats the words from its front. From "netts.dat series.out 61"
// come the logical name, the actual name and the unit, in that order.
void FileRegistry::ReadMasterLine(std::string buffer) {
  std::replace(buffer.begin(), buffer.end(), '\t', ' ');
  const std::string logical_name = ParseBuffer(buffer);
  const std::string actual_name = ParseBuffer(buffer);
  const std::string unit = ParseBuffer(buffer);
  Entry* const entry = Use(logical_name);
  if (entry == nullptr) {
    screen_.Line(" Error(MasterInit): ", "Target file name, ", logical_name, ", not found.");
    return;
  }
  entry->actual_name = actual_name;
  // A unit that cannot be read leaves the one the entry already had.
  entry->unit = StrToL(unit, screen_).value_or(entry->unit);
}

bool FileRegistry::CloseMaster() {
  // The old master file stays until the new one is closed complete.
  const auto file = OpenReplacement(kMasterFile, screen_);
  if (!file) {
    screen_.Lines(" Error(CloseMaster): Master file not opened.", " Master file data lost.");
    return false;
  }
  for (const Entry& entry : entries_) {
    if (entry.used) {
      // A record has 12 + 1 + 12 + 1 + 4 = 30 columns, and the blanks between them let ParseBuffer
      // split it again.
      file->Record(entry.logical_name, X(1), entry.actual_name, X(1), I(4, entry.unit));
    }
  }
  return file->Close();
}

// An unknown name gives twelve blanks, and its unit is 0, so neither lookup stops the run.
std::string FileRegistry::GetFileName(std::string_view logical_name) {
  const Entry* const entry = Use(logical_name);
  return entry == nullptr ? Padded("") : entry->actual_name;
}

int FileRegistry::GetFileUnit(std::string_view logical_name) {
  const Entry* const entry = Use(logical_name);
  return entry == nullptr ? 0 : entry->unit;
}

// The pointer leads into entries_ and stays valid only while no entry is added.
FileRegistry::Entry* FileRegistry::SearchForFile(std::string_view logical_name) {
  const auto entry = std::ranges::find(entries_, Padded(logical_name), &Entry::logical_name);
  return entry == entries_.end() ? nullptr : &*entry;
}

FileRegistry::Entry* FileRegistry::Use(std::string_view logical_name) {
  Entry* const entry = SearchForFile(logical_name);
  if (entry != nullptr) entry->used = true;
  return entry;
}

std::string FileRegistry::ParseBuffer(std::string& buffer) {
  buffer = LeftTrim(buffer, screen_);
  // Without a blank, find returns npos and the word is the whole rest. An empty buffer gives a
  // name of blanks.
  const std::string word = buffer.substr(0, buffer.find(' '));
  if (std::ssize(word) > kFileNameLength) {
    screen_.Line(" Error(ParseBuffer): ", "file name too long; using first 12 chars.");
  }
  // Removes the word at its full length although only 12 characters are kept, so the next call
  // does not start in the tail of a long name.
  buffer.erase(0, word.size());
  return Padded(word);
}

}  // namespace dovrel
