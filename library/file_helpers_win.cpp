#include <windows.h>

#include <limits>
#include <system_error>

#include "library/file_helpers.h"
#include "library/temporary_files.h"
#include "platform/utf8_path.h"

namespace zelk {
namespace {

constexpr DWORD kWriteChunkBytes = 1u << 30;
constexpr size_t kReadChunkBytes = 65536;

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        if (!ok()) return true;
        const bool closed = CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE h_;
};

bool WriteAll(HANDLE file, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const size_t left = bytes.size() - written;
        const DWORD want = left > kWriteChunkBytes ? kWriteChunkBytes : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!WriteFile(file, bytes.data() + written, want, &n, nullptr) || n == 0) return false;
        written += n;
    }
    return true;
}

constexpr int kTemporaryAttempts = 8;

// A new file of this call's own (CREATE_NEW): never another writer's
// temporary, never through a link planted under the name. Others may read
// it meanwhile. Every byte is on disk before it replaces the target.
bool WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes, bool& nameTaken) {
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.ok()) {
        const DWORD error = GetLastError();
        nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return false;
    }
    const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) != 0;
    const bool closed = file.Close();
    if (!written || !closed) DeleteFileW(temporary.c_str());
    return written && closed;
}

// A case-insensitive file system keeps the old name's letter case when a
// case variant replaces it ("Bass.json" saved as "bass.json"): the file is
// renamed as asked afterwards, through a side name, and put back under its
// old name should the second step fail. The bytes are in place either way.
void MatchNameCase(const std::filesystem::path& target, std::string_view targetName) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(target.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FindClose(search);
    if (target.filename().wstring() == found.cFileName) return;
    const std::filesystem::path onDisk = target.parent_path() / found.cFileName;
    const std::filesystem::path side =
        target.parent_path() / PathFromUtf8(TemporaryNameFor(targetName, NewTemporaryToken()));
    if (!MoveFileExW(onDisk.c_str(), side.c_str(), MOVEFILE_WRITE_THROUGH)) return;
    if (!MoveFileExW(side.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        MoveFileExW(side.c_str(), onDisk.c_str(), MOVEFILE_WRITE_THROUGH);
    }
}

// Write-through: the move returns once it is on disk, so the new name
// survives a crash too. Whatever fails, the temporary goes and the target
// stays as it was.
bool ReplaceThroughTemporary(const std::filesystem::path& target, const std::string& targetName,
                             std::string_view bytes) {
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const std::filesystem::path temporary =
            folder / PathFromUtf8(TemporaryNameFor(targetName, NewTemporaryToken()));
        bool nameTaken = false;
        if (!WriteTemporary(temporary, bytes, nameTaken)) {
            if (nameTaken) continue;
            return false;
        }
        if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DeleteFileW(temporary.c_str());
            return false;
        }
        MatchNameCase(target, targetName);
        return true;
    }
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    if (!MakeTargetFolder(target)) return false;
    const std::filesystem::path parent = target.parent_path();
    const std::string targetName = Utf8FromPath(target.filename());
    if (targetName.empty()) return false;
    const bool replaced = ReplaceThroughTemporary(target, targetName, bytes);
    RemoveStaleTemporaries(parent, targetName);
    return replaced;
}

bool ReadFileToString(const std::filesystem::path& path, std::string& out) {
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) return false;
    std::string content;
    char buffer[kReadChunkBytes];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) return false;
        if (n == 0) break;
        content.append(buffer, n);
    }
    out = std::move(content);
    return true;
}

}  // namespace zelk
