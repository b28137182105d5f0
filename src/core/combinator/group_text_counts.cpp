// Counting a group text only when it changed, and following the editor's
// edits line by line.
#include "core/combinator/group_text_counts.hpp"

#include <algorithm>
#include <cstring>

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

}  // namespace

std::uint64_t GroupTextCounts::hash_of(std::string_view text) { return text_hash(text); }

GroupTextCounts::Entry& GroupTextCounts::entry_at(std::size_t index) {
    if (index >= entries_.size()) {
        if (index >= entries_.capacity()) entries_.reserve(index + 1 + index / 8);
        entries_.resize(index + 1);
    }
    return entries_[index];
}

std::vector<std::size_t>& GroupTextCounts::starts_of(Entry& entry) {
    if (!entry.starts) entry.starts = std::make_unique<std::vector<std::size_t>>(1, 0);
    return *entry.starts;
}

const GroupTextCounts::Counts& GroupTextCounts::of(std::size_t index, std::string_view text,
                                                   std::uint64_t revision) {
    Entry& entry = entry_at(index);
    if (revision != 0 && entry.revision == revision && entry.data == text.data() && entry.size == text.size()) {
        entry.checked_frame = frame_;
        return entry.counts;
    }
    // A new entry holds the empty text with its counts. Two different texts
    // of one length with one hash (odds of 2^-64 per change) would keep
    // the old counts until the next change.
    const bool checked = frame_ != 0 && entry.checked_frame == frame_ && entry.data == text.data();
    const bool same =
        entry.size == text.size() && (checked || (!entry.hash_stale && entry.hash == hash_of(text)));
    entry.data = text.data();
    entry.checked_frame = frame_;
    entry.revision = revision;
    if (!same) {
        summary_version_ = 0;
        entry.size = text.size();
        entry.hash = hash_of(text);
        entry.hash_stale = false;
        entry.counts.keywords = count_keywords(text);
        entry.starts.reset();
        if (text.find('\n') != std::string_view::npos) index_lines(text, 0, starts_of(entry));
        entry.counts.lines = entry.starts ? entry.starts->size() : 1;
        entry.generation = static_cast<std::uint32_t>(++recounts_);
    }
    return entry.counts;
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
    Entry& entry = entry_at(index);
    summary_version_ = 0;
    const std::size_t offset = text.size() - counted.size;
    if (offset == 0) {
        // The worker hashed the text too: nothing here passes over it. A
        // text that is not the counted one after all differs in its hash,
        // which the next frame's of() finds: the revision is left unknown
        // until that check.
        revision = 0;
        entry.size = counted.size;
        entry.hash = counted.hash;
        entry.hash_stale = false;
        entry.counts = counted.counts;
        // One line: no list of its own.
        if (counted.starts.size() <= 1) entry.starts.reset();
        else entry.starts = std::make_unique<std::vector<std::size_t>>(std::move(counted.starts));
    } else {
        // After the text counted last: each line of the tail adds a start;
        // its first line begins a line of its own only after the added line
        // feed. The head is checked against the hash taken when it was
        // counted, and the same pass goes on over the tail for the new text's
        // hash (the one of() takes each frame anyway): no count, no copy.
        const std::size_t kept = entry.size;
        const bool joined = kept + 1 == offset && text[kept] == '\n';
        if ((kept != offset && !joined) || entry.hash_stale) return;
        if (!joined && kept > 0 && text[kept - 1] != '\n') return;  // the tail would lengthen the last line
        const std::optional<std::uint64_t> hash = hash_after_head(text, kept, entry.hash);
        if (!hash) return;
        std::vector<std::size_t>& starts = starts_of(entry);
        starts.reserve(starts.size() + counted.starts.size());
        for (std::size_t i = joined ? 0 : 1; i < counted.starts.size(); ++i) starts.push_back(offset + counted.starts[i]);
        entry.size = text.size();
        entry.hash = *hash;
        entry.counts.keywords += counted.counts.keywords;
        entry.counts.lines = starts.size();
    }
    entry.data = text.data();
    entry.checked_frame = frame_;
    entry.revision = revision;
    entry.generation = static_cast<std::uint32_t>(++recounts_);
}

void GroupTextCounts::apply(std::size_t index, std::string& text, const TextEdit& edit) {
    Entry& entry = entry_at(index);
    summary_version_ = 0;
    const std::uint64_t before = count_keywords(lines_around(text, edit.at, edit.at + edit.erased));
    apply_edit(text, edit);
    const std::uint64_t after = count_keywords(lines_around(text, edit.at, edit.at + edit.inserted.size()));
    entry.counts.keywords = entry.counts.keywords - before + after;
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
    entry.counts.lines = starts.size();
}

void GroupTextCounts::revised(std::size_t index, std::uint64_t before, std::uint64_t after) {
    if (index < entries_.size() && before != 0 && entries_[index].revision == before) entries_[index].revision = after;
}

std::vector<std::uint64_t> GroupTextCounts::keyword_counts(const std::vector<GroupData>& groups,
                                                           std::span<const std::uint64_t> revisions) {
    return summary(groups, revisions, 0).keywords;  // no texts version: every text is checked
}

std::size_t GroupTextCounts::Summary::most_lines_outside(std::size_t first, std::size_t last) const {
    const std::size_t n = keywords.size();
    first = std::min(first, n);
    last = std::clamp(last, first, n);
    return std::max(most_lines_before[first], most_lines_from[last]);
}

const GroupTextCounts::Summary& GroupTextCounts::summary(const std::vector<GroupData>& groups,
                                                         std::span<const std::uint64_t> revisions,
                                                         std::uint64_t texts_version) {
    const std::size_t n = groups.size();
    const bool known = texts_version != 0 && revisions.size() == n;
    if (known && summary_version_ == texts_version && summary_groups_ == groups.data() && summary_.keywords.size() == n)
        return summary_;
    expect(n);
    summary_.keywords.resize(n);
    summary_.most_lines_before.assign(n + 1, 0);
    summary_.most_lines_from.assign(n + 1, 0);
    summary_.total_keywords = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Counts& c = of(i, groups[i].text, known ? revisions[i] : 0);
        summary_.keywords[i] = c.keywords;
        summary_.total_keywords += c.keywords;
        const auto lines = static_cast<std::uint16_t>(std::min(c.lines, Summary::kLinesSaturated));
        summary_.most_lines_before[i + 1] = std::max(summary_.most_lines_before[i], lines);
        summary_.most_lines_from[i] = lines;
    }
    for (std::size_t i = n; i-- > 0;) summary_.most_lines_from[i] = std::max(summary_.most_lines_from[i], summary_.most_lines_from[i + 1]);
    if (entries_.size() > n) entries_.resize(n);  // removed groups' entries go
    summary_version_ = known ? texts_version : 0;
    summary_groups_ = groups.data();
    return summary_;
}

}  // namespace kalvo
