// Tables from spreadsheets into keyword groups: a pasted block of columns,
// the import button's file, a dropped .csv/.tsv/.xlsx. Each ends in the
// offer the bar under the group card shows; "나눠 넣기" carries it out in
// one step.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "app/combinator_app.hpp"

namespace kalvo {

// After a paste into group `group`'s keyword area: when the pasted text is
// a block of at least two columns, offers to split it. `before` and
// `after` are the group's text around the paste (made as usual); a split
// takes the paste out again while the text is still as the paste left it.
void offer_pasted_table(CombinatorApp& app, std::size_t group, std::string_view pasted, std::string before,
                        std::string after);

// "📥 가져오기": the open dialog, then import_table_from.
void import_table(CombinatorApp& app);
// Reads the file on a worker; its table becomes the offer (into `target`
// on), or its problem an error toast. Ignored while another file is read.
void import_table_from(CombinatorApp& app, const std::filesystem::path& path, std::size_t target = 0,
                       std::size_t sheet = 0);
// Between frames: takes a finished read (waiting up to `wait`). True when one ended.
bool collect_table_import(CombinatorApp& app, std::chrono::milliseconds wait = std::chrono::milliseconds{0});
// The offer's file read again for another sheet, keeping the choices.
void choose_offer_sheet(CombinatorApp& app, std::size_t sheet);

// "나눠 넣기": the offer ends and its table is split on a worker (a
// million rows take longer than a frame); ignored while a split runs.
void accept_table_offer(CombinatorApp& app);
// Between frames: a finished split (waiting up to `wait`) goes into the
// groups through the edit layer as one undo step, with its toast. True
// when one ended.
bool collect_table_split(CombinatorApp& app, std::chrono::milliseconds wait = std::chrono::milliseconds{0});
// "그대로 붙여넣기": the paste stays as it was made; the offer ends. (A group
// whose text is back to before the paste gets the pasted text again.)
void paste_offer_plainly(CombinatorApp& app);
// "취소": the offer ends, nothing changes.
void dismiss_table_offer(CombinatorApp& app);
// After the whole workspace was replaced (new work, a loaded workspace
// file): the offer made for the old groups ends, and a split working for
// them is dropped when it finishes instead of filling the new ones.
void forget_tables_of_old_workspace(CombinatorApp& app);

// The message of an import problem ("가져오기 실패: ...").
std::string import_problem_message(const ImportedTable& imported);

}  // namespace kalvo
