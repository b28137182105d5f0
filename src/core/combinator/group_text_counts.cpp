// Counting a group text only when it changed, and following the editor's
// edits line by line.
#include "core/combinator/group_text_counts.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "core/combinator/engine.hpp"
#include "core/text_hash.hpp"

namespace kalvo {

namespace {

void index_lines(std::string_view text, std::size_t offset, std::vector<std::size_t>& starts) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr;) {
        ++p;
        starts.push_back(offset + static_cast<std::size_t>(p - begin));
    }
}

// The whole lines of `text` around [from, to): from the start of the line
// holding `from` to the end of the line holding `to`.
std::string_view lines_around(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t first = from == 0 ? std::string_view::npos : text.rfind('\n', from - 1);
    first = first == std::string_view::npos ? 0 : first + 1;
    std::size_t last = text.find('\n', to);
    if (last == std::string_view::npos) last = text.size();
    return text.substr(first, last - first);
}

// Grows `list` to hold `index` by an eighth beyond it, not twice over.
template <typename T>
void make_room(std::vector<T>& list, std::size_t index) {
    if (index >= list.capacity()) list.reserve(index + 1 + index / 8);
}

bool one_line(std::string_view text) { return std::memchr(text.data(), '\n', text.size()) == nullptr; }

}  // namespace

std::uint64_t GroupTextCounts::hash_of(std::string_view text) { return text_hash(text); }

GroupCountRecord& GroupTextCounts::record_at(std::size_t index) {
    if (index >= records_.size()) {
        make_room(records_, index);
        // The empty text, of no revision known: the first of() checks it.
        records_.resize(index + 1, GroupCountRecord::one_line(0, 0, hash_of({}), false, 0));
    }
    return records_[index];
}

GroupTextCounts::Counts GroupTextCounts::counts_of(const GroupCountRecord& record) const {
    if (!record.full()) return {record.keywords(), 1};
    const auto& starts = entries_[record.hash_or_slot].starts;
    return {record.keywords(), starts ? starts->size() : 1};
}

GroupTextCounts::Entry& GroupTextCounts::full_entry(std::size_t index) {
    GroupCountRecord& record = record_at(index);
    if (record.full()) return entries_[record.hash_or_slot];
    std::uint32_t slot = 0;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        make_room(entries_, entries_.size());
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& entry = entries_[slot];
    entry.size = record.size();
    // Only half of the hash was kept: the text is told by its revision, or
    // counted again, until it is hashed once more.
    entry.hash_stale = true;
    entry.revision = record.revision();
    entry.generation = record.generation();
    record = {record.keywords(), slot, GroupCountRecord::kFull};
    return entry;
}

void GroupTextCounts::free_entry(std::uint32_t slot) {
    entries_[slot] = Entry{};
    free_slots_.push_back(slot);
    if (free_slots_.size() < entries_.size()) return;
    // The last full entry went (the group typed in is back to one line): a
    // million of them made for texts of unknown revision go too.
    entries_ = std::vector<Entry>();
    free_slots_ = std::vector<std::uint32_t>();
}

std::vector<std::size_t>& GroupTextCounts::starts_of(Entry& entry) {
    if (!entry.starts) entry.starts = std::make_unique<std::vector<std::size_t>>(1, 0);
    return *entry.starts;
}

void GroupTextCounts::recount(std::size_t index, Entry& entry, std::string_view text) {
    summary_version_ = 0;
    entry.size = text.size();
    entry.hash = hash_of(text);
    entry.hash_stale = false;
    records_[index].word = count_keywords(text);
    entry.starts.reset();
    if (!one_line(text)) index_lines(text, 0, starts_of(entry));
}

GroupTextCounts::Counts GroupTextCounts::of(std::size_t index, std::string_view text, std::uint64_t revision) {
    const GroupCountRecord& record = record_at(index);
    if (record.full()) return check_full(index, text, revision);
    if (revision != 0 && record.revision() == revision && record.size() == text.size()) return counts_of(record);
    return check_one_line(index, text, revision);
}

GroupTextCounts::Counts GroupTextCounts::check_one_line(std::size_t index, std::string_view text,
                                                        std::uint64_t revision) {
    GroupCountRecord& record = records_[index];
    const std::uint64_t hash = hash_of(text);
    const bool line = text.size() <= GroupCountRecord::kMaxSize && one_line(text);
    const bool keyword = line && count_keywords(text) != 0;
    // The counts are those of the text itself; the hash's half only tells
    // whether the text is the one counted before (which keeps its generation).
    const bool same = line && text.size() == record.size() && static_cast<std::uint32_t>(hash) == record.hash_or_slot &&
                      keyword == (record.keywords() != 0);
    const std::uint32_t generation = same ? record.generation() : next_generation();
    if (!same) summary_version_ = 0;
    if (line && GroupCountRecord::fits(revision, text.size())) {
        record = GroupCountRecord::one_line(revision, text.size(), hash, keyword, generation);
        return {keyword ? 1u : 0u, 1};
    }
    Entry& entry = full_entry(index);
    entry.data = text.data();
    entry.checked_frame = frame_;
    entry.revision = revision;
    if (same) {
        entry.hash = hash;
        entry.hash_stale = false;
    } else {
        recount(index, entry, text);
    }
    entry.generation = generation;
    return counts_of(records_[index]);
}

