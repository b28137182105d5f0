// The group names of a workspace shape, compact and shared between copies.
// The edit layer keeps the names as the history last recorded them, and
// each step that changes names keeps them as before and after: with a
// million groups a std::string each would be 32 bytes a name, per copy.
//
// Here the names lie in blocks of kBlock names, each one byte buffer of its
// names one after another plus their end offsets, as narrow as the block's
// bytes allow (two bytes a name for short names): "g0".."g999999" take
// about 9 bytes a name. Blocks never change once made. A copy of a list
// shares all of it; a list built "like" another takes over each block of
// it that holds the same names, so renaming one group of a million makes
// one block and the table of blocks anew (tens of kilobytes), and
// comparing two lists skips the blocks they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

class NameList {
    struct Block;
    struct Table;

public:
    using value_type = std::string_view;
    using size_type = std::size_t;

    // Names per block. A rename makes one block and a table with a pointer
    // per block anew: 1024 keeps them at 9 kB and 16 kB for a million short
    // names.
    static constexpr size_type kBlock = 1024;

    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag;  // yields views, not references
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;

        const_iterator() = default;
        std::string_view operator*() const { return (*list_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        friend class NameList;
        const_iterator(const NameList* list, size_type at) : list_(list), at_(at) {}
        const NameList* list_ = nullptr;
        size_type at_ = 0;
    };
    using iterator = const_iterator;

    NameList() = default;

    // The list of `count` names, `name_at(i)` giving the i-th as something
    // a std::string_view takes. Every block of `like` that holds the same
    // names at the same place is shared rather than made again; a list
    // equal to `like` is `like` itself.
    template <typename NameAt>
    static NameList build(size_type count, NameAt name_at, const NameList& like = {});

    // This list with name `i` (< size()) made `name`: one block and the
    // table of blocks are made anew, whatever the list's size.
    NameList with_name(size_type i, std::string_view name) const;

    size_type size() const { return table_ ? table_->size : 0; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](size_type i) const { return table_->blocks[i / kBlock]->name(i % kBlock); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Whether the list is exactly the `count` names `name_at(i)` gives:
    // checked after every frame, block by block, each walked in order.
    template <typename NameAt>
    bool holds(size_type count, NameAt name_at) const {
        if (count != size()) return false;
        for (size_type b = 0; count > 0 && b < table_->blocks.size(); ++b)
            if (!table_->blocks[b]->holds(b * kBlock, name_at)) return false;
        return true;
    }

    // Whether name `i` lies in a block this list shares with `other` (then
    // it is the same name in both).
    bool shares_name(const NameList& other, size_type i) const {
        return i < size() && i < other.size() && table_->blocks[i / kBlock] == other.table_->blocks[i / kBlock];
    }

    // Whether `other` shares this whole list (then they are equal without a look).
    bool shares(const NameList& other) const { return table_ == other.table_; }

    // The memory the list holds, shared or not.
    std::size_t heap_bytes() const;
    // The memory of this list that `other` does not share with it.
    std::size_t heap_bytes_beyond(const NameList& other) const;

    // The position of the first name that differs between `a` and `b`;
    // the shorter one's size when one starts the other.
    friend size_type first_difference(const NameList& a, const NameList& b);
    friend bool operator==(const NameList& a, const NameList& b) {
        return a.shares(b) || (a.size() == b.size() && first_difference(a, b) == a.size());
    }

private:
    // Up to kBlock names: their bytes, then each one's end within them as
    // an unsigned integer of `width` bytes (1, 2, 4 or 8: the narrowest
    // that holds the block's size), in the machine's own byte order.
    struct Block {
        std::string bytes;
        std::vector<unsigned char> ends;
        std::uint8_t width = 1;

        size_type size() const { return ends.size() / width; }
        size_type end(size_type i) const {
            switch (width) {
            case 1: return ends[i];
            case 2: return load<std::uint16_t>(i);
            case 4: return load<std::uint32_t>(i);
            default: return static_cast<size_type>(load<std::uint64_t>(i));
            }
        }
        void set_end(size_type i, size_type end) {
            switch (width) {
            case 1: ends[i] = static_cast<unsigned char>(end); break;
            case 2: store<std::uint16_t>(i, end); break;
            case 4: store<std::uint32_t>(i, end); break;
            default: store<std::uint64_t>(i, end); break;
            }
        }
        std::string_view name(size_type i) const {
            const size_type start = i == 0 ? 0 : end(i - 1);
            return {bytes.data() + start, end(i) - start};
        }
        // Whether its names are `name_at(first)`, `name_at(first + 1)`...
        template <typename NameAt>
        bool holds(size_type first, NameAt& name_at) const {
            switch (width) {
            case 1: return holds_as<std::uint8_t>(first, name_at);
            case 2: return holds_as<std::uint16_t>(first, name_at);
            case 4: return holds_as<std::uint32_t>(first, name_at);
            default: return holds_as<std::uint64_t>(first, name_at);
            }
        }
        template <typename Offset, typename NameAt>
        bool holds_as(size_type first, NameAt& name_at) const {
            const char* const data = bytes.data();
            const size_type count = ends.size() / sizeof(Offset);
            size_type start = 0;
            for (size_type i = 0; i < count; ++i) {
                const auto end = static_cast<size_type>(load<Offset>(i));
                const std::string_view name(name_at(first + i));
                if (name.size() != end - start || !same_bytes(name.data(), data + start, name.size())) return false;
                start = end;
            }
            return true;
        }
        // Most names are a few bytes: a loop over them costs less than a
        // call of memcmp (the frame's check of a million names "g0"..
        // "g999999", BM_FrameCheckOfAMillionGroups: 2.7 ms with the call,
        // 2.55 ms without).
        static bool same_bytes(const char* a, const char* b, size_type n) {
            if (n > 16) return std::memcmp(a, b, n) == 0;
            for (size_type i = 0; i < n; ++i)
                if (a[i] != b[i]) return false;
            return true;
        }
        template <typename Offset>
        Offset load(size_type i) const {
            Offset offset;
            std::memcpy(&offset, ends.data() + i * sizeof offset, sizeof offset);
            return offset;
        }
        template <typename Offset>
        void store(size_type i, size_type end) {
            const auto offset = static_cast<Offset>(end);
            std::memcpy(ends.data() + i * sizeof offset, &offset, sizeof offset);
        }
    };
    struct Table {
        size_type size = 0;
        std::vector<std::shared_ptr<const Block>> blocks;  // block b: names [b * kBlock, ...)
    };

    // Takes the names block by block, in order, sharing `like`'s blocks.
    // No table is made while every block so far is `like`'s: building the
    // list of names that did not change allocates nothing.
    class Builder {
        friend class NameList;  // with_name makes a block

    public:
        Builder(size_type count, const NameList& like);
        void add(std::span<const std::string_view> names);
        NameList finish();

    private:
        // From here on a table of its own, starting with `like`'s first `shared` blocks.
        void own_table(size_type shared);
        static bool holds(const Block& block, std::span<const std::string_view> names);
        static std::shared_ptr<const Block> make_block(std::span<const std::string_view> names);

        size_type count_;
        const NameList& like_;
        size_type added_ = 0;           // blocks so far
        std::shared_ptr<Table> table_;  // null while every block so far is like_'s
    };

    std::shared_ptr<const Table> table_;  // null when empty
};

template <typename NameAt>
NameList NameList::build(size_type count, NameAt name_at, const NameList& like) {
    Builder builder(count, like);
    std::vector<std::string_view> names(count < kBlock ? count : kBlock);
    for (size_type first = 0; first < count; first += kBlock) {
        const size_type n = count - first < kBlock ? count - first : kBlock;
        for (size_type i = 0; i < n; ++i) names[i] = std::string_view(name_at(first + i));
        builder.add(std::span<const std::string_view>(names.data(), n));
    }
    return builder.finish();
}

}  // namespace kalvo
