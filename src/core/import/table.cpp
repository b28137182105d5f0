// Table storage and the delimited-text reader shared by pastes, CSV and TSV.
#include "core/import/table.hpp"

#include <algorithm>

namespace kalvo {

std::string_view Table::cell(std::size_t row, std::size_t column) const {
    if (column >= columns.size()) return {};
    const std::vector<TableCell>& cells = columns[column];
    auto it = std::lower_bound(cells.begin(), cells.end(), row,
                               [](const TableCell& c, std::size_t r) { return c.row < r; });
    return it != cells.end() && it->row == row ? std::string_view(it->text) : std::string_view{};
}

TableBuilder::Status TableBuilder::see_row(std::size_t row) {
    if (row >= kMaxTableRows) {
        too_large_ = true;
        return Status::TooLarge;
    }
    table_.row_count = std::max(table_.row_count, row + 1);
    return Status::Ok;
}

TableBuilder::Status TableBuilder::add(std::size_t row, std::size_t column, std::string text) {
    if (too_large_) return Status::TooLarge;
    if (see_row(row) == Status::TooLarge) return Status::TooLarge;
    if (text.empty()) return Status::Ok;
    if (column >= kMaxTableColumns || table_.cell_count >= kMaxTableCells) {
        too_large_ = true;
        return Status::TooLarge;
    }
    if (column >= table_.columns.size()) table_.columns.resize(column + 1);
    std::vector<TableCell>& cells = table_.columns[column];
    if (!cells.empty() && cells.back().row >= row) sorted_ = false;
    cells.push_back({static_cast<std::uint32_t>(row), std::move(text)});
    ++table_.cell_count;
    return Status::Ok;
}

Table TableBuilder::finish() {
    if (!sorted_) {
        // A later cell of the same place replaces the earlier one, as a
        // spreadsheet would keep the last value written to a cell.
        for (std::vector<TableCell>& cells : table_.columns) {
            std::stable_sort(cells.begin(), cells.end(),
                             [](const TableCell& a, const TableCell& b) { return a.row < b.row; });
            std::vector<TableCell> unique;
            unique.reserve(cells.size());
            for (TableCell& c : cells) {
                if (!unique.empty() && unique.back().row == c.row)
                    unique.back() = std::move(c);
                else
                    unique.push_back(std::move(c));
            }
            table_.cell_count -= cells.size() - unique.size();
            cells = std::move(unique);
        }
    }
    Table done = std::move(table_);
    table_ = {};
    sorted_ = true;
    too_large_ = false;
    return done;
}

std::string tidy_quoted_cell(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

namespace {

// One pass over the text, field by field.
class DelimitedReader {
public:
    DelimitedReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

    Table read(bool* too_large) {
        while (at_ < text_.size() && !builder_.too_large()) read_field();
        if (too_large != nullptr) *too_large = builder_.too_large();
        return builder_.finish();
    }

private:
    void read_field() {
        std::string cell;
        if (text_[at_] == '"') {
            cell = read_quoted();
            // Anything between the closing quote and the delimiter belongs
            // to the cell, as spreadsheets read such a field.
            const std::size_t end = field_end(at_);
            cell += text_.substr(at_, end - at_);
            at_ = end;
            cell = tidy_quoted_cell(cell);
        } else {
            const std::size_t end = field_end(at_);
            cell = std::string(text_.substr(at_, end - at_));
            at_ = end;
        }
        builder_.add(row_, column_, std::move(cell));
        finish_field();
    }

    // Past the opening quote up to and past the closing one; "" is a quote.
    std::string read_quoted() {
        std::string cell;
        ++at_;
        while (at_ < text_.size()) {
            const std::size_t quote = text_.find('"', at_);
            if (quote == std::string_view::npos) {  // never closed: the rest is the cell
                cell += text_.substr(at_);
                at_ = text_.size();
                return cell;
            }
            cell += text_.substr(at_, quote - at_);
            at_ = quote + 1;
            if (at_ < text_.size() && text_[at_] == '"') {
                cell += '"';
                ++at_;
            } else {
                return cell;
            }
        }
        return cell;
    }

    std::size_t field_end(std::size_t from) const {
        std::size_t i = from;
        while (i < text_.size() && text_[i] != delimiter_ && text_[i] != '\n' && text_[i] != '\r') ++i;
        return i;
    }

    // At a delimiter, a line break or the end: moves to the next field.
    void finish_field() {
        builder_.see_row(row_);
        if (at_ >= text_.size()) return;
        if (text_[at_] == delimiter_) {
            ++at_;
            ++column_;
            // A delimiter at the very end still opens an (empty) last field.
            return;
        }
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
        ++at_;
        ++row_;
        column_ = 0;
    }

    std::string_view text_;
    char delimiter_;
    std::size_t at_ = 0;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    TableBuilder builder_;
};

}  // namespace

Table parse_delimited(std::string_view text, char delimiter, bool* too_large) {
    return DelimitedReader(text, delimiter).read(too_large);
}

bool is_multi_column_paste(std::string_view text) {
    if (text.find('\t') == std::string_view::npos) return false;
    return parse_delimited(text, '\t').column_count() >= 2;
}

}  // namespace kalvo
