#pragma once
// What each platform's file calls provide to safe_file.cpp, which names the path in their Errors.

#include <string>
#include <string_view>

#include "base/result.h"

namespace liftdesk {

// The whole file into `out`; `out` may hold a part on failure.
Result<Done> readFileOnPlatform(const std::string& path, std::string& out);
Result<Done> saveFileOnPlatform(const std::string& path, std::string_view data);

// An Error of the file layer without its path, which safe_file.cpp adds.
inline Error fileFailure(ErrorCode code, int systemError = 0) { return Error::file(code).withSystemError(systemError); }
inline Error notRegular(const char* what, int systemError = 0) {
    return Error::file(ErrorCode::FileNotRegular).withSystemError(systemError).withDetail(what);
}

}  // namespace liftdesk
