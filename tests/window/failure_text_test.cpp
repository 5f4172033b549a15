// The window's words for a failed request to the unit, for a file that cannot be read or saved
// and for a unit profile that does not check out, from the shipped language files: every fact of the Error in the sentence, and no English
// in the Chinese window.
#include "window/exchange_failure_text.h"
#include "window/file_failure_text.h"
#include "window/profile_failure_text.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <cctype>

#include "files/system_error.h"

#include "tests/support/request_failures.h"

#include "client/unit_profile.h"
#include "files/file_locations.h"
#include "files/ini_file.h"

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
// Needs to be a number the language files have no sentence for, so that the fallback to the
// system's own sentence is exercised.
constexpr int kUnnamedError = 1117;

// The lambda holds its own copy of the document, so the lookup stays usable after this function
// returns. It ignores the capacity argument, so no text is cut to a box's size here.
TextLookup shippedLookup(const char* language) {
    const IniDocument doc = IniDocument::load(std::string(LIFTDESK_RES_DIR "/Language/") + language + ".ini");
    return [doc](const std::string& key, int) { return doc.get("String", key); };
}

using test::noAnswerFailure;
using test::requestFailure;
using test::unsentFailure;

// The detail is an English phrase, and the expected sentences leave it out in both languages; if
// it leaked into the notice, the Chinese row would show English.
Error unreadableAnswer() {
    Error error = requestFailure(ErrorCode::AnswerUnreadable);
    error.detail = "value 9 is not a docking value";
    return error;
}

// The error is built once and worded twice, so both languages are checked against the same facts.
struct TextCase {
    const char* name;
    Error error;
    std::string english;
    std::string chinese;
};

// Takes the wording function as a pointer, so exchange and file failures share one check. The last
// expectation covers a lookup that holds no function: the wording must then come back empty rather
// than call it, which for a std::function would throw.
void expectBothLanguages(const TextCase& row, std::string (*text)(const Error&, const TextLookup&)) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(text(row.error, shippedLookup("English")), row.english);
    EXPECT_EQ(text(row.error, shippedLookup("Chinese")), row.chinese);
    EXPECT_EQ(text(row.error, TextLookup()), "");
}

TEST(ExchangeFailureText, NamesEveryFactInEitherLanguage) {
    // The second row shows how the facts add up. One attempt went unanswered, two writes failed by
    // time-out, one other answer was passed over and 8 bytes formed no frame; each fact adds its
    // own line, in that order. In the first row the last three counts are 0 and their lines are
    // left out. An Interrupted error without a request's name gets the short sentence, since there
    // is nothing to quote.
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

// The system error defaults to 0 for refusals that come from the program's own checks, such as the
// size limit. The detail says which kind of non-regular file was met, and the wording picks its
// sentence by it.
Error file(ErrorCode code, int systemError = 0, const char* detail = "") {
    Error error = Error(code).withSystemError(systemError);
    error.subject = "/home/t/unit.ini";
    error.detail = detail;
    return error;
}

// The link count has a field of its own in Error, and the sentence must show that number.
Error hardLinked(unsigned long links) {
    Error error = file(ErrorCode::FileHardLinked);
    error.links = links;
    return error;
}

TEST(FileFailureText, NamesTheFileAndWhyInEitherLanguage) {
    // The file as messages show it: with backslashes on Windows.
    const std::string f = displayPath("/home/t/unit.ini");
    // The system's sentence, as a clause: lower case first, no full stop ("unknown error 1117").
    std::string unnamed = systemErrorText(kUnnamedError);
    // The system's sentence is put in the middle of ours, which adds its own full stop. Windows
    // ends its messages with a full stop and a line break, so stripping has to repeat until none
    // of these characters is left.
    while (!unnamed.empty() && (unnamed.back() == '.' || unnamed.back() == ' ' || unnamed.back() == '\n' || unnamed.back() == '\r'))
        unnamed.pop_back();
    // The first letter is lowered only when the second is not a capital too, so a sentence that
    // opens with an abbreviation keeps it: 'Unknown error' becomes 'unknown error', but 'RPC'
    // would stay. The casts matter because isupper and tolower are undefined for a negative char,
    // which a non-ASCII message can hold.
    if (!unnamed.empty() && std::isupper(static_cast<unsigned char>(unnamed[0])) &&
        !(unnamed.size() > 1 && std::isupper(static_cast<unsigned char>(unnamed[1]))))
        unnamed[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(unnamed[0])));
    // The same system error is worded by what was being done: access denied gives 'No permission
    // to read' with FileUnreadable and 'No permission to write' with FileWriteFailed. A pipe has
    // two sentences as well, and ENXIO selects the one about no program reading it. The last three
    // causes are errno values with translated sentences, so they are checked outside Windows only.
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
        // A cause the texts do not name is the system's own sentence, never a bare number.
        {"unreadable", file(ErrorCode::FileUnreadable, kUnnamedError), f + " cannot be read: " + unnamed + ".",
         "无法读取 " + f + "：" + unnamed + "。"},
        {"undecodable", file(ErrorCode::FileUndecodable), f + " is neither UTF-8 nor GB18030 text.",
         f + " 既不是 UTF-8 文本，也不是 GB18030 文本。"},
        {"hard linked", hardLinked(3),
         f + " has 3 hard links, which replacing it would split; it was left as it is.",
         f + " 有 3 个硬链接，替换它会使这些链接分离，因此未作改动。"},
        {"not allowed to write", file(ErrorCode::FileWriteFailed, kAccessDenied), "No permission to write " + f + ".",
         "没有写入 " + f + " 的权限。"},
        {"disk full", file(ErrorCode::FileWriteFailed, kDiskFull), "There is no space left on the disk for " + f + ".",
         "磁盘空间不足，无法保存 " + f + "。"},
        {"write failed", file(ErrorCode::FileWriteFailed, kUnnamedError), f + " could not be written: " + unnamed + ".",
         "无法写入 " + f + "：" + unnamed + "。"},
#ifndef _WIN32
        {"read-only", file(ErrorCode::FileWriteFailed, EROFS), f + " could not be written: read-only file system.",
         "无法写入 " + f + "：只读文件系统。"},
        {"symlink loop", file(ErrorCode::FileUnreadable, ELOOP),
         f + " cannot be read: too many levels of symbolic links.", "无法读取 " + f + "：符号链接层数过多。"},
        {"name too long", file(ErrorCode::FileWriteFailed, ENAMETOOLONG), f + " could not be written: file name too long.",
         "无法写入 " + f + "：文件名过长。"},
#endif
    };
    for (const TextCase& row : rows) expectBothLanguages(row, fileFailureText);
}

