#pragma once
// Whole-file reads and writes for data files, and where a data file lies under a root folder.
//
// DOES: read a file into a string; replace a file atomically (a reader sees the old contents or
//   the new, never half a file), for the authoring tool; join a root folder and a file's
//   relative path the one way every loader names its files in messages.
// DOES NOT: create folders, lock files against other writers, or throw. Failures come back as
//   false plus a message "path: what went wrong (reason from the system)" appended to *errors.
#include <string>
#include <string_view>
#include <vector>

namespace engine::data {

// Reads the file at `path` into *text. On failure leaves *text empty and, if `errors` is given,
// appends "path: cannot read the file (No such file or directory)" or similar.
bool ReadFile(const std::string& path, std::string* text, std::vector<std::string>* errors = nullptr);

// Writes `text` to "path.tmp", flushes it to the disk, then renames it over `path`. On failure
// the previous file is untouched, the temporary file is removed and `errors` (if given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view text,
                         std::vector<std::string>* errors = nullptr);

// `relative` under the folder `root`: "root/relative", with one slash between them. A root of ""
// or "." gives `relative` as it is, so messages name "assets/game.json", never "./assets/...";
// an absolute `relative` is not under any root and is returned as it is.
std::string PathUnder(const std::string& root, const std::string& relative);

} // namespace engine::data