GroupTextCounts::Counts GroupTextCounts::check_full(std::size_t index, std::string_view text, std::uint64_t revision) {
    Entry& entry = entries_[records_[index].hash_or_slot];
    if (revision != 0 && entry.revision == revision && entry.data == text.data() && entry.size == text.size()) {
        entry.checked_frame = frame_;
    } else {
        // Two different texts of one length with one hash (odds of 2^-64
        // per change) would keep the old counts until the next change.
        const bool checked = frame_ != 0 && entry.checked_frame == frame_ && entry.data == text.data();
        const bool same =
            entry.size == text.size() && (checked || (!entry.hash_stale && entry.hash == hash_of(text)));
        entry.data = text.data();
        entry.checked_frame = frame_;
        entry.revision = revision;
        if (!same) {
            recount(index, entry, text);
            entry.generation = next_generation();
        }
    }
    if (entry.hash_stale && entry.size <= GroupCountRecord::kMaxSize) {
        // A short text edited here: hashed again (cheaply) so that a new
        // revision of the same text is not counted again.
        entry.hash = hash_of(text);
        entry.hash_stale = false;
    }
    const Counts counts = counts_of(records_[index]);
    if (counts.lines == 1) fit_in_record(index);
    return counts;
}

void GroupTextCounts::fit_in_record(std::size_t index) {
    GroupCountRecord& record = records_[index];
    const std::uint32_t slot = record.hash_or_slot;
    const Entry& entry = entries_[slot];
    if (!GroupCountRecord::fits(entry.revision, entry.size) || entry.hash_stale) return;
    record = GroupCountRecord::one_line(entry.revision, entry.size, entry.hash, record.word != 0, entry.generation);
    free_entry(slot);
}

GroupTextCounts::CountedText GroupTextCounts::count(std::string_view text) {
    CountedText counted;
    counted.size = text.size();
    counted.hash = hash_of(text);
    counted.counts.keywords = count_keywords(text);
    index_lines(text, 0, counted.starts);
    counted.counts.lines = counted.starts.size();
    return counted;
}

void GroupTextCounts::adopt(std::size_t index, std::string_view text, CountedText counted, std::uint64_t revision) {
    if (counted.size > text.size()) return;
    const GroupCountRecord& record = record_at(index);
    summary_version_ = 0;
    const std::size_t offset = text.size() - counted.size;
    if (offset == 0) {
        // The worker hashed the text too: nothing here passes over it. A
        // text that is not the counted one after all differs in its hash,
        // which the next frame's of() finds: the revision is left unknown
        // until that check.
        revision = 0;
        Entry& entry = full_entry(index);
        entry.size = counted.size;
        entry.hash = counted.hash;
        entry.hash_stale = false;
        records_[index].word = counted.counts.keywords;
        // One line: no list of its own.
        if (counted.starts.size() <= 1) entry.starts.reset();
        else entry.starts = std::make_unique<std::vector<std::size_t>>(std::move(counted.starts));
    } else {
        // After the text counted last: each line of the tail adds a start;
        // its first line begins a line of its own only after the added line
        // feed. The head is checked against the hash taken when it was
        // counted, and the same pass goes on over the tail for the new text's
        // hash (the one of() takes each frame anyway): no count, no copy.
        const std::size_t kept = record.full() ? entries_[record.hash_or_slot].size : record.size();
        const bool joined = kept + 1 == offset && text[kept] == '\n';
        if (kept != offset && !joined) return;
        if (!joined && kept > 0 && text[kept - 1] != '\n') return;  // the tail would lengthen the last line
        std::optional<std::uint64_t> head_hash;
        if (record.full()) {
            if (!entries_[record.hash_or_slot].hash_stale) head_hash = entries_[record.hash_or_slot].hash;
        } else {
            // A record keeps half of the hash of a head of at most 64 KiB:
            // the head hashed here is told by that half.
            const std::uint64_t hash = hash_of(text.substr(0, kept));
            if (static_cast<std::uint32_t>(hash) == record.hash_or_slot) head_hash = hash;
        }
        if (!head_hash) return;
        const std::optional<std::uint64_t> hash = hash_after_head(text, kept, *head_hash);
        if (!hash) return;
        Entry& entry = full_entry(index);
        std::vector<std::size_t>& starts = starts_of(entry);
        starts.reserve(starts.size() + counted.starts.size());
        for (std::size_t i = joined ? 0 : 1; i < counted.starts.size(); ++i) starts.push_back(offset + counted.starts[i]);
        entry.size = text.size();
        entry.hash = *hash;
        entry.hash_stale = false;
        records_[index].word += counted.counts.keywords;
    }
    Entry& entry = entries_[records_[index].hash_or_slot];
    entry.data = text.data();
    entry.checked_frame = frame_;
    entry.revision = revision;
    entry.generation = next_generation();
}

