#pragma once
// The few file-system questions the data layer asks, answered with each platform's own calls
// (file_system_posix.cpp, file_system_windows.cpp). Paths are UTF-8 with '/' between folders on
// every platform; Windows accepts '/' and gets the UTF-8 through its wide calls.

#include <string>

namespace liftdesk {

bool isDirectory(const std::string& path);
bool pathExists(const std::string& path);  // anything at all stands there

// mkdir -p; folders made here are the user's own (0700 on Linux). True when the folder exists after.
bool makeUserDirectories(const std::string& path);

}  // namespace liftdesk
