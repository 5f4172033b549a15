// The window's words for a failed request to the unit and for a file that cannot be read or
// saved, from the shipped language files: every fact of the Error in the sentence, and no English
// in the Chinese window.
#include "window/exchange_failure_text.h"
#include "window/file_failure_text.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "tests/support/request_failures.h"

#include "i18n/ini_file.h"

namespace liftdesk {
namespace {

// The system's numbers for the causes the texts name, and one they do not.
#ifdef _WIN32
constexpr int kAccessDenied = 5;  // ERROR_ACCESS_DENIED
constexpr int kDiskFull = 112;    // ERROR_DISK_FULL
#else
constexpr int kAccessDenied = EACCES;
constexpr int kDiskFull = ENOSPC;
#endif
constexpr int kUnnamedError = 1117;

TextLookup shippedLookup(const char* language) {
    const IniDocument doc = IniDocument::load(std::string(LIFTDESK_RES_DIR "/Language/") + language + ".ini");
    return [doc](const std::string& key, int) { return doc.get("String", key); };
}

using test::noAnswerFailure;
using test::requestFailure;
using test::unsentFailure;

Error unreadableAnswer() {
    Error error = requestFailure(ErrorCode::AnswerUnreadable);
    error.detail = "value 9 is not a docking value";
    return error;
}

struct TextCase {
    const char* name;
    Error error;
    std::string english;
    std::string chinese;
};

void expectBothLanguages(const TextCase& row, std::string (*text)(const Error&, const TextLookup&)) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(text(row.error, shippedLookup("English")), row.english);
    EXPECT_EQ(text(row.error, shippedLookup("Chinese")), row.chinese);
    EXPECT_EQ(text(row.error, TextLookup()), "");
}

TEST(ExchangeFailureText, NamesEveryFactInEitherLanguage) {
    const TextCase rows[] = {
        {"no answer", noAnswerFailure(2, 0, ErrorCode::Other, 0, 0),
         "No answer to 'get floor 3' after 2 attempt(s) of 100 ms each.",
         "“get floor 3”无应答：已尝试 2 次，每次等待 100 毫秒。"},
        {"no answer, with every further fact", noAnswerFailure(1, 2, ErrorCode::WriteTimedOut, 1, 8),
         "No answer to 'get floor 3' after 1 attempt(s) of 100 ms each.\n"
         "The request 'get floor 3' could not be written (2 attempt(s)): the line took no bytes in time. Check the "
         "flow control and the adapter.\n"
         "1 other answer(s) were passed over.\n"
         "8 byte(s) formed no valid frame.",
         "“get floor 3”无应答：已尝试 1 次，每次等待 100 毫秒。\n"
         "请求“get floor 3”未能写入（2 次）：线路未及时接收数据。请检查流控设置和转换器。\n"
         "已跳过 1 个其他应答。\n"
         "有 8 个字节未构成有效的帧。"},
        {"never written: time-out", unsentFailure(3, ErrorCode::WriteTimedOut),
         "The request 'get floor 3' could not be written (3 attempt(s)): the line took no bytes in time. Check the "
         "flow control and the adapter.",
         "请求“get floor 3”未能写入（3 次）：线路未及时接收数据。请检查流控设置和转换器。"},
        {"never written: line closed", unsentFailure(1, ErrorCode::LineGone),
         "The request 'get floor 3' could not be written (1 attempt(s)): the line closed. Is the device still there?",
         "请求“get floor 3”未能写入（1 次）：线路已关闭。请检查设备是否仍然连接。"},
        {"never written: no reason given", unsentFailure(2, ErrorCode::LineWriteFailed),
         "The request 'get floor 3' could not be written to the line (2 attempt(s)).",
         "请求“get floor 3”未能写入线路（2 次）。"},
        {"line gone while waiting", requestFailure(ErrorCode::LineGone), "The line closed. Is the device still there?",
         "线路已关闭。请检查设备是否仍然连接。"},
        {"answer names nothing", unreadableAnswer(),
         "The unit answered 'get floor 3' with a value that names nothing.",
         "设备对“get floor 3”的应答中含有无效的值。"},
        {"stopped while waiting", requestFailure(ErrorCode::Interrupted),
         "Stopped while waiting for the answer to 'get floor 3'.", "在等待“get floor 3”的应答时已停止。"},
        {"stopped between requests", Error{ErrorCode::Interrupted}, "Stopped.", "已停止。"},
    };
    for (const TextCase& row : rows) expectBothLanguages(row, exchangeFailureText);
}

Error file(ErrorCode code, int systemError = 0, const char* detail = "") {
    Error error{code, systemError};
    error.subject = "/home/t/unit.ini";
    error.detail = detail;
    return error;
}

Error hardLinked(unsigned long links) {
    Error error = file(ErrorCode::FileHardLinked);
    error.links = links;
    return error;
}

TEST(FileFailureText, NamesTheFileAndWhyInEitherLanguage) {
    const std::string f = "/home/t/unit.ini";
    const TextCase rows[] = {
        {"missing", file(ErrorCode::FileMissing, 2), f + " does not exist.", f + " 不存在。"},
        {"directory", file(ErrorCode::FileNotRegular, 0, kNotRegularDirectory), f + " is a folder, not a file.",
         f + " 是文件夹，不是文件。"},
        {"fifo", file(ErrorCode::FileNotRegular, 0, kNotRegularFifo), f + " is a pipe, not a regular file.",
         f + " 是管道，不是普通文件。"},
        {"fifo nobody reads", file(ErrorCode::FileNotRegular, ENXIO, kNotRegularFifo),
         f + " is a pipe that no program reads.", f + " 是没有程序读取的管道。"},
        {"device", file(ErrorCode::FileNotRegular, 0, kNotRegularDevice), f + " is a device, not a regular file.",
         f + " 是设备，不是普通文件。"},
        {"socket", file(ErrorCode::FileNotRegular, 0, kNotRegularSocket), f + " is a socket, not a regular file.",
         f + " 是套接字，不是普通文件。"},
        {"too large", file(ErrorCode::FileTooLarge), f + " is larger than 4 MiB.", f + " 大于 4 MiB。"},
        {"not allowed to read", file(ErrorCode::FileUnreadable, kAccessDenied), "No permission to read " + f + ".",
         "没有读取 " + f + " 的权限。"},
        {"unreadable", file(ErrorCode::FileUnreadable, kUnnamedError),
         f + " cannot be read (system error 1117).", "无法读取 " + f + "（系统错误 1117）。"},
        {"undecodable", file(ErrorCode::FileUndecodable), f + " is neither UTF-8 nor GB18030 text.",
         f + " 既不是 UTF-8 文本，也不是 GB18030 文本。"},
        {"hard linked", hardLinked(3),
         f + " has 3 hard links, which replacing it would split; it was left as it is.",
         f + " 有 3 个硬链接，替换它会使这些链接分离，因此未作改动。"},
        {"not allowed to write", file(ErrorCode::FileWriteFailed, kAccessDenied), "No permission to write " + f + ".",
         "没有写入 " + f + " 的权限。"},
        {"disk full", file(ErrorCode::FileWriteFailed, kDiskFull), "There is no space left on the disk for " + f + ".",
         "磁盘空间不足，无法保存 " + f + "。"},
        {"write failed", file(ErrorCode::FileWriteFailed, kUnnamedError), f + " could not be written (system error 1117).",
         "无法写入 " + f + "（系统错误 1117）。"},
    };
    for (const TextCase& row : rows) expectBothLanguages(row, fileFailureText);
}

// A file's name is shown as it is, braces included.
TEST(FileFailureText, LeavesBracesInTheFileNameAlone) {
    Error error = file(ErrorCode::FileTooLarge);
    error.subject = "/t/{limit}{code}.ini";
    EXPECT_EQ(fileFailureText(error, shippedLookup("English")), "/t/{limit}{code}.ini is larger than 4 MiB.");
}

}  // namespace
}  // namespace liftdesk
