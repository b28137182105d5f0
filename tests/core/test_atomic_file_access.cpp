// Replacing files that others share or that are protected: the replaced
// file keeps its group and mode, and a read-only file is refused with the
// system's own words and left exactly as it was.
#ifndef _WIN32  // owners, groups and mode bits: POSIX only
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/atomic_file.hpp"
#include "test_settings_temp_dir.hpp"

namespace {

struct stat status_of(const std::filesystem::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// A group this user may give a file other than the one new files get: any
// for the superuser, else a supplementary group; -1 when there is none.
gid_t another_settable_group() {
    if (::geteuid() == 0) return ::getegid() == 50 ? 51 : 50;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (gid_t g : groups)
        if (g != ::getegid()) return g;
    return static_cast<gid_t>(-1);
}

TEST(AtomicFileAccess, AReplacedFileKeepsItsGroupAndMode) {
    const gid_t group = another_settable_group();
    if (group == static_cast<gid_t>(-1)) GTEST_SKIP() << "this user belongs to no second group";
    kalvo::test::TempDir dir;
    const auto target = dir / "shared.txt";
    kalvo::test::put_file(target, "old");
    ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0660), 0);

    EXPECT_FALSE(kalvo::write_file_atomically(target, "new"));
    EXPECT_EQ(kalvo::test::file_bytes(target), "new");
    EXPECT_EQ(status_of(target).st_gid, group);
    EXPECT_EQ(status_of(target).st_mode & 07777, 0660u);
}

TEST(AtomicFileAccess, AReadOnlyTargetIsRefusedAndUntouched) {
    kalvo::test::TempDir dir;
    const auto target = dir / "locked.txt";
    kalvo::test::put_file(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    const ino_t before = status_of(target).st_ino;

    const std::error_code error = kalvo::write_file_atomically(target, "new");
    EXPECT_EQ(error, std::errc::permission_denied);
    EXPECT_EQ(kalvo::error_description(error), "Permission denied");
    EXPECT_EQ(kalvo::test::file_bytes(target), "old");
    EXPECT_EQ(status_of(target).st_ino, before);
    EXPECT_EQ(status_of(target).st_mode & 07777, 0444u);
    EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"locked.txt"});
}

}  // namespace

#endif  // _WIN32
