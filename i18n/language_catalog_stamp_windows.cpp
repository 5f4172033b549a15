// What tells a changed language file from the one read before, on Windows: the volume and file
// index (a saved file is a new file), its size and its last write time.
#include <windows.h>

#include "i18n/language_catalog.h"
#include "base/windows_text.h"

namespace liftdesk {

bool LanguageCatalog::stampOf(const std::string& path, FileStamp& stamp) {
    const HANDLE file = ::CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    if (!ok) return false;
    const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    const std::uint64_t written = join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = join(info.nFileIndexHigh, info.nFileIndexLow);
    stamp.size = join(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.mtimeSec = static_cast<std::int64_t>(written / 10000000);          // 100 ns units
    stamp.mtimeNsec = static_cast<std::int64_t>(written % 10000000) * 100;
    return true;
}

}  // namespace liftdesk
