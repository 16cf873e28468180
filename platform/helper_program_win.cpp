/*
 * Finds a helper program, builds one command line from its arguments and starts it without a
 * console window. FindProgram supplies the full path, and Start connects the standard handles and
 * creates the process. RunHelperProgram reads a pipe to its end before it waits for the exit code,
 * while StartHelperProgram drops the process handles at once. After a successful Start the caller
 * owns both handles in info and must close them.
 */
#include <windows.h>

#include <string>

#include "platform/helper_program.h"
#include "platform/utf8_path.h"

namespace zelk {
namespace {

std::wstring Wide(const std::string& text) { return PathFromUtf8(text).wstring(); }

// One argument quoted the way the C runtime splits a command line back, so
// every argument arrives as it was given; nothing passes through a shell.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    if (!line.empty()) line += L' ';
    // An empty argument needs quotes as well, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows. Before a quote they are doubled and one
        // more escapes the quote, so two become five; before other characters they stay as they
        // are.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// The program's full path, as CreateProcessW would find it; empty when none.
std::wstring FindProgram(const std::string& program) {
    if (program.empty()) return {};
    const std::wstring name = Wide(program);
    wchar_t found[MAX_PATH];
    const DWORD n = SearchPathW(nullptr, name.c_str(), L".exe", MAX_PATH, found, nullptr);
    // Zero means not found; a value of MAX_PATH or more is the size that would have been needed,
    // and found then holds no usable path.
    if (n == 0 || n >= MAX_PATH) return {};
    const DWORD attributes = GetFileAttributesW(found);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return found;
}

struct Started {
    bool ok = false;
    PROCESS_INFORMATION info{};
};

// Standard input and error go to NUL; standard output to output (or NUL).
Started Start(const std::wstring& path, const std::vector<std::string>& args, HANDLE output) {
    std::wstring line;
    AppendQuoted(line, path);
    for (const auto& a : args) AppendQuoted(line, Wide(a));
    // TRUE makes the NUL handle inheritable; without that the child could not use it.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = output ? output : nul;
    startup.hStdError = nul;
    Started started;
    // CreateProcessW may write into the command line, hence the mutable data(). The path is passed
    // separately, so the program is not guessed from the line, and the TRUE lets the child inherit
    // the standard handles.
    started.ok = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                &startup, &started.info) != 0;
    // The child holds its own inherited handle, so this one can go whether or not the start
    // succeeded.
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    return started;
}

}  // namespace

bool IsHelperProgramInstalled(const std::string& program) { return !FindProgram(program).empty(); }

HelperResult RunHelperProgram(const std::string& program, const std::vector<std::string>& args) {
    HelperResult result;
    const std::wstring path = FindProgram(program);
    if (path.empty()) {
        result.status = HelperResult::Status::NotInstalled;
        return result;
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return result;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);  // only the writing end reaches the child
    Started started = Start(path, args, writeEnd);
    // As long as this process kept a writing end open, ReadFile would not report the end of the
    // output.
    CloseHandle(writeEnd);
    if (!started.ok) {
        CloseHandle(readEnd);
        return result;
    }
    // The pipe is emptied before the wait, since a child blocked on a full pipe would never exit.
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) result.output.append(buffer, n);
    CloseHandle(readEnd);
    WaitForSingleObject(started.info.hProcess, INFINITE);
    DWORD exitCode = 0;
    if (GetExitCodeProcess(started.info.hProcess, &exitCode)) {
        // Codes above the int range turn negative, 0xC0000005 into -1073741819, and the status is
        // still Ok, so a negative code here does not mean Failed.
        result.exitCode = static_cast<int>(exitCode);
        result.status = HelperResult::Status::Ok;
    }
    CloseHandle(started.info.hThread);
    CloseHandle(started.info.hProcess);
    return result;
}

bool StartHelperProgram(const std::string& program, const std::vector<std::string>& args) {
    const std::wstring path = FindProgram(program);
    if (path.empty()) return false;
    // With no output handle given, Start sends standard output to NUL.
    Started started = Start(path, args, nullptr);
    if (!started.ok) return false;
    // Nothing waits for it; its handles are let go at once.
    CloseHandle(started.info.hThread);
    CloseHandle(started.info.hProcess);
    return true;
}

}  // namespace zelk
