// Result text: clipboard/TXT/CSV bytes, streaming, and result files with
// their outcomes, including the atomic replace keeping an old file whole.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "core/export/result_text.hpp"
#include "platform/atomic_file.hpp"
#include "test_settings_temp_dir.hpp"

using kalvo::ExportFormat;
using kalvo::ExportOutcome;
using kalvo::LineEnding;
using kalvo::ResultList;

namespace {

ResultList list_of(std::initializer_list<std::string_view> entries) {
    ResultList list;
    for (auto e : entries) list.push_back(e);
    return list;
}

struct ContentCase {
    // Printed when a check fails, since one loop runs all the cases.
    const char* what;
    ResultList results;
    ExportFormat format;
    LineEnding ending;
    std::string bytes;
};

// TXT puts the line ending between entries, so the last has none and an empty list gives no bytes.
// CSV ends every row, after a header that ends in a bare line feed. A comma, quote or line feed
// gets a field quoted, a lone carriage return does not. Inner quotes are doubled: an entry of two
// quotes becomes four, plus the enclosing pair, six in all.
std::vector<ContentCase> content_cases() {
    return {
        {"txt lf", list_of({"a", "b"}), ExportFormat::TXT, LineEnding::LF, "a\nb"},
        {"txt crlf", list_of({"a", "b"}), ExportFormat::TXT, LineEnding::CRLF, "a\r\nb"},
        {"txt single entry has no line ending", list_of({"a"}), ExportFormat::TXT, LineEnding::CRLF, "a"},
        {"txt empty", list_of({}), ExportFormat::TXT, LineEnding::LF, ""},
        {"txt entries kept verbatim", list_of({"x, \"y\"", "", "한글"}), ExportFormat::TXT, LineEnding::LF,
         "x, \"y\"\n\n한글"},
        {"csv lf", list_of({"a", "b"}), ExportFormat::CSV, LineEnding::LF, "keyword\na\nb\n"},
        {"csv crlf keeps the header's bare line feed", list_of({"a", "b"}), ExportFormat::CSV, LineEnding::CRLF,
         "keyword\na\r\nb\r\n"},
        {"csv empty is the header alone", list_of({}), ExportFormat::CSV, LineEnding::CRLF, "keyword\n"},
        {"csv quoting", list_of({"x, y", "a\"b", "l1\nl2", "cr\ronly", "plain 한", "\"\""}), ExportFormat::CSV,
         LineEnding::LF, "keyword\n\"x, y\"\n\"a\"\"b\"\n\"l1\nl2\"\ncr\ronly\nplain 한\n\"\"\"\"\"\"\n"},
    };
}

}  // namespace

TEST(ResultText, ContentSizeAndStreamAgreeForEveryFormat) {
    for (const auto& c : content_cases()) {
        EXPECT_EQ(kalvo::result_file_content(c.results, c.format, c.ending), c.bytes) << c.what;
        // The size is in bytes, not characters: the verbatim case holds 6 + 2 + 6 = 14, as each
        // Hangul syllable takes three bytes in UTF-8.
        EXPECT_EQ(kalvo::result_file_size(c.results, c.format, c.ending), c.bytes.size()) << c.what;
        std::string streamed;
        // The sink's return value steers the stream: true asks for the next block, and the call
        // itself returns true once everything has been handed over.
        EXPECT_TRUE(kalvo::stream_result_file(c.results, c.format, c.ending, [&](std::string_view block) {
            streamed += block;
            return true;
        }));
        EXPECT_EQ(streamed, c.bytes) << c.what;
        if (c.format == ExportFormat::TXT) {
            EXPECT_EQ(kalvo::clipboard_text(c.results, c.ending), c.bytes) << c.what;
            EXPECT_EQ(kalvo::txt_content(c.results, c.ending), c.bytes) << c.what;
        } else {
            EXPECT_EQ(kalvo::csv_content(c.results, c.ending), c.bytes) << c.what;
        }
    }
}

TEST(ResultText, LargeListsStreamInSeveralBlocksWithTheSameBytes) {
    ResultList results;
    // Every third entry needs quoting, so rows differ in length: 7 bytes for the quoted "a,b" with
    // its CRLF, 9 for "keyword". With the header that makes 2,500,008 bytes.
    for (int i = 0; i < 300000; ++i) results.push_back(i % 3 == 0 ? "a,b" : "keyword");
    std::string whole = kalvo::result_file_content(results, ExportFormat::CSV, LineEnding::CRLF);
    std::string streamed;
    int blocks = 0;
    kalvo::stream_result_file(results, ExportFormat::CSV, LineEnding::CRLF, [&](std::string_view block) {
        streamed += block;
        ++blocks;
        return true;
    });
    // Without this check a stream that handed over everything in one block would pass, and the
    // joins between blocks would go untested.
    EXPECT_GT(blocks, 1);
    EXPECT_EQ(streamed, whole);
    // A sink that gives up stops the stream.
    int calls = 0;
    EXPECT_FALSE(kalvo::stream_result_file(results, ExportFormat::TXT, LineEnding::LF, [&](std::string_view) {
        ++calls;
        return false;
    }));
    // One call exactly: after a false the sink must not be called again, not even for a closing
    // block.
    EXPECT_EQ(calls, 1);
}

