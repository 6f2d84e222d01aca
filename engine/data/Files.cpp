/*
 * Reads a whole file into a string, joins a relative path to a root, and replaces a file by way of
 * a temporary one beside it. The reader and the writer report failure by returning false and
 * passing on one line with the path and the system's reason. Document::Load relies on that line
 * being there when the read fails.
 */
#include "engine/data/Files.h"

#include "engine/base/Errors.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace engine::data {
namespace {

void AddError(std::vector<std::string>* errors, const std::string& path, const char* what, int code) {
    AppendError(errors, fmt::format("{}: {} ({})", path, what, std::strerror(code)));
}

} // namespace

// Old contents of *text are dropped first, and a failure midway clears it again, so a false return
// leaves no partial data.
bool ReadFile(const std::string& path, std::string* text, std::vector<std::string>* errors) {
    text->clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        AddError(errors, path, "cannot read the file", errno);
        return false;
    }
    char buffer[16384];
    int failure = 0;
    errno = 0;
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
        text->append(buffer, count);
        // A short count means end or error; a file of exactly 16384 bytes needs a second read,
        // which returns 0.
        if (count < sizeof buffer) {
            if (std::ferror(file)) {
                failure = errno != 0 ? errno : EIO; // a folder opens but fails here with EISDIR
            }
            break;
        }
    }
    std::fclose(file);
    if (failure != 0) {
        text->clear();
        AddError(errors, path, "cannot read the file", failure);
        return false;
    }
    return true;
}

// "assets" and "a.json" give "assets/a.json", as does "assets/"; an absolute path ignores the
// root.
std::string PathUnder(const std::string& root, const std::string& relative) {
    if (root.empty() || root == "." || relative.starts_with('/')) {
        return relative;
    }
    return root.back() == '/' ? root + relative : root + "/" + relative;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, std::vector<std::string>* errors) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        AddError(errors, path, "cannot write the file", errno);
        return false;
    }
    // The data must be on the disk before the rename makes it the file: otherwise a crash
    // right after the rename can leave an empty file under the real name.
    errno = 0;
    // The chain stops at the first failing step, so errno still describes that step.
    bool written = (text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size()) &&
                   std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    int failure = written ? 0 : (errno != 0 ? errno : EIO);
    // Closing happens even after a failed write, but the earlier error code is kept.
    if (std::fclose(file) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        AddError(errors, path, "cannot write the file", failure);
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = errno;
        std::remove(temporary.c_str());
        AddError(errors, path, "cannot replace the file", failure);
        return false;
    }
    return true;
}

} // namespace engine::data
