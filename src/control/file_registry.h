#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/record_writer.h"

namespace dovrel {

/// Maps the logical name of each file to its actual name, which "master.fil" may change.
/// Units are only carried from one master file to the next: they never decide where data goes.
class FileRegistry {
 public:
  explicit FileRegistry(Screen& screen);

  /// Reads "master.fil", if there is one. Then checks the outputs that any run may write.
  void OpenMaster();
  /// Stops the run if writing this output would destroy an input or another output.
  void CheckOutput(std::string_view output);
  /// Rewrites "master.fil" with every entry that it listed or that the run asked for.
  [[nodiscard]] bool CloseMaster();

  /// The actual name, padded to 12 characters; blank for a name that is not registered.
  [[nodiscard]] std::string GetFileName(std::string_view logical_name);
  /// The unit; 0 for a name that is not registered.
  int GetFileUnit(std::string_view logical_name);

 private:
  struct Entry {
    std::string logical_name;
    std::string actual_name;
    int unit;
    bool used;
  };

  /// The entry of that name; null when there is none.
  Entry* SearchForFile(std::string_view logical_name);
  /// The same, now counted as used.
  Entry* Use(std::string_view logical_name);
  /// Takes the first word off `buffer` and returns it as a file name.
  std::string ParseBuffer(std::string& buffer);
  void ReadMasterLine(std::string buffer);
  void CheckApart(std::string_view output, std::string_view other);
  /// Without counting it as used. A file that is not registered has only its own name.
  std::string ActualName(std::string_view logical_name);

  Screen& screen_;
  std::vector<Entry> entries_;
};

}  // namespace dovrel
