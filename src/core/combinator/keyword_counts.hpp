// The keyword count of each group, read where it is kept: a list of counts
// made for the purpose, or the record the editor's counts keep of every
// group (GroupTextCounts), so that a million groups need no second list of
// 8 MB for the pattern editor's expected counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvo {

// What GroupTextCounts keeps of every group, 16 bytes: a million one-line
// groups cost 16 MB. A text of one line (one keyword or none), of a known
// revision and shorter than 64 KiB, is kept here whole: its revision and
// size, half of its hash, its keyword and its generation. Any other text
// (several lines, a large one, one of unknown revision) has a full entry
// elsewhere, and here only its keyword count and where that entry is.
struct GroupCountRecord {
    static constexpr std::uint32_t kFull = 1u << 31;
    static constexpr std::uint32_t kKeyword = 1u << 30;
    static constexpr std::uint32_t kGenerations = kKeyword - 1;  // the bits of a generation
    static constexpr int kSizeBits = 16;
    static constexpr std::uint64_t kMaxSize = (std::uint64_t{1} << kSizeBits) - 1;
    // The editor's revisions count up from 1, one per change: 2^48 of them
    // are out of reach, and a larger one would take a full entry anyway.
    static constexpr std::uint64_t kMaxRevision = (std::uint64_t{1} << (64 - kSizeBits)) - 1;

    // One line: revision << kSizeBits | size. Full: the keyword count.
    std::uint64_t word = 0;
    // One line: the low half of the text's hash. Full: its entry's slot.
    std::uint32_t hash_or_slot = 0;
    // kFull; or, one line, kKeyword when the line is a keyword | the generation.
    std::uint32_t tag = 0;

    bool full() const { return (tag & kFull) != 0; }
    std::uint64_t keywords() const { return full() ? word : (tag & kKeyword) != 0 ? 1 : 0; }
    // Of a record of one line only.
    std::uint64_t revision() const { return word >> kSizeBits; }
    std::size_t size() const { return static_cast<std::size_t>(word & kMaxSize); }
    std::uint32_t generation() const { return tag & kGenerations; }

    static bool fits(std::uint64_t revision, std::size_t size) {
        return revision != 0 && revision <= kMaxRevision && size <= kMaxSize;
    }
    // A text of one line that fits (above).
    static GroupCountRecord one_line(std::uint64_t revision, std::size_t size, std::uint64_t hash, bool keyword,
                                     std::uint32_t generation) {
        return {revision << kSizeBits | size, static_cast<std::uint32_t>(hash),
                (keyword ? kKeyword : 0) | (generation & kGenerations)};
    }
};
static_assert(sizeof(GroupCountRecord) == 16);

// A view, valid while the list it reads stays; it reads the list's current
// contents, not a copy.
class KeywordCounts {
public:
    KeywordCounts() = default;
    KeywordCounts(const std::vector<std::uint64_t>& counts) : plain_(&counts) {}  // NOLINT: a list is a view of itself
    explicit KeywordCounts(const std::vector<GroupCountRecord>& records) : records_(&records) {}

    std::size_t size() const {
        return plain_ != nullptr ? plain_->size() : records_ != nullptr ? records_->size() : 0;
    }
    std::uint64_t operator[](std::size_t group) const {
        return plain_ != nullptr ? (*plain_)[group] : (*records_)[group].keywords();
    }
    // read(count, size): `count(group)` is the keyword count of a group
    // below `size`. A caller reading many groups (a million patterns at every
    // key typed) takes one branch for all of them rather than one each.
    template <typename Read>
    auto read_with(Read&& read) const {
        if (plain_ != nullptr) {
            const std::uint64_t* counts = plain_->data();
            return read([counts](std::size_t group) { return counts[group]; }, plain_->size());
        }
        const GroupCountRecord* records = records_ != nullptr ? records_->data() : nullptr;
        return read([records](std::size_t group) { return records[group].keywords(); },
                    records_ != nullptr ? records_->size() : 0);
    }
    // Reads records rather than a list of counts (a record costs a little
    // more to read than a count).
    bool reads_records() const { return records_ != nullptr; }
    std::vector<std::uint64_t> to_vector() const {
        std::vector<std::uint64_t> counts(size());
        for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = (*this)[i];
        return counts;
    }

private:
    const std::vector<std::uint64_t>* plain_ = nullptr;
    const std::vector<GroupCountRecord>* records_ = nullptr;
};

}  // namespace kalvo