// A file's name is shown as it is (with the system's separators), braces included.
TEST(FileFailureText, LeavesBracesInTheFileNameAlone) {
    // The name holds text in the form of placeholders. If the finished sentence were searched for
    // placeholders again after the name went in, parts of the name would be replaced or lost.
    Error error = file(ErrorCode::FileTooLarge);
    error.subject = "/t/{limit}{code}.ini";
    EXPECT_EQ(fileFailureText(error, shippedLookup("English")), displayPath("/t/{limit}{code}.ini") + " is larger than 4 MiB.");
}

// Each refusal of a profile read the way the window reads a file, worded with its facts.
struct ProfileCase {
    // The profile is the whole text of an ini file, and it also serves as the trace label when a
    // row fails.
    const char* profile;
    std::string english;
    std::string chinese;
};

// Expects the profile to be refused. If it is accepted, the failure is recorded with the profile's
// text and an empty refusal is returned, because a successful result has no error to read; the
// caller's comparison then runs on without a crash.
ProfileRefusal refusalOf(const char* profile) {
    const Result<UnitProfile, ProfileRefusal> checked = UnitProfile::fromIni(IniDocument::parse(profile));
    EXPECT_FALSE(checked) << profile;
    return checked ? ProfileRefusal{} : checked.error();
}

