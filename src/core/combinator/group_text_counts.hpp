// Keyword and line counts of the group texts for the editor, which shows
// them every frame, and where each line starts, which the keyword areas
// draw from. A text is recounted only when it changed since it was counted
// last. The editor gives every group text a revision that changes with each
// change of it: a text of the revision counted last and of the same length
// (at the same place too, for a text with a full entry) is taken as
// unchanged in O(1) (hashing 498 MB of keywords took 24 ms in every frame).
// Without a revision (0: the groups changed behind the editor's back) or
// with another one, the text is told by its length and a 64-bit hash:
// hashing is a fraction of the cost of counting (which a pasted list of
// half a million lines makes longer than a frame), and unlike a kept copy
// to compare with it costs no memory. A short text of one line keeps only
// half of its hash, and is counted again at each such check (counting it
// costs what hashing it does), so its counts are right whatever the hash
// says. An edit the keyword editor makes is followed in time proportional
// to the lines it touches, never to the whole text (apply).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/keyword_counts.hpp"
#include "core/combinator/text_edit.hpp"
#include "core/combinator/workspace.hpp"

namespace kalvo {

class GroupTextCounts {
public:
    struct Counts {
        std::uint64_t keywords = 0;  // as a run reads them (parse_keywords)
        std::size_t lines = 1;       // line feeds + 1
    };

    // A text counted ahead, on a worker, for a group about to take it whole
    // or at its end (a table split into groups): what of() would find in
    // it, its hash included, and no copy of it.
    struct CountedText {
        std::size_t size = 0;
        std::uint64_t hash = 0;
        Counts counts;
        std::vector<std::size_t> starts{0};
    };
    // Any thread: reads nothing but `text`.
    static CountedText count(std::string_view text);

    // The counts of `text`, the text of the group at `index`, whose
    // revision in the editor is `revision` (0: unknown).
    Counts of(std::size_t index, std::string_view text, std::uint64_t revision = 0);
    // A new frame begins: within one frame a text already checked, still at
    // the same place and of the same length, is not hashed again (the
    // group card and the pattern card both ask for every group). Only
    // apply() may change a text in place during a frame. Without frames
    // every call checks.
    void new_frame() { ++frame_; }
    // There are `groups` groups: their records are made room for at once,
    // so a million groups never move their list while it grows.
    void expect(std::size_t groups) {
        if (records_.capacity() < groups) records_.reserve(groups);
    }
    // The keyword count of every group, in order; `revisions`: one per
    // group, or none when unknown.
    std::vector<std::uint64_t> keyword_counts(const std::vector<GroupData>& groups,
                                              std::span<const std::uint64_t> revisions = {});

