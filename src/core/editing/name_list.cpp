// Making blocks of names, sharing them, and what they hold.
#include "core/editing/name_list.hpp"

#include <algorithm>
#include <limits>
#include <ranges>

namespace kalvo {

namespace {

// The use and weak counts std::make_shared puts beside each block and table.
constexpr std::size_t kCountBytes = 16;

template <typename Offset>
void store(std::vector<unsigned char>& ends, std::size_t i, std::size_t end) {
    const auto offset = static_cast<Offset>(end);
    std::memcpy(ends.data() + i * sizeof offset, &offset, sizeof offset);
}

std::uint8_t width_for(std::size_t bytes) {
    if (bytes <= std::numeric_limits<std::uint8_t>::max()) return 1;
    if (bytes <= std::numeric_limits<std::uint16_t>::max()) return 2;
    if (bytes <= std::numeric_limits<std::uint32_t>::max()) return 4;
    return 8;
}

}  // namespace

NameList::Builder::Builder(size_type count, const NameList& like)
    : count_(count), like_(like), table_(std::make_shared<Table>()) {
    table_->size = count;
    table_->blocks.reserve((count + kBlock - 1) / kBlock);
}

void NameList::Builder::add(std::span<const std::string_view> names) {
    const size_type at = table_->blocks.size();
    if (like_.table_ && at < like_.table_->blocks.size()) {
        const std::shared_ptr<const Block>& old = like_.table_->blocks[at];
        if (std::ranges::equal(names, std::views::iota(size_type{0}, old->size()),
                               [&](std::string_view name, size_type i) { return name == old->name(i); })) {
            table_->blocks.push_back(old);
            return;
        }
    }
    all_like_ = false;
    auto block = std::make_shared<Block>();
    size_type total = 0;
    for (std::string_view name : names) total += name.size();
    block->width = width_for(total);
    block->bytes.reserve(total);
    block->ends.resize(names.size() * block->width);
    for (size_type i = 0; i < names.size(); ++i) {
        block->bytes.append(names[i]);
        const size_type end = block->bytes.size();
        switch (block->width) {
        case 1: block->ends[i] = static_cast<unsigned char>(end); break;
        case 2: store<std::uint16_t>(block->ends, i, end); break;
        case 4: store<std::uint32_t>(block->ends, i, end); break;
        default: store<std::uint64_t>(block->ends, i, end); break;
        }
    }
    table_->blocks.push_back(std::move(block));
}

NameList NameList::Builder::finish() {
    if (all_like_ && like_.size() == count_) return like_;
    NameList list;
    if (count_ > 0) list.table_ = std::move(table_);
    return list;
}

std::size_t NameList::heap_bytes() const { return heap_bytes_beyond(NameList()); }

std::size_t NameList::heap_bytes_beyond(const NameList& other) const {
    if (!table_ || shares(other)) return 0;
    std::size_t bytes = kCountBytes + sizeof(Table) + table_->blocks.capacity() * sizeof(table_->blocks[0]);
    const size_type others = other.table_ ? other.table_->blocks.size() : 0;
    for (size_type b = 0; b < table_->blocks.size(); ++b) {
        const Block& block = *table_->blocks[b];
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
        const NameList::size_type last = std::min(common, first + NameList::kBlock);
        for (NameList::size_type i = first; i < last; ++i)
            if (a[i] != b[i]) return i;
    }
    return common;
}

}  // namespace kalvo