TEST(ResultFile, SavedCarriesTheFolderAndTheFileHoldsTheContent) {
    kalvo::test::TempDir dir;
    auto path = dir / "keywords.csv";
    // The old text is longer than the 19 bytes that replace it, so overwriting in place without
    // truncating would leave a visible tail.
    kalvo::test::put_file(path, "an older and much longer file that must be replaced entirely");
    ResultList results = list_of({"a", "x, y"});
    ExportOutcome outcome = kalvo::write_result_file(path, results, ExportFormat::CSV, LineEnding::CRLF);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Saved);
    // On success the text is the containing folder, not the path of the file.
    EXPECT_EQ(outcome.text, kalvo::path_to_utf8(dir.path()));
    EXPECT_EQ(kalvo::test::file_bytes(path), "keyword\na\r\n\"x, y\"\r\n");
    // The listing also shows that no temporary file stays beside the target.
    EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"keywords.csv"});
}

TEST(ResultFile, UnwritableFolderGivesFailedWithTheSystemsDescription) {
    // Tests run as root, where permission bits do not stop a write; a
    // "folder" that is a regular file stops it for everyone.
    // The words are the system's own, so they differ by platform; the
    // conditions do not.
    kalvo::test::TempDir dir;
    kalvo::test::put_file(dir / "plain", "x");
    const auto under_file = dir / "plain" / "keywords.txt";
    // The direct write is made first to obtain the system's error. Its description then builds the
    // message expected from write_result_file, so no platform wording is fixed here.
    std::error_code refusal = kalvo::write_file_atomically(under_file, "a");
    // Linux: not a directory; Windows: the path is not found.
    EXPECT_TRUE(refusal == std::errc::not_a_directory || refusal == std::errc::no_such_file_or_directory)
        << refusal.message();
    ExportOutcome outcome = kalvo::write_result_file(under_file, list_of({"a"}), ExportFormat::TXT, LineEnding::LF);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Failed);
    EXPECT_EQ(outcome.text, "파일 저장 실패: " + kalvo::error_description(refusal));

    // A missing parent folder is an error and is not created; the final listing, with "plain"
    // alone, confirms that.
    const auto under_missing = dir / "missing" / "keywords.txt";
    refusal = kalvo::write_file_atomically(under_missing, "a");
    EXPECT_EQ(refusal, std::errc::no_such_file_or_directory);
    outcome = kalvo::write_result_file(under_missing, list_of({"a"}), ExportFormat::TXT, LineEnding::LF);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Failed);
    EXPECT_EQ(outcome.text, "파일 저장 실패: " + kalvo::error_description(refusal));
    EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"plain"});
}

#ifndef _WIN32
TEST(ResultFile, FailedWriteLeavesThePreviousFileWholeAndNoTemporaryFile) {
    kalvo::test::TempDir dir;
    auto path = dir / "keywords.txt";
    const std::string old_bytes = "old\ncontent";
    kalvo::test::put_file(path, old_bytes);

    // Make writing beyond 4 KiB fail with EFBIG, as a full disk would fail
    // part-way through; the signal is ignored so write() reports the error.
    struct rlimit saved {};
    // The size limit and the signal handling belong to the whole process, so both are saved here
    // and must be put back before the test ends.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without privileges.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    ResultList results;
    // 5,000 entries of 7 bytes with 4,999 line feeds make 39,999 bytes, far beyond the limit, so
    // the write cannot complete.
    for (int i = 0; i < 5000; ++i) results.push_back("keyword");
    ExportOutcome outcome = kalvo::write_result_file(path, results, ExportFormat::TXT, LineEnding::LF);
    std::error_code direct = kalvo::write_file_atomically(path, std::string(10000, 'x'));

    // Restored before any expectation is checked, so that reporting and later tests run without
    // the limit. An ASSERT placed above this point would return early and leave the limit in
    // force.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);

    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Failed);
    EXPECT_EQ(outcome.text, "파일 저장 실패: File too large");
    EXPECT_TRUE(direct);
    EXPECT_EQ(kalvo::test::file_bytes(path), old_bytes);
    EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"keywords.txt"});
}
#endif

