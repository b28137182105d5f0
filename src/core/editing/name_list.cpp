// Making blocks of names, sharing them, and what they hold.
#include "core/editing/name_list.hpp"

#include <algorithm>
#include <limits>

namespace kalvo {

namespace {

// What std::make_shared puts beside each block and table: its two counts
// and the control block's vtable pointer (libstdc++, 64-bit).
constexpr std::size_t kCountBytes = 16;

// Picks the width from the block's total bytes, which is also its last and largest end offset, so
// every earlier end fits too: 255 bytes take one byte an end, 256 take two.
std::uint8_t width_for(std::size_t bytes) {
    if (bytes <= std::numeric_limits<std::uint8_t>::max()) return 1;
    if (bytes <= std::numeric_limits<std::uint16_t>::max()) return 2;
    if (bytes <= std::numeric_limits<std::uint32_t>::max()) return 4;
    return 8;
}

}  // namespace

// Only a reference to `like` is kept, so that list must outlive the builder.
NameList::Builder::Builder(size_type count, const NameList& like) : count_(count), like_(like) {}

// Each call is one block, matched by position, so every call but the last must bring exactly
// kBlock names.
void NameList::Builder::add(std::span<const std::string_view> names) {
    const size_type at = added_++;
    const bool has_old = like_.table_ && at < like_.table_->blocks.size();
    const bool same = has_old && holds(*like_.table_->blocks[at], names);
    if (same && !table_) return;  // still all `like`'s
    own_table(at);
    table_->blocks.push_back(same ? like_.table_->blocks[at] : make_block(names));
}

NameList NameList::Builder::finish() {
    // The size check matters when the new names are just the start of `like`: with 2048 names
    // there and 1024 here, the one block matches and no table exists, yet the lists differ.
    if (!table_ && like_.size() == count_) return like_;
    NameList list;
    if (count_ == 0) return list;
    own_table(added_);
    list.table_ = std::move(table_);
    return list;
}

void NameList::Builder::own_table(size_type shared) {
    if (table_) return;
    table_ = std::make_shared<Table>();
    table_->size = count_;
    table_->blocks.reserve((count_ + kBlock - 1) / kBlock);
    if (shared == 0) return;
    const auto first = like_.table_->blocks.begin();
    // Copies pointers, not names; a nonzero `shared` means those blocks were already matched, so
    // `like` has a table.
    table_->blocks.assign(first, first + static_cast<std::ptrdiff_t>(shared));
}

bool NameList::Builder::holds(const Block& block, std::span<const std::string_view> names) {
    auto name_at = [&](size_type i) { return names[i]; };
    // The sizes go first because the block's walk runs over its own count and would read past a
    // shorter span.
    return block.size() == names.size() && block.holds(0, name_at);
}

std::shared_ptr<const NameList::Block> NameList::Builder::make_block(std::span<const std::string_view> names) {
    auto block = std::make_shared<Block>();
    size_type total = 0;
    for (std::string_view name : names) total += name.size();
    // The width must be set before `ends` is sized and filled, since both depend on it.
    block->width = width_for(total);
    block->bytes.reserve(total);
    block->ends.resize(names.size() * block->width);
    for (size_type i = 0; i < names.size(); ++i) {
        block->bytes.append(names[i]);
        block->set_end(i, block->bytes.size());
    }
    return block;
}

// Name 1500 is place 476 of block 1. The views point into the old block, which this list keeps
// alive while the new one is made.
NameList NameList::with_name(size_type i, std::string_view name) const {
    const size_type b = i / kBlock;
    const Block& old = *table_->blocks[b];
    std::vector<std::string_view> names(old.size());
    for (size_type k = 0; k < names.size(); ++k) names[k] = old.name(k);
    names[i % kBlock] = name;
    auto table = std::make_shared<Table>(*table_);
    table->blocks[b] = Builder::make_block(names);
    NameList list;
    list.table_ = std::move(table);
    return list;
}

std::size_t NameList::heap_bytes() const { return heap_bytes_beyond(NameList()); }

std::size_t NameList::heap_bytes_beyond(const NameList& other) const {
    if (!table_ || shares(other)) return 0;
    std::size_t bytes = kCountBytes + sizeof(Table) + table_->blocks.capacity() * sizeof(table_->blocks[0]);
    const size_type others = other.table_ ? other.table_->blocks.size() : 0;
    for (size_type b = 0; b < table_->blocks.size(); ++b) {
        const Block& block = *table_->blocks[b];
        // A block counts as shared only at the same position in both tables.
        if (b < others && other.table_->blocks[b].get() == &block) continue;
        bytes += kCountBytes + sizeof block + block.bytes.capacity() + block.ends.capacity();
    }
    return bytes;
}

NameList::size_type first_difference(const NameList& a, const NameList& b) {
    const NameList::size_type common = std::min(a.size(), b.size());
    for (NameList::size_type first = 0; first < common; first += NameList::kBlock) {
        const NameList::size_type block = first / NameList::kBlock;
        if (a.table_->blocks[block] == b.table_->blocks[block]) continue;
        // The last common block may be partial: with sizes 1500 and 3000, block 1 is compared only
        // up to name 1500.
        const NameList::size_type last = std::min(common, first + NameList::kBlock);
        for (NameList::size_type i = first; i < last; ++i)
            if (a[i] != b[i]) return i;
    }
    return common;
}

}  // namespace kalvo