void GroupTextCounts::apply(std::size_t index, std::string& text, const TextEdit& edit) {
    Entry& entry = full_entry(index);
    GroupCountRecord& record = records_[index];
    summary_version_ = 0;
    const std::uint64_t before = count_keywords(lines_around(text, edit.at, edit.at + edit.erased));
    apply_edit(text, edit);
    const std::uint64_t after = count_keywords(lines_around(text, edit.at, edit.at + edit.inserted.size()));
    record.word = record.word - before + after;
    entry.size = text.size();
    // A caller without revisions tells the text by its hash in the next
    // frame; one with them moves the revision along (revised).
    entry.hash_stale = entry.revision != 0;
    if (!entry.hash_stale) entry.hash = hash_of(text);
    entry.data = text.data();
    entry.checked_frame = frame_;

    // Line starts: those inside the replaced range go, the inserted text's
    // come in, and every later one moves by the change in length.
    std::vector<std::size_t>& starts = starts_of(entry);
    auto first = std::upper_bound(starts.begin(), starts.end(), edit.at);
    auto last = std::upper_bound(first, starts.end(), edit.at + edit.erased);
    std::vector<std::size_t> fresh;
    index_lines(edit.inserted, edit.at, fresh);
    const auto shift = static_cast<std::ptrdiff_t>(edit.inserted.size()) - static_cast<std::ptrdiff_t>(edit.erased);
    for (auto it = last; it != starts.end(); ++it) *it = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*it) + shift);
    const auto at = starts.erase(first, last);
    starts.insert(at, fresh.begin(), fresh.end());
}

void GroupTextCounts::revised(std::size_t index, std::uint64_t before, std::uint64_t after) {
    if (index >= records_.size() || before == 0) return;
    GroupCountRecord& record = records_[index];
    if (record.full()) {
        Entry& entry = entries_[record.hash_or_slot];
        if (entry.revision == before) entry.revision = after;
    } else if (record.revision() == before) {
        if (GroupCountRecord::fits(after, record.size())) record.word = after << GroupCountRecord::kSizeBits | record.size();
        else full_entry(index).revision = after;
    }
}

std::vector<std::uint64_t> GroupTextCounts::keyword_counts(const std::vector<GroupData>& groups,
                                                           std::span<const std::uint64_t> revisions) {
    return summary(groups, revisions, 0).keywords.to_vector();  // no texts version: every text is checked
}

std::size_t GroupTextCounts::Summary::most_lines_outside(std::size_t first, std::size_t last) const {
    first = std::min(first, groups);
    last = std::clamp(last, first, groups);
    // Every group has a line at least.
    std::size_t most = first > 0 || last < groups ? 1 : 0;
    const auto by_index = [](const Tall& t, std::size_t i) { return t.index < i; };
    const auto before = std::lower_bound(tall.begin(), tall.end(), first, by_index);
    if (before != tall.begin()) most = std::max<std::size_t>(most, std::prev(before)->most_to);
    const auto from = std::lower_bound(before, tall.end(), last, by_index);
    if (from != tall.end()) most = std::max<std::size_t>(most, from->most_from);
    return most;
}

const GroupTextCounts::Summary& GroupTextCounts::summary(const std::vector<GroupData>& groups,
                                                         std::span<const std::uint64_t> revisions,
                                                         std::uint64_t texts_version) {
    const std::size_t n = groups.size();
    const bool known = texts_version != 0 && revisions.size() == n;
    // (The view is made again each time: these counts may have moved since.)
    summary_.keywords = KeywordCounts(records_);
    if (known && summary_version_ == texts_version && summary_groups_ == groups.data() && summary_.groups == n)
        return summary_;
    expect(n);
    std::vector<Summary::Tall>& tall = summary_.tall;
    tall.clear();
    summary_.total_keywords = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Counts c = of(i, groups[i].text, known ? revisions[i] : 0);
        summary_.total_keywords += c.keywords;
        if (c.lines <= 1) continue;
        const auto lines = static_cast<std::uint16_t>(std::min(c.lines, Summary::kLinesSaturated));
        tall.push_back({static_cast<std::uint32_t>(i), std::max(lines, tall.empty() ? lines : tall.back().most_to), lines});
    }
    for (std::size_t i = tall.size(); i-- > 1;) tall[i - 1].most_from = std::max(tall[i - 1].most_from, tall[i].most_from);
    if (records_.size() > n) {
        // Removed groups' records go, and their entries.
        for (std::size_t i = n; i < records_.size(); ++i)
            if (records_[i].full()) free_entry(records_[i].hash_or_slot);
        records_.resize(n);
    }
    summary_.groups = n;
    summary_version_ = known ? texts_version : 0;
    summary_groups_ = groups.data();
    return summary_;
}

}  // namespace kalvo