TEST(ResultFile, PathWithoutAFolderIsWrittenButGivesCancelled) {
    kalvo::test::TempDir dir;
    auto here = std::filesystem::current_path();
    // The working folder is shared by the whole process. It is changed so that the bare name lands
    // in the temporary folder, and set back straight after the write, before that folder is
    // removed.
    std::filesystem::current_path(dir.path());
    ExportOutcome outcome = kalvo::write_result_file("bare.txt", list_of({"a", "b"}), ExportFormat::TXT,
                                                     LineEnding::LF);
    std::filesystem::current_path(here);
    // Cancelled therefore does not prove that nothing was written: a bare name has no parent
    // folder to report, yet the file is there with its full content.
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Cancelled);
    EXPECT_EQ(kalvo::test::file_bytes(dir / "bare.txt"), "a\nb");
}

#ifndef _WIN32
TEST(AtomicFile, ReplacingThroughALinkUpdatesTheLinkedFileAndKeepsItsMode) {
    kalvo::test::TempDir dir;
    kalvo::test::put_file(dir / "real.txt", "old");
    std::filesystem::permissions(dir / "real.txt", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);
    std::filesystem::create_symlink("real.txt", dir / "link.txt");
    // The function returns an error code, so false means success.
    EXPECT_FALSE(kalvo::write_file_atomically(dir / "link.txt", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
    EXPECT_EQ(kalvo::test::file_bytes(dir / "real.txt"), "new");
    EXPECT_EQ(std::filesystem::status(dir / "real.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
#endif

TEST(AtomicFile, AbortedWriteRemovesItsTemporaryFile) {
    kalvo::test::TempDir dir;
    kalvo::test::put_file(dir / "a.json", "keep");
    {
        kalvo::AtomicFileWriter writer(dir / "a.json");
        writer.append("half");
#ifndef _WIN32
        // The file being written has no name yet (an unnamed file on Linux),
        // so a process killed here leaves nothing behind. Windows has no
        // unnamed files: there a named temporary exists until the end.
        EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"a.json"});
#endif
        writer.abort();
        // A commit after abort() must fail rather than put the half-written text in place.
        EXPECT_FALSE(writer.commit());
    }
    {
        // This writer is neither committed nor aborted. Leaving the scope has to discard its data,
        // so an early return in a caller keeps the old file.
        kalvo::AtomicFileWriter writer(dir / "a.json");
        writer.append("dropped by the destructor");
    }
    EXPECT_EQ(kalvo::test::file_bytes(dir / "a.json"), "keep");
    EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"a.json"});
}

#ifndef _WIN32
TEST(AtomicFile, PipesAndDevicesAreWrittenInPlaceNotReplaced) {
    // A FIFO stands in for /dev/null and friends, which a faulty rename
    // would replace for the whole machine.
    kalvo::test::TempDir dir;
    auto fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader must be open before the write, or opening the FIFO for writing would block this
    // single thread for good. O_NONBLOCK lets the reader's own open return without waiting for a
    // writer.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(kalvo::write_file_atomically(fifo, "through"));
    char buffer[16] = {};
    // Seven bytes fit in the pipe's buffer, so the write finishes before anyone reads. The zeroed
    // array leaves a terminator after them for the string comparison below.
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 7);
    close(reader);
    EXPECT_EQ(std::string(buffer), "through");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"pipe"});
}
#endif

namespace {

TEST(ResultTextBlocks, BlocksJoinToTheClipboardTextForAnyRange) {
    ResultList list;
    // The entries and their separators come to about 3.8 million bytes with LF and 4.1 million
    // with CRLF, enough for several blocks.
    for (int i = 0; i < 300'000; ++i) list.push_back("entry " + std::to_string(i));
    for (LineEnding ending : {LineEnding::LF, LineEnding::CRLF}) {
        kalvo::ResultTextBlocks whole(list, 0, list.size(), ending);
        const std::string expected = kalvo::clipboard_text(list, ending);
        EXPECT_EQ(whole.size(), expected.size());
        std::string got;
        int blocks = 0;
        // An empty view marks the end, so next() must not return one while text remains. The count
        // goes up only after a block has been handled.
        for (std::string_view b = whole.next(); !b.empty(); b = whole.next(), ++blocks) {
            // The 64 bytes of slack are more than the longest entry here with its ending, 12 + 2
            // bytes, so a block may run slightly past a megabyte to finish an entry.
            EXPECT_LE(b.size(), (std::size_t{1} << 20) + 64);  // about a megabyte at a time
            got.append(b);
        }
        EXPECT_GT(blocks, 1);
        EXPECT_TRUE(got == expected);
        // The loop has used up the blocks; rewinding must give the same text again from the start,
        // so one object can serve several passes.
        whole.rewind();
        EXPECT_EQ(kalvo::joined(whole), expected);
    }
    // The range is half-open: 2 to 5 covers entries 2, 3 and 4. No line ending follows the last,
    // so the size is 3 × 7 + 2 = 23.
    kalvo::ResultTextBlocks part(list, 2, 5, LineEnding::LF);
    EXPECT_EQ(part.size(), std::string("entry 2\nentry 3\nentry 4").size());
    EXPECT_EQ(kalvo::joined(part), "entry 2\nentry 3\nentry 4");
}

}  // namespace
