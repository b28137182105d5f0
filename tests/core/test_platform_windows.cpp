// The Windows side of the platform layer, run on Windows or under Wine:
// the known data folder, the registry's light/dark value, font coverage
// through DirectWrite and the refusals of an atomic replace.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/atomic_file.hpp"
#include "platform/data_folder.hpp"
#include "platform/display_scale.hpp"
#include "platform/font_lookup.hpp"
#include "platform/memory_budget.hpp"
#include "platform/theme_preference.hpp"
#include "platform/utf8_path.hpp"
#include "test_settings_temp_dir.hpp"

namespace kalvo {
namespace {

using test::TempDir;

TEST(WindowsDataFolder, IsInTheRoamingApplicationDataFolder) {
    const char* appdata = std::getenv("APPDATA");
    ASSERT_NE(appdata, nullptr);
    EXPECT_TRUE(std::filesystem::equivalent(data_folder().parent_path(), std::filesystem::path(appdata)));
    EXPECT_EQ(data_folder_path().filename(), kDataFolderName);
    EXPECT_TRUE(std::filesystem::is_directory(data_folder_path()));
}

// Sets the current user's AppsUseLightTheme for one test and puts the
// original value (or its absence) back afterwards.
class ThemeRegistry : public ::testing::Test {
protected:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    static constexpr const wchar_t* kValue = L"AppsUseLightTheme";

    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                                  nullptr),
                  ERROR_SUCCESS);
        DWORD size = 0;
        had_value_ = RegQueryValueExW(key_, kValue, nullptr, &old_type_, nullptr, &size) == ERROR_SUCCESS;
        old_data_.resize(size);
        if (had_value_) RegQueryValueExW(key_, kValue, nullptr, &old_type_, old_data_.data(), &size);
    }
    void TearDown() override {
        if (had_value_)
            RegSetValueExW(key_, kValue, 0, old_type_, old_data_.data(), static_cast<DWORD>(old_data_.size()));
        else
            RegDeleteValueW(key_, kValue);
        RegCloseKey(key_);
    }
    void set(DWORD type, std::vector<BYTE> data) {
        ASSERT_EQ(RegSetValueExW(key_, kValue, 0, type, data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
    bool had_value_ = false;
    DWORD old_type_ = 0;
    std::vector<BYTE> old_data_;
};

TEST_F(ThemeRegistry, ReadsTheCurrentUsersValue) {
    set(REG_DWORD, {1, 0, 0, 0});
    EXPECT_TRUE(system_prefers_light());
    set(REG_DWORD, {0, 0, 0, 0});
    EXPECT_FALSE(system_prefers_light());
    set(REG_SZ, {'1', 0, 0, 0});
    EXPECT_FALSE(system_prefers_light());
    set(REG_BINARY, std::vector<BYTE>(4000, 1));  // larger than the first read
    EXPECT_FALSE(system_prefers_light());
    ASSERT_EQ(RegDeleteValueW(key_, kValue), ERROR_SUCCESS);
    EXPECT_FALSE(system_prefers_light());
}

// Font files of the Linux host, reachable from Wine through drive Z:.
constexpr const char* kHangulFont = "Z:\\usr\\share\\fonts\\truetype\\nanum\\NanumGothic.ttf";
constexpr const char* kLatinFont = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf";

TEST(WindowsFontCoverage, DirectWriteTellsWhichCharactersAFontHas) {
    constexpr char32_t kHangul[] = {U'가', U'힣'};
    constexpr char32_t kLatin[] = {U'A', U'0'};
    EXPECT_FALSE(font_covers(FontFace{"C:\\nonexistent\\font.ttf", 0}, kLatin));
    std::error_code error;
    if (!std::filesystem::exists(kHangulFont, error) || !std::filesystem::exists(kLatinFont, error))
        GTEST_SKIP() << "the host's Nanum and DejaVu fonts are not reachable (not under Wine)";
    EXPECT_TRUE(font_covers(FontFace{kHangulFont, 0}, kHangul));
    EXPECT_FALSE(font_covers(FontFace{kLatinFont, 0}, kHangul));
    EXPECT_TRUE(font_covers(FontFace{kLatinFont, 0}, kLatin));
    EXPECT_FALSE(font_covers(FontFace{kLatinFont, 1}, kLatin));  // no second face in a plain .ttf
    EXPECT_FALSE(font_covers(FontFace{kLatinFont, -1}, kLatin));
}

// A replace Windows refuses must be reported with the system's words and
// leave the old file and no temporary file behind.
void expect_refused_and_kept(const TempDir& dir, const std::filesystem::path& target, std::errc condition) {
    std::error_code error = write_file_atomically(target, "new");
    EXPECT_EQ(error, condition) << error.message();
    EXPECT_FALSE(error_description(error).empty());
    EXPECT_EQ(test::file_bytes(target), "old");
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{path_to_utf8(target.filename())});
}

// The system's DPI over 96 where no window is known (Wine: the LogPixels
// value, 144 for 150 %), and a forced scale over it. (The test has no
// display to open a window on.)
TEST(WindowsDisplayScale, IsTheSystemsDpiOver96OrTheForcedScale) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const double system = GetDeviceCaps(screen, LOGPIXELSX) / 96.0;
    ReleaseDC(nullptr, screen);
    _putenv_s("KALVO_DISPLAY_SCALE", "");
    EXPECT_DOUBLE_EQ(display_scale(NativeWindow{}), system);
    _putenv_s("KALVO_DISPLAY_SCALE", "1.5");
    EXPECT_DOUBLE_EQ(display_scale(NativeWindow{}), 1.5);
    _putenv_s("KALVO_DISPLAY_SCALE", "");
}

