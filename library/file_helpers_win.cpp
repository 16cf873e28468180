#include <windows.h>

#include <limits>
#include <system_error>

#include "library/file_helpers.h"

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

// A new file only (CREATE_NEW): never another writer's temporary, never
// through a link planted under the name. Others may read it meanwhile.
bool WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes) {
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.ok()) return false;
    const bool written = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) != 0;
    const bool closed = file.Close();
    return written && closed;
}

// A case-insensitive file system keeps the old name's letter case when a
// case variant replaces it ("Bass.json" saved as "bass.json"): the file is
// renamed as asked afterwards, through a side name, and put back under its
// old name should the second step fail. The bytes are in place either way.
void MatchNameCase(const std::filesystem::path& target) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(target.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FindClose(search);
    if (target.filename().wstring() == found.cFileName) return;
    const std::filesystem::path onDisk = target.parent_path() / found.cFileName;
    std::filesystem::path side = target;
    side += L".case";
    if (!MoveFileExW(onDisk.c_str(), side.c_str(), MOVEFILE_WRITE_THROUGH)) return;
    if (!MoveFileExW(side.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        MoveFileExW(side.c_str(), onDisk.c_str(), MOVEFILE_WRITE_THROUGH);
    }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    if (target.empty() || !target.has_filename()) return false;
    const std::filesystem::path parent = target.parent_path();
    if (parent.empty()) return false;  // a bare file name has no folder to write into
    std::error_code error;
    if (!std::filesystem::is_directory(parent, error)) {
        std::filesystem::create_directories(parent, error);
        if (error || !std::filesystem::is_directory(parent, error)) return false;
    }
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    DeleteFileW(temporary.c_str());  // a leftover of an earlier failed attempt
    if (!WriteTemporary(temporary, bytes)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    // Write-through: the call returns once the move is on disk.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    MatchNameCase(target);
    return true;
}

bool ReadFileToString(const std::filesystem::path& path, std::string& out) {
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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
