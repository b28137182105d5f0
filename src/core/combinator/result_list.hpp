// The result list of a run: every combination stored back to back in one
// byte arena and addressed by one packed 8-byte record per entry. Millions of
// entries cost no heap allocation each, duplicate removal and sorting only
// permute records, and the buffers are kept between runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/big_buffer.hpp"

namespace kalvo {

namespace detail {

// Growable array of trivially copyable values whose storage is not
// zero-filled: a 500 MB arena sized before generation is only touched where
// entries are written, and its capacity survives clear().
template <typename T>
class PodBuffer {
public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer& other) { *this = other; }
    PodBuffer& operator=(const PodBuffer& other) {
        if (this != &other) {
            size_ = 0;
            reserve_discarding(other.size_);
            if (other.size_ > 0) std::memcpy(data_, other.data_, other.size_ * sizeof(T));
            size_ = other.size_;
        }
        return *this;
    }
    PodBuffer(PodBuffer&& other) noexcept { swap(other); }
    PodBuffer& operator=(PodBuffer&& other) noexcept {
        PodBuffer(std::move(other)).swap(*this);
        return *this;
    }
    ~PodBuffer() { std::free(data_); }

    void swap(PodBuffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    void clear() { size_ = 0; }
    void release() { PodBuffer().swap(*this); }
    // Sets the size; new elements are left uninitialised.
    void resize_uninitialized(std::size_t n) {
        if (n > capacity_) grow_to(n, true);
        size_ = n;
    }
    // Makes room for n elements; the current contents may be dropped.
    void reserve_discarding(std::size_t n) {
        if (n > capacity_) grow_to(n, false);
    }
    // The same for a buffer about to be filled from the front by one
    // writer: true when fresh memory was taken, whose pages the writer
    // then has faulted in by a PageToucher.
    bool reserve_discarding_for_filling(std::size_t n) {
        if (n <= capacity_) return false;
        grow_to(n, false, false);
        return capacity_ * sizeof(T) >= kBigBuffer;
    }
    void push_back(const T& v) {
        if (size_ == capacity_) grow_to(capacity_ < 8 ? 8 : capacity_ * 2, true);
        data_[size_++] = v;
    }
    void append(const T* v, std::size_t n) {
        if (size_ + n > capacity_) grow_to(size_ + n > capacity_ * 2 ? size_ + n : capacity_ * 2, true);
        if (n > 0) std::memcpy(data_ + size_, v, n * sizeof(T));
        size_ += n;
    }

private:
    // Buffers of several megabytes come from the platform's big-buffer
    // allocation: first touches of a fresh arena then cost one page fault
    // per 2 MiB (Linux) or are spread over several threads (Windows)
    // instead of one fault per 4 KiB on the run's thread, which dominates a
    // cold run.
    static constexpr std::size_t kBigBuffer = std::size_t{4} << 20;

    static T* allocate(std::size_t bytes, bool fault_in_now) {
        if (bytes < kBigBuffer) return static_cast<T*>(std::malloc(bytes));
        return static_cast<T*>(allocate_big_buffer(bytes, fault_in_now));
    }

    void grow_to(std::size_t n, bool keep, bool fault_in_now = true) {
        if (n > (SIZE_MAX - kBigBuffer) / sizeof(T)) throw std::bad_alloc();
        T* fresh = allocate(n * sizeof(T), fault_in_now);
        if (fresh == nullptr) throw std::bad_alloc();
        if (keep && size_ > 0) std::memcpy(fresh, data_, size_ * sizeof(T));
        if (!keep) size_ = 0;
        std::free(data_);
        data_ = fresh;
        capacity_ = n;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// One record with the next 8 bytes of its text (big-endian, zero padded)
// cached beside it, so most sort comparisons never touch the arena.
struct SortItem {
    std::uint64_t key;
    std::uint64_t record;
};

struct ResultListAccess;

}  // namespace detail

class ResultList {
public:
    // An entry record packs the arena offset (upper 40 bits, up to 1 TiB of
    // text) and the length in bytes (lower 24 bits). An entry of 16 MiB - 1
    // bytes or more stores kLongLength there, and its real length sits in the
    // 8 bytes just before its text in the arena.
    using Record = std::uint64_t;
    static constexpr std::uint64_t kLengthBits = 24;
    static constexpr std::uint64_t kLongLength = (std::uint64_t{1} << kLengthBits) - 1;
    static constexpr std::size_t kLongHeader = sizeof(std::uint64_t);

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.size() == 0; }
    std::string_view operator[](std::size_t i) const { return view(records_[i]); }
    // Sum of the entries' lengths in bytes (no separators counted).
    std::size_t byte_size() const { return byte_size_; }

    // Drops every entry but keeps the capacity for the next run.
    void clear() {
        bytes_.clear();
        records_.clear();
        byte_size_ = 0;
    }
    // Releases the memory as well, including the run's scratch buffers.
    void release() {
        bytes_.release();
        records_.release();
        word_scratch_.release();
        sort_items_.release();
        byte_size_ = 0;
    }

    void push_back(std::string_view entry) {
        std::uint64_t offset = bytes_.size();
        if (entry.size() >= kLongLength) {
            std::uint64_t n = entry.size();
            bytes_.append(reinterpret_cast<const char*>(&n), kLongHeader);
            offset += kLongHeader;
        }
        bytes_.append(entry.data(), entry.size());
        records_.push_back(make_record(offset, entry.size()));
        byte_size_ += entry.size();
    }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const ResultList* list, std::size_t i) : list_(list), i_(i) {}
        std::string_view operator*() const { return (*list_)[i_]; }
        std::string_view operator[](difference_type n) const { return (*list_)[i_ + n]; }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { auto t = *this; ++i_; return t; }
        const_iterator& operator--() { --i_; return *this; }
        const_iterator operator--(int) { auto t = *this; --i_; return t; }
        const_iterator& operator+=(difference_type n) { i_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { i_ -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }
    private:
        const ResultList* list_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // For tests and small callers: a copy as ordinary strings.
    std::vector<std::string> to_strings() const { return {begin(), end()}; }

    static Record make_record(std::uint64_t offset, std::uint64_t length) {
        return (offset << kLengthBits) | (length >= kLongLength ? kLongLength : length);
    }
    std::uint64_t record_length(Record r) const {
        std::uint64_t n = r & kLongLength;
        if (n == kLongLength) std::memcpy(&n, bytes_.data() + (r >> kLengthBits) - kLongHeader, kLongHeader);
        return n;
    }
    std::string_view view(Record r) const {
        return std::string_view(bytes_.data() + (r >> kLengthBits), record_length(r));
    }

private:
    friend struct detail::ResultListAccess;

    detail::PodBuffer<char> bytes_;
    detail::PodBuffer<Record> records_;
    std::size_t byte_size_ = 0;
    // Scratch of the last run (duplicate table or merge buffer, sort items),
    // kept so that the next run of a similar size allocates nothing.
    detail::PodBuffer<std::uint64_t> word_scratch_;
    detail::PodBuffer<detail::SortItem> sort_items_;
};

namespace detail {
// The engine writes straight into a list's buffers.
struct ResultListAccess {
    static PodBuffer<char>& bytes(ResultList& r) { return r.bytes_; }
    static PodBuffer<ResultList::Record>& records(ResultList& r) { return r.records_; }
    static std::size_t& byte_size(ResultList& r) { return r.byte_size_; }
    static PodBuffer<std::uint64_t>& word_scratch(ResultList& r) { return r.word_scratch_; }
    static PodBuffer<SortItem>& sort_items(ResultList& r) { return r.sort_items_; }
};
}  // namespace detail

}  // namespace kalvo
