// A fresh folder below the system's temporary folder, removed afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace zelk::test {

// A new folder "<prefix><random>" below the temporary folder, made by this
// call alone; empty when none could be made.
inline std::filesystem::path MakeUniqueTempFolder(const std::string& prefix) {
    static thread_local std::mt19937_64 random(std::random_device{}());
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / (prefix + std::to_string(random() % 1000000000000ull));
        if (std::filesystem::create_directory(candidate, error)) return candidate;
        if (error) return {};
    }
    return {};
}

class TempFolder {
public:
    TempFolder() : path_(MakeUniqueTempFolder("zelk-test-")) {}
    ~TempFolder() {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zelk::test
