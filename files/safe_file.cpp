// The platforms' reads and saves, with the path named in every failure.
#include "files/safe_file.h"

#include "files/safe_file_platform.h"

namespace liftdesk {

namespace {
Error naming(Error error, const std::string& path) {
    error.subject = path;
    return error;
}
}  // namespace

Result<std::string> readWholeFile(const std::string& path) {
    std::string text;
    const Result<Done> read = readFileOnPlatform(path, text);
    if (!read) return naming(read.error(), path);
    return text;
}

Result<Done> saveFile(const std::string& path, std::string_view data) {
    const Result<Done> saved = saveFileOnPlatform(path, data);
    if (!saved) return naming(saved.error(), path);
    return saved;
}

}  // namespace liftdesk