TEST(ProfileFailureText, NamesTheProblemAndItsFactsInEitherLanguage) {
    const ProfileCase rows[] = {
        {"[settings\nunlock1=300\n", "Line 1: '[settings' has no closing ']'.", "第 1 行：“[settings”缺少右方括号“]”。"},
        {"[floors]\nport1=1\n[settings]\ncard=auto\n[Floors]\nport2=2\n",
         "Line 5: section [Floors] appears a second time (first on line 1); a profile lists each section once.",
         "第 5 行：节 [Floors] 再次出现（首次出现在第 1 行）；每个节只能列出一次。"},
        {"[floors]\nport1=5\nport2 5\n", "Line 3: 'port2 5' is neither a [section] nor key=value.",
         "第 3 行：“port2 5”既不是 [节]，也不是“键=值”。"},
        {"docking=disabled\n[settings]\n",
         "Line 1: 'docking=disabled' stands before any section; a profile has [settings], [floors] and [extensions].",
         "第 1 行：“docking=disabled”位于所有节之前；配置文件由 [settings]、[floors] 和 [extensions] 组成。"},
        {"[settings]\ncall=none\n\n; later\nCALL=up-down\n",
         "Line 5: 'CALL' appears a second time in [settings] (first on line 2); a profile gives each value once.",
         "第 5 行：“CALL”在 [settings] 中再次出现（首次出现在第 2 行）；每个值只能给出一次。"},
        {"[unit]\nx=1\n", "[unit] is not a section of a profile; a profile has [settings], [floors] and [extensions].",
         "[unit] 不是配置文件的节；配置文件由 [settings]、[floors] 和 [extensions] 组成。"},
        {"[settings]\nspeed=9600\n",
         "[settings] speed: there is no such setting; use docking, system, card, unlock1, unlock2, call, function.",
         "[settings] speed：没有这个设置项；请使用 docking, system, card, unlock1, unlock2, call, function。"},
        {"[settings]\nUnlock2=15\n", "[settings] Unlock2: '15' is not allowed; it takes 30 to 1200 seconds.",
         "[settings] Unlock2：“15”超出允许范围；可设为 30 至 1200 秒。"},
        {"[settings]\ndocking=fast\n",
         "[settings] docking: 'fast' is not an option; use disabled, analog-protocol, analog-dry-contact, "
         "digital-dry-contact (or their numbers 1 to 4).",
         "[settings] docking：“fast”不是可选值；请使用 disabled, analog-protocol, analog-dry-contact, "
         "digital-dry-contact（或其序号 1 至 4）。"},
        {"[floors]\nport17=1\n", "[floors] port17: unknown key; use port1 to port16.",
         "[floors] port17：无法识别的键；请使用 port1 至 port16。"},
        {"[floors]\nport3=123456\n",
         "[floors] port3: floor '123456' is not allowed; a floor is 1 to 5 digits (0 to 9), or empty for no floor.",
         "[floors] port3：楼层“123456”无效；楼层为 1 至 5 位数字（0 至 9），留空表示没有楼层。"},
        {"[extensions]\nid0.port1=5\n",
         "[extensions] id0.port1: unknown key; use idI.portP with I from 1 to 16 and P from 1 to 16.",
         "[extensions] id0.port1：无法识别的键；请使用 idI.portP，其中 I 为 1 至 16，P 为 1 至 16。"},
        {"[extensions]\nid1.port1=1a\n",
         "[extensions] id1.port1: floor '1a' is not allowed; a floor is 1 to 5 digits (0 to 9).",
         "[extensions] id1.port1：楼层“1a”无效；楼层为 1 至 5 位数字（0 至 9）。"},
        {"[settings]\nfunction=set-floor\n[extensions]\nid1.port1=5\n",
         "[extensions] holds floors, which the unit keeps only with function=ext-setting, but the file sets "
         "function=set-floor.",
         "[extensions] 中含有楼层，而设备仅在 function=ext-setting 时保存扩展楼层，但该文件设置的是 function=set-floor。"},
        {"; nothing\n", "The file holds no values.", "该文件不含任何值。"},
    };
    for (const ProfileCase& row : rows) {
        SCOPED_TRACE(row.profile);
        const ProfileRefusal refusal = refusalOf(row.profile);
        EXPECT_EQ(profileFailureText(refusal, shippedLookup("English")), row.english);
        EXPECT_EQ(profileFailureText(refusal, shippedLookup("Chinese")), row.chinese);
        // Without a language file there is no wording, so the result is empty, as with the other
        // failure texts.
        EXPECT_EQ(profileFailureText(refusal, TextLookup()), "");
    }
}

// What a file holds is shown as it is, even where it looks like a placeholder.
TEST(ProfileFailureText, LeavesBracesInTheFileAlone) {
    // Here the braces are in a key, and in the next check in a value, since both are copied from
    // the file into the sentence. {key} and {line} look like names a template could use, so
    // filling in repeatedly would show up.
    EXPECT_EQ(profileFailureText(refusalOf("[floors]\n{value}=1\n"), shippedLookup("English")),
              "[floors] {value}: unknown key; use port1 to port16.");
    EXPECT_EQ(profileFailureText(refusalOf("[settings]\ncall={key}{line}\n"), shippedLookup("English")),
              "[settings] call: '{key}{line}' is not an option; use none, down, up-down (or their numbers 1 to 3).");
}

// A name or a line quoted from a file with a control character or bytes that are not UTF-8 is
// shown escaped in every notice, as every program shows a name: it cannot break the notice's
// lines or send an escape sequence, and the invalid bytes are named rather than lost.
TEST(FailureTexts, ShowOddNamesAndQuotedTextEscaped) {
    Error tooLarge = file(ErrorCode::FileTooLarge);
    // Three troublesome parts in one name: a line feed, an escape character that starts a terminal
    // sequence, and the byte E9, which is not valid UTF-8 when a full stop follows it.
    tooLarge.subject = "/t/a\nb\x1b[2J\xE9.ini";
#ifdef _WIN32
    // Windows shows the path with its own separators.
    const char* const shown = "\\t\\a\\nb\\x1b[2J\\xe9.ini is larger than 4 MiB.";
#else
    // Each doubled backslash stands for one visible backslash: the line feed appears as a
    // backslash and n, the other two bytes as a backslash, x and two lower-case hex digits. The
    // characters [2J are printable and stay, harmless without the escape character before them.
    const char* const shown = "/t/a\\nb\\x1b[2J\\xe9.ini is larger than 4 MiB.";
#endif
    EXPECT_EQ(fileFailureText(tooLarge, shippedLookup("English")), shown);
    // The profile path needs its own check because the odd text comes from inside the file and
    // reaches the notice as a quoted key, not as a file name.
    EXPECT_EQ(profileFailureText(refusalOf("[floors]\nport\x1b[1m=1\n"), shippedLookup("English")),
              "[floors] port\\x1b[1m: unknown key; use port1 to port16.");
}

}  // namespace
}  // namespace liftdesk
