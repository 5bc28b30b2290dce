/*
 * Opens, replaces, deletes and compares files whose names may end in blanks, which PathOf cuts
 * off. StatusOf looks through links while IsLink looks at the link itself, and IsReplaceable joins
 * the two to decide what may be removed. New files are made by deleting the old one first, whereas
 * OpenReplacement writes a draft beside it and leaves the exchange to OutputFile. File-system
 * errors are taken as error codes, so that they end in a null, a false or an empty path.
 */
#include "control/file_operations.h"

#include <filesystem>
#include <string>
#include <utility>

#include "control/string_operations.h"

namespace dovrel {
namespace {

namespace fs = std::filesystem;

// Opening with these flags fails for a missing file instead of creating it, and leaves the
// contents of an existing one alone.
constexpr auto kReadAndWrite = std::ios::in | std::ios::out | std::ios::binary;

std::string PathOf(std::string_view name) { return std::string(name.substr(0, StrLen(name))); }

/// What the name finally refers to, through any links.
fs::file_status StatusOf(const std::string& path) {
  std::error_code ignored;
  return fs::status(path, ignored);
}

bool IsLink(const std::string& path) {
  std::error_code ignored;
  return fs::is_symlink(path, ignored);
}

/// The name is that of an ordinary file, which the user has not protected.
bool IsReplaceable(const std::string& path) {
  // Opening for reading and writing tries the permissions without changing a byte. The temporary
  // stream closes at once.
  return !IsLink(path) && fs::is_regular_file(StatusOf(path)) &&
         std::fstream(path, kReadAndWrite).is_open();
}

std::unique_ptr<OutputFile> OpenText(const std::string& path, const std::string& draft,
                                     std::ios::openmode mode, Screen& screen) {
  // An empty draft means that the file is written in place. Otherwise the stream goes to the
  // draft, and OutputFile learns both names.
  auto stream = std::make_unique<std::ofstream>(draft.empty() ? path : draft, mode);
  if (!*stream) return nullptr;
  return std::make_unique<OutputFile>(std::move(stream), path, draft, screen);
}

std::unique_ptr<BinaryFile> OpenBinary(const std::string& path, std::ios::openmode mode) {
  std::fstream stream(path, mode);
  if (!stream) return nullptr;
  return std::make_unique<BinaryFile>(std::move(stream), path);
}

std::string UnusedNameBeside(const std::string& path) {
  std::string draft = path + ".new";
  // Tries "a.dat.new", then "a.dat.new2", "a.dat.new3" and so on. IsLink is asked too, because a
  // link to a missing file does not count as existing.
  for (int attempt = 2; IsLink(draft) || fs::exists(StatusOf(draft)); ++attempt) {
    draft = path + ".new" + std::to_string(attempt);
  }
  return draft;
}

/// Where a file that does not exist would be created; empty when that cannot be told.
fs::path PlaceOf(fs::path path) {
  constexpr int kMostLinks = 40;
  std::error_code ignored;
  // The limit ends a ring of links. A relative target counts from the directory of its link, while
  // an absolute one replaces the whole path.
  for (int link = 0; link < kMostLinks && IsLink(path); ++link) {
    path = path.parent_path() / fs::read_symlink(path, ignored);
  }
  // Resolves the part of the path that exists and keeps the missing rest, which plain canonical
  // would refuse.
  return path.empty() ? path : fs::weakly_canonical(fs::absolute(path, ignored), ignored);
}

}  // namespace

std::unique_ptr<InputFile> OpenOldText(std::string_view name, Screen& screen) {
  const std::string path = PathOf(name);
  std::ifstream stream(path);
  // On some platforms a stream opens on a directory, and only reading fails.
  if (!stream || fs::is_directory(StatusOf(path))) return nullptr;
  return std::make_unique<InputFile>(std::move(stream), path, screen);
}

std::unique_ptr<BinaryFile> OpenOldBin(std::string_view name) {
  return OpenBinary(PathOf(name), kReadAndWrite);
}

std::unique_ptr<OutputFile> OpenNewText(std::string_view name, Screen& screen) {
  if (!DeleteFile(name)) {
    screen.Line(" File not deleted (probably doesn't exist)");
    return nullptr;
  }
  // Opening for output also empties a file that DeleteFile left in place, such as the target of a
  // link.
  return OpenText(PathOf(name), "", std::ios::out, screen);
}

std::unique_ptr<BinaryFile> OpenNewBin(std::string_view name) {
  // The trunc flag is what lets a file opened for both reading and writing be created.
  return DeleteFile(name) ? OpenBinary(PathOf(name), kReadAndWrite | std::ios::trunc) : nullptr;
}

std::unique_ptr<OutputFile> OpenReplacement(std::string_view name, Screen& screen) {
  std::error_code error;
  std::string path = PathOf(name);
  // Continues with the target, so the draft lands beside it and the link itself survives.
  if (IsLink(path) && fs::is_regular_file(StatusOf(path))) path = fs::canonical(path, error);
  const bool is_new = !path.empty() && !IsLink(path) && !fs::exists(StatusOf(path));
  // A device, a protected file or a link to nothing is written directly, without a draft.
  if (!is_new && !IsReplaceable(path)) return OpenText(path, "", std::ios::out, screen);

  const std::string draft = UnusedNameBeside(path);
  auto file = OpenText(path, draft, std::ios::out, screen);
  // The draft takes the old file's place, so it takes over its permissions too.
  if (!is_new) fs::permissions(draft, StatusOf(path).permissions(), error);
  return file;
}

std::unique_ptr<OutputFile> OpenAppText(std::string_view name, Screen& screen) {
  return OpenText(PathOf(name), "", std::ios::app, screen);
}

std::unique_ptr<BinaryFile> OpenAppBin(std::string_view name) {
  return OpenBinary(PathOf(name), kReadAndWrite | std::ios::app);
}

std::unique_ptr<DirectFile> OpenDirect(std::string_view name, int record_length, bool formatted) {
  // The length is tested first, so a bad one creates no file. FileExist then creates a missing
  // file, which the open below would not do.
  if (record_length < 1 || !FileExist(name)) return nullptr;
  std::fstream stream(PathOf(name), kReadAndWrite);
  if (!stream) return nullptr;
  return std::make_unique<DirectFile>(std::move(stream), record_length, formatted ? ' ' : '\0');
}

bool DeleteFile(std::string_view name) {
  const std::string path = PathOf(name);
  std::error_code error;
  // What is not replaceable is left alone with `error` clear, so a missing file or a link gives
  // true.
  if (IsReplaceable(path)) fs::remove(path, error);
  return !error;
}

bool FileExist(std::string_view name) {
  const std::string path = PathOf(name);
  const fs::file_status status = StatusOf(path);
  if (fs::exists(status)) return !fs::is_directory(status);
  // Append mode creates the file without touching contents that might have appeared meanwhile.
  return std::ofstream(path, std::ios::app).is_open();
}

bool SameFile(std::string_view name, std::string_view other) {
  std::error_code ignored;
  // Two names for one device, such as the null device, do not count as the same file.
  return fs::is_regular_file(StatusOf(PathOf(name))) &&
         fs::equivalent(PathOf(name), PathOf(other), ignored);
}

bool SameDestination(std::string_view name, std::string_view other) {
  // An existing file is compared by identity. For a missing one the resolved places are compared,
  // so "out.dat" and "./out.dat" agree before either is written.
  if (fs::exists(StatusOf(PathOf(name)))) return SameFile(name, other);
  const fs::path place = PlaceOf(PathOf(name));
  return !place.empty() && place == PlaceOf(PathOf(other));
}

}  // namespace dovrel
