// Reading and saving on Windows (see safe_file.h): the wide calls, binary bytes, a temporary file
// beside the target put in its place by ReplaceFileW (an existing file keeps its attributes and
// permissions) or MoveFileExW, written through to disk.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cwctype>

#include "files/safe_file.h"
#include "files/safe_file_platform.h"
#include "base/windows_text.h"

namespace liftdesk {

namespace {

// With a 200-byte cap, the temporary name is at most 1 + 200 + 14 characters, plus up to 21 for
// process id, dash and counter: 236, within the usual limit of 255 for one name.
constexpr std::size_t kNameBytesInTemporary = 200;
constexpr const char* kTemporaryMark = ".liftdesk-tmp-";

// Call it straight after the failing call, since any later system call, even CloseHandle, may
// overwrite the thread's error number.
Error lastError(ErrorCode code) { return fileFailure(code, static_cast<int>(::GetLastError())); }

std::string::size_type lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string directoryOf(const std::string& path) {
    const auto slash = lastSeparator(path);
    // "a.txt" gives "." and "/a.txt" gives "/", because cutting at position 0 would leave an empty
    // directory.
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = lastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryPrefix(const std::string& name) {
    return "." + name.substr(0, kNameBytesInTemporary) + kTemporaryMark;
}

// NUL, CON, COM1, LPT2.txt and \\.\ paths name devices wherever they stand: opening one may wait
// or act on hardware, so they are recognised by name before anything is opened.
bool namesDevice(const std::string& path) {
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return true;
    std::string base = nameOf(path);
    // Windows ignores the extension of a device name: "dir\lpt2.txt" becomes "lpt2" here, then
    // "LPT2" below, and counts as a device.
    base = base.substr(0, base.find('.'));
    while (!base.empty() && (base.back() == ' ')) base.pop_back();
    // The cast keeps bytes above 0x7F from reaching towupper as negative values.
    for (char& c : base) c = static_cast<char>(std::towupper(static_cast<unsigned char>(c)));
    for (const char* name : {"NUL", "CON", "PRN", "AUX", "CONIN$", "CONOUT$"})
        if (base == name) return true;
    const bool numbered = base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
                          base[3] >= '1' && base[3] <= '9';
    return numbered;
}

// Never creates a file. It shares everything, so other programs may read, write or delete the file
// meanwhile; the caller closes the handle.
HANDLE openExisting(const std::string& path, DWORD access) {
    return ::CreateFileW(widen(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

Result<Done> typeProblem(HANDLE file) {
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK: return Done{};
    case FILE_TYPE_PIPE: return notRegular(kNotRegularFifo);
    // FILE_TYPE_UNKNOWN lands here too, so a handle whose type can't be told is refused as a
    // device.
    default: return notRegular(kNotRegularDevice);
    }
}

bool writeAll(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        // WriteFile takes a 32-bit length, so the data goes out in pieces of at most 1 MiB: 2.5
        // MiB takes at least three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 20));
        DWORD written = 0;
        // A write of zero bytes counts as failure, or the loop would never end; a short write just
        // continues with the remainder.
        if (!::WriteFile(file, data.data(), chunk, &written, nullptr) || written == 0) return false;
        data.remove_prefix(written);
    }
    return true;
}

bool processIsGone(unsigned long pid) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // ERROR_INVALID_PARAMETER means no process has this id. Any other failure, such as denied
    // access, counts as still running, so its file is kept.
    if (!process) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    // A process object can outlive its process while handles to it are open; the zero timeout asks
    // whether it has ended without waiting.
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// Temporary files of `name` whose process is gone; those of live processes may be saves under way.
void removeLeftovers(const std::string& dir, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(widen(dir + "/" + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string entry = narrow(found.cFileName);
        // The search ignores case and may match short 8.3 names as well, so the prefix is compared
        // again exactly.
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = entry.substr(prefix.size());
        const auto dash = rest.find('-');
        // The first non-digit must be the dash: "4242-7" passes, "-7" and "42a-7" are skipped.
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
        const unsigned long pid = std::strtoul(rest.c_str(), nullptr, 10);
        // This process's own files are left alone, as another thread may be in the middle of a
        // save.
        if (pid != ::GetCurrentProcessId() && processIsGone(pid)) ::DeleteFileW(widen(dir + "/" + entry).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Writes a complete temporary file in the target's own directory, hence on the same volume, and
// only then swaps it in; until that step the target keeps its old bytes.
Result<Done> replaceAtomically(const std::string& target, std::string_view data) {
    // Shared by all threads, so that two saves of one file at the same time get different
    // temporary names.
    static std::atomic<unsigned> counter{0};
    const std::string dir = directoryOf(target);
    const std::string prefix = dir + "/" + temporaryPrefix(nameOf(target));
    removeLeftovers(dir, nameOf(target));

    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = widen(prefix + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++));
        // CREATE_NEW refuses an existing name, so no other file is overwritten; only that refusal
        // leads to another try with the next counter value.
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return lastError(ErrorCode::FileWriteFailed);
    }
    if (file == INVALID_HANDLE_VALUE) return lastError(ErrorCode::FileWriteFailed);

    // The bytes must reach the disk before the swap, or a power cut could leave the target's name
    // on unwritten data.
    const bool written = writeAll(file, data) && ::FlushFileBuffers(file);
    // Taken before CloseHandle can change it. The handle must then be closed before the swap,
    // because it was opened without sharing.
    DWORD error = written ? ERROR_SUCCESS : ::GetLastError();
    ::CloseHandle(file);
    bool placed = false;
    if (written) {
        const std::wstring wideTarget = widen(target);
        // ReplaceFileW keeps the old file's attributes and permissions; it needs an old file.
        placed = ::ReplaceFileW(wideTarget.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                nullptr) != 0;
        // Reached for a new file, and also when ReplaceFileW failed for another reason; the error
        // reported is then the one from MoveFileExW.
        if (!placed)
            placed = ::MoveFileExW(temp.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!placed) error = ::GetLastError();
    }
    if (!placed) {
        ::DeleteFileW(temp.c_str());
        return fileFailure(ErrorCode::FileWriteFailed, static_cast<int>(error));
    }
    return Done{};
}

// A device (NUL) gets the bytes in place.
Result<Done> writeThrough(const std::string& path, std::string_view data) {
    const HANDLE file = openExisting(path, GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE) return lastError(ErrorCode::FileWriteFailed);
    const bool written = writeAll(file, data);
    // Built before the handle is closed, while the error number still belongs to the write.
    const Result<Done> status = written ? Result<Done>(Done{}) : lastError(ErrorCode::FileWriteFailed);
    ::CloseHandle(file);
    return status;
}

}  // namespace

// Use `out` only on success: a failure partway through leaves the bytes read so far in it.
Result<Done> readFileOnPlatform(const std::string& path, std::string& out) {
    out.clear();
    if (namesDevice(path)) return notRegular(kNotRegularDevice);
    // Directories are sorted out before opening, since CreateFileW without backup semantics would
    // report them merely as access denied.
    const DWORD attributes = ::GetFileAttributesW(widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return fileFailure(missing ? ErrorCode::FileMissing : ErrorCode::FileUnreadable, static_cast<int>(error));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return notRegular(kNotRegularDirectory);

    const HANDLE file = openExisting(path, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // The file may have been deleted since its attributes were read.
        return fileFailure(error == ERROR_FILE_NOT_FOUND ? ErrorCode::FileMissing : ErrorCode::FileUnreadable, static_cast<int>(error));
    }
    Result<Done> status = typeProblem(file);
    LARGE_INTEGER size{};
    if (status.ok() && !::GetFileSizeEx(file, &size)) status = lastError(ErrorCode::FileUnreadable);
    // Refuses an oversized file before reading any of it; exactly kMaxTextFileBytes is still
    // accepted.
    if (status.ok() && size.QuadPart > static_cast<LONGLONG>(kMaxTextFileBytes)) status = fileFailure(ErrorCode::FileTooLarge);
    char buffer[8192];
    while (status.ok()) {
        DWORD n = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            status = lastError(ErrorCode::FileUnreadable);
            break;
        }
        if (n == 0) break;
        out.append(buffer, n);
        // Checked again because other programs may write to the file while it is read, making the
        // earlier size out of date.
        if (out.size() > kMaxTextFileBytes) status = fileFailure(ErrorCode::FileTooLarge);
    }
    ::CloseHandle(file);
    return status;
}

Result<Done> saveFileOnPlatform(const std::string& path, std::string_view data) {
    if (namesDevice(path)) return writeThrough(path, data);
    const DWORD attributes = ::GetFileAttributesW(widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        // A missing file is simply a new one to create, but a missing folder gives
        // ERROR_PATH_NOT_FOUND and fails here.
        if (error != ERROR_FILE_NOT_FOUND) return fileFailure(ErrorCode::FileWriteFailed, static_cast<int>(error));
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return notRegular(kNotRegularDirectory);
    } else {
        const HANDLE file = openExisting(path, FILE_READ_ATTRIBUTES);
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &info);
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        // The swap would put a new file under this name alone, leaving the other links with the
        // old content, so the save is refused and the link count reported. If the count can't be
        // read, the save goes ahead.
        if (known && info.nNumberOfLinks > 1) {
            Error status = fileFailure(ErrorCode::FileHardLinked);
            status.links = info.nNumberOfLinks;
            return status;
        }
    }
    return replaceAtomically(path, data);
}

}  // namespace liftdesk