TEST(WindowsAtomicFile, ReadOnlyTargetIsRefusedAndKept) {
    TempDir dir;
    const auto target = dir / path_from_utf8("읽기 전용.txt");
    test::put_file(target, "old");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    expect_refused_and_kept(dir, target, std::errc::permission_denied);
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsAtomicFile, TargetHeldOpenByAReaderIsRefusedAndKept) {
    TempDir dir;
    const auto target = dir / path_from_utf8("열린 파일.txt");
    test::put_file(target, "old");
    HANDLE reader = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::error_code error = write_file_atomically(target, "new");
    CloseHandle(reader);
    EXPECT_TRUE(error) << "a file open without delete sharing cannot be replaced";
    EXPECT_FALSE(error_description(error).empty());
    EXPECT_EQ(test::file_bytes(target), "old");
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"열린 파일.txt"});
    // Once the reader has gone the same save succeeds.
    EXPECT_FALSE(write_file_atomically(target, "new"));
    EXPECT_EQ(test::file_bytes(target), "new");
}

TEST(WindowsAtomicFile, KoreanNamesAreReplacedInPlace) {
    TempDir dir;
    const auto target = dir / path_from_utf8("키워드 결과 — 최종.txt");
    test::put_file(target, "old");
    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.ok()) << error_description(writer.error());
    writer.append("새 내용");
    // The temporary file sits beside the target under a related name.
    std::vector<std::string> during = test::folder_entries(dir.path());
    ASSERT_EQ(during.size(), 2u);
    EXPECT_NE(during[0].find("키워드 결과"), std::string::npos) << during[0];
    ASSERT_TRUE(writer.commit()) << error_description(writer.error());
    EXPECT_EQ(test::file_bytes(target), "새 내용");
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"키워드 결과 — 최종.txt"});
}

TEST(WindowsAtomicFile, ReaderSharingDeletionDoesNotLoseTheOldOrNewBytes) {
    // A reader that allows deletion (as editors and viewers often open
    // files) may or may not block the rename, depending on the file
    // system; either way the target holds one whole version and no
    // temporary file remains.
    TempDir dir;
    const auto target = dir / "shared.txt";
    test::put_file(target, "old");
    HANDLE reader = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::error_code error = write_file_atomically(target, "new");
    char seen[8] = {};
    DWORD read = 0;
    ReadFile(reader, seen, sizeof seen, &read, nullptr);
    CloseHandle(reader);
    EXPECT_EQ(std::string(seen, read), "old") << "the reader keeps the version it opened";
    EXPECT_EQ(test::file_bytes(target), error ? "old" : "new") << error.message();
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"shared.txt"});
}

TEST(WindowsAtomicFile, AnotherSavesSweepKeepsLiveTemporaryFilesAndRemovesAbandonedOnes) {
    // A save holds its temporary file open, sharing deletion so that it
    // can rename it while still holding it; another save's sweep must take
    // only files nobody holds.
    TempDir dir;
    const std::string abandoned = ".a.txt.kalvo-tmp-0123456789abcdef";
    const std::string held = ".b.txt.kalvo-tmp-fedcba9876543210";
    test::put_file(dir / abandoned, "x");
    test::put_file(dir / held, "x");
    HANDLE holder = CreateFileW((dir / held).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    AtomicFileWriter live(dir / "live.txt");
    live.append("live bytes");
    ASSERT_FALSE(write_file_atomically(dir / "other.txt", "other"));
    CloseHandle(holder);
    ASSERT_TRUE(live.commit()) << error_description(live.error());
    EXPECT_EQ(test::file_bytes(dir / "live.txt"), "live bytes");
    EXPECT_EQ(test::folder_entries(dir.path()), (std::vector<std::string>{held, "live.txt", "other.txt"}));
}

// Wine shows the Linux host's /proc as Z:\proc.
TEST(WindowsMemory, PhysicalMemoryIsTheInstalledSizeUnderWine) {
    std::string meminfo = test::file_bytes("Z:\\proc\\meminfo");
    std::size_t at = meminfo.find("MemTotal:");
    if (at == std::string::npos) GTEST_SKIP() << "not under Wine";
    const std::uint64_t host = std::stoull(meminfo.substr(at + 9)) * 1024;
    const std::uint64_t reported = physical_memory_bytes();
    EXPECT_GE(reported, host - host / 100);
    EXPECT_LE(reported, host + host / 100);
    EXPECT_LT(run_memory_budget(), reported);
}

TEST(WindowsErrorWords, SystemErrorsAreDescribedInUtf8WithoutTrailingLineBreak) {
    std::string words = error_description(std::error_code(ERROR_ACCESS_DENIED, std::system_category()));
    ASSERT_FALSE(words.empty());
    EXPECT_NE(words.back(), '\n');
    EXPECT_NE(words.back(), '\r');
    EXPECT_EQ(error_description(std::make_error_code(std::errc::no_such_file_or_directory)),
              "No such file or directory");
}

}  // namespace
}  // namespace kalvo
#endif