    // The counts of all the groups at once, as of() gives them.
    struct Summary {
        // One per group, in order, read in place from the records kept for
        // the groups: a later edit applied here shows in it at once (as in
        // kept()), while the total and the line maxima wait for the next
        // summary().
        KeywordCounts keywords;
        std::uint64_t total_keywords = 0;
        // The most lines of any group outside [first, last), saturated at
        // kLinesSaturated (a keyword area shows far fewer rows).
        std::size_t most_lines_outside(std::size_t first, std::size_t last) const;
        static constexpr std::size_t kLinesSaturated = 65535;
        // The groups of more than one line, in order, each with the most
        // lines of it and those before it, and of it and those after it: a
        // group of one line costs nothing here (a million of them took 4 MB
        // of prefix and suffix maxima).
        struct Tall {
            std::uint32_t index = 0;  // a list of 2^32 groups would not fit in memory
            std::uint16_t most_to = 0, most_from = 0;
        };
        std::vector<Tall> tall;
        std::size_t groups = 0;
    };
    // Kept while `texts_version` (the editor's; 0: unknown) and the list of
    // groups (its place and length) stay, and no edit was applied or text
    // recounted here since: a frame of a million groups then passes over
    // none of them. `revisions` as above.
    const Summary& summary(const std::vector<GroupData>& groups, std::span<const std::uint64_t> revisions,
                           std::uint64_t texts_version);
    // Byte offset of every line's first byte in the text last given to
    // of(index, ...): entry 0 is 0, one more after each line feed.
    const std::vector<std::size_t>& line_starts(std::size_t index) const {
        const GroupCountRecord& record = records_.at(index);
        if (!record.full()) return single_line_;
        const auto& starts = entries_[record.hash_or_slot].starts;
        return starts ? *starts : single_line_;
    }
    // The counts kept for `index`, as of() last gave them or apply() left them.
    Counts kept(std::size_t index) const { return counts_of(records_.at(index)); }
    // Changes each time the text of `index` is counted afresh, that is when
    // it was changed by anything but apply(): a load, a reset, a drop.
    std::uint64_t generation(std::size_t index) const {
        const GroupCountRecord& record = records_.at(index);
        return record.full() ? entries_[record.hash_or_slot].generation : record.generation();
    }
    // Applies `edit` to `text`, the text last given for `index` (unchanged
    // since), and follows it.
    void apply(std::size_t index, std::string& text, const TextEdit& edit);
    // The edits applied to the text of `index` were reported to the editor,
    // which moved its revision from `before` to `after`: the counts, which
    // followed them, are those of revision `after` (unless they were not of
    // `before`; then the next of() checks the text).
    void revised(std::size_t index, std::uint64_t before, std::uint64_t after);
    // Group `index`'s text is now `text`, which is the counted text itself
    // or the text counted last followed by it (directly or after one line
    // feed): the counts made ahead are taken instead of a pass over the
    // text. Anything else is left for of() to count.
    void adopt(std::size_t index, std::string_view text, CountedText counted, std::uint64_t revision = 0);

private:
    static std::uint64_t hash_of(std::string_view text);
    // The full entry of a text a record cannot hold (see GroupCountRecord):
    // in a million one-line groups of the editor's revisions, none has one.
    // The keyword count is the record's; the line count is that of `starts`.
    struct Entry {
        std::size_t size = 0;
        std::uint64_t hash = 0;
        std::uint64_t revision = 0;      // the editor's, of the text counted; 0: unknown
        const char* data = nullptr;      // where the text was in checked_frame
        std::uint64_t checked_frame = 0;
        // Null for a text of one line.
        std::unique_ptr<std::vector<std::size_t>> starts;
        // Recounts wrap after 2^30 (the bits a record has for it); a keyword
        // area compares it only with the one it last drew.
        std::uint32_t generation = 0;
        // apply() followed an edit of a text of known revision without
        // hashing it again (8 ms for 166 MB, at every key): the hash is of
        // no text now, and the text is told by its revision alone.
        bool hash_stale = false;
    };
    // The record of `index`, made (of the empty text, unknown revision)
    // when there is none; the list grows by an eighth beyond what is
    // needed, not twice over.
    GroupCountRecord& record_at(std::size_t index);
    Counts counts_of(const GroupCountRecord& record) const;
    // The full entry of `index`, made from its record when it had none.
    Entry& full_entry(std::size_t index);
    // A text of one line in a record: checked against `text` with a new or
    // unknown revision.
    Counts check_one_line(std::size_t index, std::string_view text, std::uint64_t revision);
    // A full entry: checked against `text` as before, then given up for a
    // record of one line when the text now fits one.
    Counts check_full(std::size_t index, std::string_view text, std::uint64_t revision);
    void fit_in_record(std::size_t index);
    // Counts `text` afresh into the full entry of `index` (its generation
    // is the caller's to move).
    void recount(std::size_t index, Entry& entry, std::string_view text);
    void free_entry(std::uint32_t slot);
    std::uint32_t next_generation() { return static_cast<std::uint32_t>(++recounts_) & GroupCountRecord::kGenerations; }
    // The line starts of `entry`, made on first use (entry 0 is 0).
    static std::vector<std::size_t>& starts_of(Entry& entry);

    std::vector<GroupCountRecord> records_;  // one per group
    std::vector<Entry> entries_;             // by slot; the free ones are in free_slots_
    std::vector<std::uint32_t> free_slots_;
    Summary summary_;
    std::uint64_t summary_version_ = 0;  // the texts version summary_ holds for; 0: none
    const GroupData* summary_groups_ = nullptr;  // and the list it was made of
    std::vector<std::size_t> single_line_{0};  // the starts of every one-line text
    std::uint64_t recounts_ = 0;
    std::uint64_t frame_ = 0;  // 0: no frame begun
};

}  // namespace kalvo
